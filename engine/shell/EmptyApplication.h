// EmptyApplication: the smallest application the shell can run: one empty
// scene, paused in the background. For a `dwell` built without a system and
// for measuring the shell itself.
#pragma once

#include "scene/Application.h"

namespace engine {

class EmptyApplication : public Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace engine
