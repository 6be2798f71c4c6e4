/*
 * Splits text into lines without copying, and recognises UTF-16 by its first two bytes.
 */
#include "base/TextLines.h"

namespace engine {

std::vector<std::string_view> textLines(std::string_view text)
{
    if (text.substr(0, 3) == "\xef\xbb\xbf") text.remove_prefix(3);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        // For "a\r\nb", end is 1 and start moves from 2 to 3, so the pair makes no empty line
        // between.
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++start;
    }
    return lines;
}

bool isUtf16Text(std::string_view text)
{
    return text.size() >= 2 &&
           ((text[0] == '\xff' && text[1] == '\xfe') || (text[0] == '\xfe' && text[1] == '\xff'));
}

}  // namespace engine
