// LanguageFrameName: the language rule of sprites made from frame names.
// Screens name the Chinese pictures ("..._zh.png"); with English in effect
// ("setting_lang" is "0") the English frame of the same name ("..._en.png")
// is shown instead when the loaded atlases hold it; a picture for both
// languages ("....png") likewise shows its English-first twin ("..._en.png"). Installed into the
// engine's sprite factory at launch, so the engine reads no game setting.
#pragma once

#include <string>

class LanguageFrameName {
public:
    // The frame name to look up for `name`.
    static std::string resolve(const std::string& name);
    // Makes Sprite::createWithSpriteFrameName follow the rule.
    static void install();
};
