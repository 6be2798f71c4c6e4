// Strict number reading for the command line and event scripts: the whole
// text must be the number, and it must lie in the given range.
#pragma once

#include <string>

namespace engine {

bool readWholeLong(const std::string& text, long min, long max, long& out);
bool readWholeDouble(const std::string& text, double min, double max, double& out);

}  // namespace engine
