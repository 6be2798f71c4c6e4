// Any bytes read as a localized text file give entries or a refusal, never a
// crash; a refused file gives no entries, and no key or text holds a line end
// the file did not spell as "\n".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "data/LocalizedString.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::map<std::string, std::string> texts;
    std::string problem;
    const bool isRead = parseLocalizedText({reinterpret_cast<const char*>(data), size}, texts, problem);
    if (!isRead && (!texts.empty() || problem.empty())) std::abort();
    for (const auto& [key, text] : texts)
        if (key.find_first_of("\r\n") != std::string::npos || text.find('\r') != std::string::npos) std::abort();
    return 0;
}
