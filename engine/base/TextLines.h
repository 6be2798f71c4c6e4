// The rule for reading a small text file that people edit by hand on any
// system (the config file, the localized texts): a UTF-8 byte order mark is
// dropped, and a line ends at a line feed, a carriage return, or both in that
// order. The views point into the text given.
#pragma once

#include <string_view>
#include <vector>

namespace engine {

std::vector<std::string_view> textLines(std::string_view text);

// Whether the text begins with a UTF-16 byte order mark: such a file reads
// as nothing useful in UTF-8 and is better refused with a word.
bool isUtf16Text(std::string_view text);

}  // namespace engine
