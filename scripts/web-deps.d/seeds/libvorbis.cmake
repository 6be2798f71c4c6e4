# emcc (Emscripten gcc/clang-like replacement + linker emulating GNU ld) 3.1.6 ()
# libvorbis 1.3.7-1
set(HAVE_LIBM "1" CACHE INTERNAL "")
