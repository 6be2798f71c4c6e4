/*
 * Finds a font file for a name in order of preference: an asset, an installed face for the name's
 * pattern, then a generic sans-serif face. Both resolve methods keep their answers by exact key,
 * empty ones included, so a failed search is not repeated. The searches of installed faces are
 * defined per platform.
 */
#include "text/FontResolver.h"

#include <algorithm>
#include <cctype>

#include "base/FileUtils.h"
#include "base/Log.h"

namespace engine {

namespace {

// `name` must be in lower case, because patternFor lowercases the requested name before comparing.
struct FontAlias {
    const char* name;
    const char* pattern;
};

// Faces installed by scripts/setup that stand in for the fonts the content
// names. Liberation Sans has Arial's metrics, so text fits its boxes the same;
// URW Gothic Demi is a bold geometric display face close to the title font.
constexpr FontAlias aliases[] = {
    {"arial", "Liberation Sans:style=Regular"},
    {"arial bold", "Liberation Sans:style=Bold"},
    {"arial-boldmt", "Liberation Sans:style=Bold"},
    {"kabelu.ttf", "URW Gothic:style=Demi"},
};

std::string lowercase(std::string text)
{
    // Taking the character as unsigned char matters: std::tolower is undefined for the negative
    // values a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool hasFontExtension(const std::string& name)
{
    const std::string lower = lowercase(name);
    for (const char* ext : {".ttf", ".otf", ".ttc"})
        if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ext) == 0) return true;
    return false;
}

}  // namespace

namespace {
FontResolver* instance = nullptr;
}  // namespace

FontResolver* FontResolver::getInstance()
{
    if (!instance) instance = new FontResolver();
    return instance;
}

void FontResolver::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

std::string FontResolver::patternFor(const std::string& fontName)
{
    const std::string key = lowercase(fontName);
    // The table is searched before an extension is cut off, since a key may include one:
    // "KABELU.TTF" matches "kabelu.ttf", while an unlisted "Foo.ttf" becomes "Foo".
    for (const FontAlias& alias : aliases)
        if (key == alias.name) return alias.pattern;
    if (hasFontExtension(fontName)) return fontName.substr(0, fontName.size() - 4);
    return fontName;
}

std::string FontResolver::findAsset(const std::string& fontName) const
{
    FileUtils* files = FileUtils::getInstance();
    std::vector<std::string> candidates = {fontName, "fonts/" + fontName};
    if (!hasFontExtension(fontName)) {
        candidates.push_back(fontName + ".ttf");
        candidates.push_back("fonts/" + fontName + ".ttf");
    }
    for (const std::string& name : candidates) {
        // A bare name is never looked up as it stands: "Arial" is tried only as "Arial.ttf" and
        // "fonts/Arial.ttf".
        if (!hasFontExtension(name)) continue;
        std::string path = files->fullPathForFilename(name);
        if (!path.empty()) return path;
    }
    return "";
}

std::string FontResolver::resolve(const std::string& fontName)
{
    if (auto it = _files.find(fontName); it != _files.end()) return it->second;
    std::string file = findAsset(fontName);
    if (file.empty()) file = findInstalled(patternFor(fontName));
    if (file.empty()) file = findInstalled("sans-serif");
    if (file.empty()) log("FontResolver: no font file for \"%s\"", fontName.c_str());
    // An empty result is stored too, which keeps the log to one line per spelling of a name.
    _files[fontName] = file;
    return file;
}

std::string FontResolver::resolveFallback(char32_t codepoint)
{
    if (auto it = _fallbacks.find(codepoint); it != _fallbacks.end()) return it->second;
    const std::string file = findInstalledWithGlyph(codepoint);
    _fallbacks[codepoint] = file;
    return file;
}

}  // namespace engine
