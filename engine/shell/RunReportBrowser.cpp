#include "shell/RunReport.h"

#include <emscripten/heap.h>

namespace engine {

// The page's heap only grows, so its size is its high-water mark.
long RunReport::readPeakMemoryKiB()
{
    return static_cast<long>(emscripten_get_heap_size() / 1024);
}

}  // namespace engine
