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

}  // namespace

std::string FontResolver::findInstalled(const std::string& pattern)
{
    return initFontconfig() ? matchPattern(pattern) : "";
}

std::string FontResolver::findInstalledWithGlyph(char32_t codepoint)
{
    if (!initFontconfig()) return "";
    std::string file;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, codepoint);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Sorted by closeness; the first face that really has the glyph wins.
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    for (int i = 0; fonts && i < fonts->nfont && file.empty(); ++i) {
        FcCharSet* has = nullptr;
        if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch &&
            FcCharSetHasChar(has, codepoint))
            file = fileOf(fonts->fonts[i]);
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace engine
