// How deep the readers of outside data (property lists, JSON) let containers
// nest. Their conversions recurse once a level, so deeper input is refused
// instead of running the stack out; real files stay far below it.
#pragma once

namespace engine {

constexpr int maxNestingDepth = 256;

}  // namespace engine
