// Any bytes given to the property-list reader give a tree or null, never a crash.
#include <cstddef>
#include <cstdint>

#include "base/AutoreleasePool.h"
#include "base/LogCapture.h"
#include "base/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::LogCapture quiet;
    engine::AutoreleasePool pool;
    engine::Ref* root =
        engine::PropertyList::createFromData({reinterpret_cast<const char*>(data), size}, "fuzz input");
    // Writing what was read exercises the walk over every node.
    if (root) (void)engine::PropertyList::toXml(root);
    return 0;
}
