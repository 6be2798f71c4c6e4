# The libraries of the browser build, built for wasm32 from Debian's sources by scripts/web-deps
# into the prefix this file lies in. include() it in a configure that uses the emscripten
# toolchain (emcmake). It defines static imported libraries, each carrying its include
# directories and the libraries it needs in turn:
#   DwellWeb::SDL2        SDL2, without threads
#   DwellWeb::SDL2_image  PNG loading and saving (libpng, zlib)
#   DwellWeb::SDL2_ttf    FreeType rendering shaped by HarfBuzz
#   DwellWeb::SDL2_mixer  OGG Vorbis and WAV
#   DwellWeb::pixman      pixman-1
#   DwellWeb::pugixml     pugixml
#   DwellWeb::md          libmd: MD5Init/MD5Update/MD5Final of <md5.h>
#   DwellWeb::zlib, DwellWeb::png, DwellWeb::freetype, DwellWeb::harfbuzz, DwellWeb::ogg,
#   DwellWeb::vorbis, DwellWeb::vorbisfile, DwellWeb::vorbisenc   the libraries below them
# and, under the names the desktop's find calls give, so that CMake code written for the
# desktop links the same way: PkgConfig::SDL2 (SDL2 with its image, ttf and mixer libraries),
# PkgConfig::PUGIXML, PkgConfig::PIXMAN, PkgConfig::LIBMD and ZLIB::ZLIB (each only where no
# target of that name exists yet).
# DWELL_WEB_DEPS_PREFIX is the prefix; its lib/pkgconfig holds the libraries' own .pc files.
include_guard(GLOBAL)

set(DWELL_WEB_DEPS_PREFIX "${CMAKE_CURRENT_LIST_DIR}")

# dwell_web_dep(NAME ARCHIVE INCLUDE_SUBDIRS DEPENDENCIES)
function(dwell_web_dep name archive subdirs dependencies)
  set(includes "${DWELL_WEB_DEPS_PREFIX}/include")
  foreach(subdir ${subdirs})
    list(APPEND includes "${DWELL_WEB_DEPS_PREFIX}/include/${subdir}")
  endforeach()
  set(dependency_targets)
  foreach(dependency ${dependencies})
    list(APPEND dependency_targets DwellWeb::${dependency})
  endforeach()
  add_library(DwellWeb::${name} STATIC IMPORTED GLOBAL)
  set_target_properties(DwellWeb::${name} PROPERTIES
    IMPORTED_LOCATION "${DWELL_WEB_DEPS_PREFIX}/lib/${archive}"
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${dependency_targets}")
endfunction()

dwell_web_dep(zlib libz.a "" "")
dwell_web_dep(png libpng16.a "libpng16" "zlib")
dwell_web_dep(freetype libfreetype.a "freetype2" "zlib")
dwell_web_dep(harfbuzz libharfbuzz.a "harfbuzz" "freetype")
dwell_web_dep(ogg libogg.a "" "")
dwell_web_dep(vorbis libvorbis.a "" "ogg")
dwell_web_dep(vorbisfile libvorbisfile.a "" "vorbis")
dwell_web_dep(vorbisenc libvorbisenc.a "" "vorbis")
dwell_web_dep(pixman libpixman-1.a "pixman-1" "")
dwell_web_dep(pugixml libpugixml.a "" "")
dwell_web_dep(md libmd.a "" "")
dwell_web_dep(SDL2 libSDL2.a "SDL2" "")
dwell_web_dep(SDL2_image libSDL2_image.a "SDL2" "SDL2;png")
dwell_web_dep(SDL2_ttf libSDL2_ttf.a "SDL2" "SDL2;harfbuzz;freetype")
dwell_web_dep(SDL2_mixer libSDL2_mixer.a "SDL2" "SDL2;vorbisfile")

function(dwell_web_alias name)
  if(NOT TARGET ${name})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    list(TRANSFORM ARGN PREPEND DwellWeb::)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}")
  endif()
endfunction()

dwell_web_alias(PkgConfig::SDL2 SDL2_image SDL2_ttf SDL2_mixer SDL2)
dwell_web_alias(PkgConfig::PUGIXML pugixml)
dwell_web_alias(PkgConfig::PIXMAN pixman)
dwell_web_alias(PkgConfig::LIBMD md)
dwell_web_alias(ZLIB::ZLIB zlib)
