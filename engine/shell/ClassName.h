// ClassName: the name the run report, event scripts and the autoplay player give
// a node: its class without namespaces. A free function for the main thread,
// which keeps each class's name once worked out.
#pragma once

#include <string>

namespace engine {

class Node;

std::string className(const Node& node);

}  // namespace engine
