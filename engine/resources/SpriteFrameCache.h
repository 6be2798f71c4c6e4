// SpriteFrameCache: the sprite frames of every loaded atlas, by frame name
// (retained). Loading an atlas list reads its frames (AtlasList) and its
// texture through the texture cache: the ".pvr.ccz" of the texture's stem
// when that file is present, else the file the list names, else the PNG of
// that stem. A list that names no texture stands for its own stem. Frames remember their list, so a screen
// can unload exactly the atlases it loaded. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

class SpriteFrame;
class Texture;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Loads an atlas list found through FileUtils; loading one already
    // loaded does nothing. False, with one log line naming the file and the
    // problem, when the list or its texture is missing or malformed; no
    // frame of it is added then.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with a texture the caller chose.
    bool addSpriteFramesWithFile(const std::string& plist, Texture* texture);
    // Replaces any frame of that name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Null when no loaded frame has the name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool isAtlasLoaded(const std::string& plist) const;
    std::size_t count() const { return _frames.size(); }

    // The frames the list brought in, except names a later atlas took over.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeAllSpriteFrames();

private:
    bool load(const std::string& plist, Texture* texture);
    std::string findTextureFile(const std::string& plistPath, const std::string& named) const;

    void addFrame(SpriteFrame* frame, const std::string& name, const std::string& atlas);

    struct Entry {
        SpriteFrame* frame = nullptr;  // retained
        std::string atlas;             // full path of the list that brought it; "" when added by hand
    };
    std::map<std::string, Entry> _frames;                           // by frame name
    std::map<std::string, std::vector<std::string>> _namesByAtlas;  // by the list's full path
};

}  // namespace engine
