// Any bytes given to the JSON conversion (remote settings, ranking replies)
// become dictionaries or an empty one, never a crash or a run-out stack, and
// nothing converted nests deeper than the engine's limit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/Array.h"
#include "base/AutoreleasePool.h"
#include "base/Dictionary.h"
#include "base/JsonConversion.h"
#include "base/LogCapture.h"
#include "base/NestingLimit.h"

namespace {

int depthOf(const engine::Ref* object)
{
    int deepest = 0;
    if (const auto* dictionary = dynamic_cast<const engine::Dictionary*>(object)) {
        for (const auto& [key, item] : *dictionary) deepest = std::max(deepest, depthOf(item) + 1);
    } else if (const auto* array = dynamic_cast<const engine::Array*>(object)) {
        for (const engine::Ref* item : *array) deepest = std::max(deepest, depthOf(item) + 1);
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::LogCapture quiet;
    engine::AutoreleasePool pool;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::Dictionary* converted = engine::JsonConversion::getJsonDataFromString(text);
    if (!converted || depthOf(converted) > engine::maxNestingDepth + 1) std::abort();
    return 0;
}
