// ClassName: the name the run report, event scripts and the autoplay player give
// a node: its class without namespaces; and a screen's name. Free functions for
// the main thread, which keep each class's name once worked out.
#pragma once

#include <string>

namespace engine {

class Node;
class Scene;

std::string className(const Node& node);
// A screen is usually a plain scene holding one layer of the screen's class,
// so a plain scene is named after its first child.
std::string sceneName(const Scene& scene);

}  // namespace engine
