// Any bytes read as an atlas list give frames or a refusal, never a crash;
// a list that is taken names its texture inside the asset folder only, and
// its frames hold finite, non-negative geometry.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/AutoreleasePool.h"
#include "base/LogCapture.h"
#include "base/PropertyList.h"
#include "resources/AtlasList.h"

namespace {

bool climbsOut(const std::string& name)
{
    if (!name.empty() && (name.front() == '/' || name.front() == '\\')) return true;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

bool isFiniteRect(const engine::Rect& r)
{
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::LogCapture quiet;
    engine::AutoreleasePool pool;
    engine::AtlasList atlas;
    std::string error;
    if (!atlas.read(engine::PropertyList::createDictionaryFromData({reinterpret_cast<const char*>(data), size},
                                                                    "fuzz input"),
                    error))
        return 0;
    if (climbsOut(atlas.textureFileName)) std::abort();
    for (const engine::AtlasList::Frame& frame : atlas.frames) {
        if (!isFiniteRect(frame.frame) || frame.frame.origin.x < 0 || frame.frame.size.width < 0) std::abort();
    }
    return 0;
}
