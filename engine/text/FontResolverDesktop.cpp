#include "text/FontResolver.h"

#include <fontconfig/fontconfig.h>

namespace engine {

namespace {

bool initFontconfig()
{
    static const bool isReady = FcInit() == FcTrue;
    return isReady;
}

std::string fileOf(FcPattern* font)
{
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return "";
    return reinterpret_cast<const char*>(file);
}

std::string matchPattern(const std::string& text)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str()));
    if (!pattern) return "";
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    std::string file = font ? fileOf(font) : "";
    if (font) FcPatternDestroy(font);
    FcPatternDestroy(pattern);
    return file;
}

// Every installed face, sorted once by how well it matches the default
// pattern; kept for the process. Sorted with a character wanted, fontconfig
// ranks the faces that have it first and keeps this order among them (the
// character is one element of the comparison, and the only one that differs),
// so the first face here with the glyph is the one it would pick: a Chinese
// text costs one sort instead of one per new character.
FcFontSet* sortedFonts()
{
    static FcFontSet* const fonts = [] {
        FcPattern* pattern = FcPatternCreate();
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
        FcPatternDestroy(pattern);
        return sorted;
    }();
    return fonts;
}

}  // namespace

std::string FontResolver::findInstalled(const std::string& pattern)
{
    return initFontconfig() ? matchPattern(pattern) : "";
}

std::string FontResolver::findInstalledWithGlyph(char32_t codepoint)
{
    if (!initFontconfig()) return "";
    FcFontSet* fonts = sortedFonts();
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcCharSet* has = nullptr;
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch &&
            FcCharSetHasChar(has, codepoint))
            return fileOf(fonts->fonts[i]);
    }
    return "";
}

}  // namespace engine
