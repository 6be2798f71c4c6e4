/*
 * Swaps picture names for their English twins while English is in effect, and keeps the given name
 * where no twin exists. Sprite frames go through resolve, picture files through resolvePicture.
 */
#include "data/LanguageFrameName.h"

#include "base/FileUtils.h"
#include "base/UserDefaults.h"
#include "data/LocalizedString.h"
#include "data/SaveKey.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Sprite.h"

std::string LanguageFrameName::resolve(const std::string& name)
{
    if (!isEnglishInEffect()) return name;
    static const std::string chinese = "_zh.png";
    static const std::string english = "_en.png";
    std::string englishName = name;
    // "menu_zh.png" becomes "menu_en.png" here; a plain "logo.png" is left for the step below,
    // which tries "logo_en.png".
    for (auto at = englishName.find(chinese); at != std::string::npos; at = englishName.find(chinese, at + english.size())) {
        englishName.replace(at, chinese.size(), english);
    }
    // A picture for both languages may have an English-first twin.
    if (englishName == name && name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
        englishName.replace(name.size() - 4, 4, english);
    // Only frames already in the cache count, so their sheet must be loaded before the name is
    // resolved.
    if (englishName != name && engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(englishName)) {
        return englishName;
    }
    return name;
}

std::string LanguageFrameName::resolvePicture(const std::string& file)
{
    static const std::string png = ".png";
    if (!isEnglishInEffect() || file.size() <= png.size() ||
        file.compare(file.size() - png.size(), png.size(), png) != 0)
        return file;
    // Adds the suffix without exchanging "_zh": "bg.png" tries "bg_en.png".
    const std::string english = file.substr(0, file.size() - png.size()) + "_en.png";
    return engine::FileUtils::getInstance()->isFileExist(english) ? english : file;
}

void LanguageFrameName::install() { engine::Sprite::setFrameNameResolver(&LanguageFrameName::resolve); }
