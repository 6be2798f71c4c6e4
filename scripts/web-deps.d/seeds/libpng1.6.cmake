# emcc (Emscripten gcc/clang-like replacement + linker emulating GNU ld) 3.1.6 ()
# libpng1.6 1.6.39-2+deb12u5
set(HAVE_LD_VERSION_SCRIPT "1" CACHE INTERNAL "")
