# emcc (Emscripten gcc/clang-like replacement + linker emulating GNU ld) 3.1.6 ()
# libsdl2-ttf 2.20.1+dfsg-2
set(LIBC_IS_GLIBC "" CACHE INTERNAL "")
