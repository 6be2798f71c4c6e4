// Shell: the `dwell` program around the system's application object. It reads
// the command line, sets up the data directory, settings and devices (a window
// or the offscreen target, sound or silence, the desktop host), launches the
// application, feeds it input (the desktop's, or a script's), paces frames and
// quits through the application's background path. Owns every device it
// makes and the application object.
#pragma once

#include <functional>
#include <memory>

#include "shell/AutoPlayer.h"

namespace engine {

class Application;

class Shell {
public:
    // Called once the window and the director are ready, as the platform
    // creates its application on first start.
    using ApplicationFactory = std::function<std::unique_ptr<Application>()>;

    // Exit codes: 0 done, 1 the run could not go on (no display, launch
    // failed), 2 bad input (flags, events file, scene name, config file).
    // `createPlayer` is the program's autoplay player, for --autoplay; a
    // program without one refuses the flag.
    static int run(int argc, char** argv, const ApplicationFactory& createApplication,
                   const AutoPlayerFactory& createPlayer = {});
};

}  // namespace engine
