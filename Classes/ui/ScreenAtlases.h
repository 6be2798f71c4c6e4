// ScreenAtlases: the sprite-frame atlases a screen or overlay loads for
// itself, kept by name so that it unloads exactly those: a menu, centre or
// result screen as it leaves (ScreenExits::leave), the quiz as it is popped,
// the game screen and the bylaw notice as they are cleaned up. Apart from
// the main menu, which starts from an empty frame cache, every atlas the
// system unloads goes through one of these. The atlases all screens share
// ("common.plist", and the passengers' that the main menu's crowd and the
// game draw from) are loaded directly and no screen unloads them. A value
// its screen owns; the frames belong to SpriteFrameCache.
#pragma once

#include <string>
#include <vector>

class ScreenAtlases {
public:
    // Loads the atlas (nothing to do when it is loaded already) and keeps its
    // name; false when it cannot be loaded.
    bool add(const std::string& plist);
    // Unloads every atlas added; the names stay, for `load` to bring them back.
    void unload() const;
    // Loads every atlas added again, for a screen that stays after all.
    void load() const;
    const std::vector<std::string>& getNames() const { return _names; }

private:
    std::vector<std::string> _names;
};
