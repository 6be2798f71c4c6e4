// Scene: the root of a tree the director runs. Its content size is the
// window size; it is placed by its bottom left corner.
#pragma once

#include "scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
