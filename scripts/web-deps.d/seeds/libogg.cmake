# emcc (Emscripten gcc/clang-like replacement + linker emulating GNU ld) 3.1.6 ()
# libogg 1.3.5-3
set(HAVE_STDDEF_H "1" CACHE INTERNAL "")
set(HAVE_STDINT_H "1" CACHE INTERNAL "")
set(HAVE_SYS_TYPES_H "1" CACHE INTERNAL "")
set(INCLUDE_INTTYPES_H "1" CACHE INTERNAL "")
set(INCLUDE_STDINT_H "1" CACHE INTERNAL "")
set(INCLUDE_SYS_TYPES_H "1" CACHE INTERNAL "")
