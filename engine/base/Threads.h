// Threads: whether this build may start threads of its own. The browser
// build has none (its libraries are built without shared memory), so the
// work the desktop hands to threads (the compositor's bands, the texture
// cache's decoding ahead, the analytics writer) runs on the main thread there.
#pragma once

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool hasThreads = false;
#else
inline constexpr bool hasThreads = true;
#endif

}  // namespace engine
