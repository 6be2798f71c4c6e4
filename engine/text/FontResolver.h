// FontResolver: turns the font names screens use ("Arial", "Arial Bold",
// "KABELU.TTF", or any family or file name) into font files, and finds a
// fallback file for characters a font lacks (Chinese text). A font file of
// that name among the assets wins; otherwise fontconfig picks an installed
// face, through a table of stand-ins for the names the content uses (the
// browser build packs those faces and the Chinese fallback with its files).
// Answers are cached; main thread only.
#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class FontResolver {
public:
    static FontResolver* getInstance();
    static void destroyInstance();

    // The font file for `fontName`; "" (with one log line) when nothing,
    // not even a default face, can be found.
    std::string resolve(const std::string& fontName);
    // An installed font file with a glyph for `codepoint`, "" when none has one.
    std::string resolveFallback(char32_t codepoint);

    // The fontconfig pattern a content font name stands for, or the name
    // itself (without a font file extension) when the table has none.
    static std::string patternFor(const std::string& fontName);

private:
    FontResolver() = default;
    std::string findAsset(const std::string& fontName) const;
    // The platform's twin: an installed face matching a fontconfig pattern
    // (desktop), or the face the browser build packs for it; "" when none.
    static std::string findInstalled(const std::string& pattern);
    static std::string findInstalledWithGlyph(char32_t codepoint);

    std::unordered_map<std::string, std::string> _files;
    std::unordered_map<char32_t, std::string> _fallbacks;
};

}  // namespace engine
