// Any bytes read as an atlas list give frames or a refusal, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/AutoreleasePool.h"
#include "base/LogCapture.h"
#include "base/PropertyList.h"
#include "resources/AtlasList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::LogCapture quiet;
    engine::AutoreleasePool pool;
    engine::AtlasList atlas;
    std::string error;
    (void)atlas.read(engine::PropertyList::createDictionaryFromData(
                         {reinterpret_cast<const char*>(data), size}, "fuzz input"),
                     error);
    return 0;
}
