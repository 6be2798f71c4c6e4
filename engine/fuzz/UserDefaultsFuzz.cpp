// Any bytes given to the store reader are accepted or refused, never a
// crash, and whatever is accepted reads back exactly after a write.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/LogCapture.h"
#include "base/UserDefaults.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::LogCapture quiet;
    engine::UserDefaults::Entries entries;
    std::string problem;
    if (!engine::UserDefaults::parse({reinterpret_cast<const char*>(data), size}, entries, problem)) return 0;
    engine::UserDefaults::Entries again;
    if (!engine::UserDefaults::parse(engine::UserDefaults::format(entries), again, problem)) std::abort();
    if (again != entries) std::abort();
    return 0;
}
