#include "text/FontResolver.h"

#include <filesystem>

namespace engine {

namespace {

// The browser has no installed fonts to ask: the web build packs the faces
// the desktop's stand-ins name, from the same Debian packages, under /fonts,
// with the Chinese face cut down to the characters the game's texts use.
struct PackedFace {
    const char* pattern;
    const char* file;
};

constexpr PackedFace packedFaces[] = {
    {"Liberation Sans:style=Regular", "/fonts/LiberationSans-Regular.ttf"},
    {"Liberation Sans:style=Bold", "/fonts/LiberationSans-Bold.ttf"},
    {"URW Gothic:style=Demi", "/fonts/URWGothic-Demi.otf"},
    {"sans-serif", "/fonts/LiberationSans-Regular.ttf"},
};

constexpr const char* packedFallback = "/fonts/chinese-subset.ttf";

bool isPacked(const char* file)
{
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

}  // namespace

std::string FontResolver::findInstalled(const std::string& pattern)
{
    for (const PackedFace& face : packedFaces)
        if (pattern == face.pattern && isPacked(face.file)) return face.file;
    return "";
}

std::string FontResolver::findInstalledWithGlyph(char32_t)
{
    // Asked only for characters the face in use lacks: the Chinese texts.
    return isPacked(packedFallback) ? packedFallback : "";
}

}  // namespace engine
