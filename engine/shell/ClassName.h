// ClassName: the name the run report, event scripts and the autoplay player give
// a node: its class without namespaces. A free function; nothing is owned.
#pragma once

#include <string>

namespace engine {

class Node;

std::string className(const Node& node);

}  // namespace engine
