// LanguageFrameName: the language rule of sprites made from frame names.
// Screens name the Chinese pictures ("..._zh.png"); with English in effect
// ("setting_lang" is "0") the English frame of the same name ("..._en.png")
// is shown instead when the loaded atlases hold it; a picture for both
// languages ("....png") likewise shows its English-first twin ("..._en.png"). Installed into the
// engine's sprite factory at launch, so the engine reads no game setting.
// Single pictures (files, not frames) follow the same rule through
// resolvePicture where a screen loads one that has a twin.
#pragma once

#include <string>

class LanguageFrameName {
public:
    // The frame name to look up for `name`.
    static std::string resolve(const std::string& name);
    // The picture file to load for `file`: its English twin ("X_en.png" beside
    // "X.png") when English is in effect and the twin is there.
    static std::string resolvePicture(const std::string& file);
    // Makes Sprite::createWithSpriteFrameName follow the rule.
    static void install();
};
