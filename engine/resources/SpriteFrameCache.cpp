/*
 * Maps frame names to retained sprite frames and remembers which atlas list brought each one.
 * Loading resolves the list to a full path, parses it, finds or accepts a texture, checks the
 * frames against that texture and only then fills the two maps, so a refused list leaves them as
 * they were. One map answers lookups by name; the other records the names a list brought, so that
 * unloading can find them again. A name belongs to whoever added it last.
 */
#include "resources/SpriteFrameCache.h"

#include "base/AutoreleasePool.h"
#include "base/Dictionary.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/PropertyList.h"
#include "resources/AtlasList.h"
#include "resources/TextureCache.h"
#include "scene/SpriteFrame.h"
#include "scene/Texture.h"

namespace engine {

namespace {

std::string directoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// "ui.plist" → "ui", "p4.pvr.ccz" → "p4".
std::string stemOf(const std::string& name)
{
    std::string base = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    // The last-dot rule below would turn "p4.pvr.ccz" into "p4.pvr", so the double ending has to
    // be matched whole. Endings not listed here still fall through to that rule: "hero.jpg" gives
    // "hero".
    for (const char* ext : {".pvr.ccz", ".plist", ".png", ".pvr"}) {
        const std::string e = ext;
        if (base.size() > e.size() && base.compare(base.size() - e.size(), e.size(), e) == 0)
            return base.substr(0, base.size() - e.size());
    }
    const auto dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

// A frame whose pixels would lie outside the texture is a broken list.
bool fitsTexture(const AtlasList::Frame& frame, const Texture* texture)
{
    // The listed size is that of the unrotated frame, so a rotated one covers the swapped
    // rectangle: 100 by 40 at x 200 ends at 240 and fits a texture 256 wide, where the unswapped
    // width would end at 300.
    const float w = frame.isRotated ? frame.frame.size.height : frame.frame.size.width;
    const float h = frame.isRotated ? frame.frame.size.width : frame.frame.size.height;
    constexpr float slack = 0.5f;
    return frame.frame.origin.x + w <= texture->getPixelsWide() + slack &&
           frame.frame.origin.y + h <= texture->getPixelsHigh() + slack;
}

}  // namespace

namespace {
SpriteFrameCache* instance = nullptr;
}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    if (!instance) instance = new SpriteFrameCache();
    return instance;
}

void SpriteFrameCache::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache()
{
    removeAllSpriteFrames();
}

std::string SpriteFrameCache::findTextureFile(const std::string& plistPath, const std::string& named) const
{
    FileUtils* files = FileUtils::getInstance();
    const std::string dir = directoryOf(plistPath);
    const std::string texture = named.empty() ? stemOf(plistPath) + ".png" : named;
    const std::string textureDir = directoryOf(texture);
    // The stem keeps a named subfolder: "/a/ui.plist" naming "img/p4.png" tries
    // "/a/img/p4.pvr.ccz" and "/a/img/p4.png" first, then the same names without "/a/". The first
    // one found wins, so a file beside the list beats one found elsewhere.
    const std::string stem = textureDir + stemOf(texture);
    // A list that names a .pvr.ccz still loads when only the PNG was shipped.
    for (const std::string& candidate : {dir + stem + ".pvr.ccz", dir + texture, dir + stem + ".png",
                                         stem + ".pvr.ccz", texture, stem + ".png"}) {
        std::string path = files->fullPathForFilename(candidate);
        if (!path.empty()) return path;
    }
    return "";
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    return load(plist, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture)
{
    return texture && load(plist, texture);
}

bool SpriteFrameCache::load(const std::string& plist, Texture* texture)
{
    const std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    if (path.empty()) {
        log("SpriteFrameCache: cannot load \"%s\": file not found", plist.c_str());
        return false;
    }
    if (_namesByAtlas.count(path)) return true;

    // Whatever must outlive this pool needs a retain before the return: addFrame takes one for
    // each name, and the texture cache holds its own on a texture it loads.
    AutoreleasePool pool;  // the parsed list is not needed past this call
    AtlasList atlas;
    std::string error;
    const Dictionary* root = PropertyList::createDictionaryFromFile(path);
    if (!root) return false;  // the reader has named the file and the problem
    if (!atlas.read(root, error)) {
        log("SpriteFrameCache: cannot load \"%s\": %s", path.c_str(), error.c_str());
        return false;
    }
    if (!texture) {
        const std::string textureFile = findTextureFile(path, atlas.textureFileName);
        if (textureFile.empty()) {
            log("SpriteFrameCache: cannot load \"%s\": texture \"%s\" not found", path.c_str(),
                atlas.textureFileName.empty() ? (stemOf(path) + ".png").c_str()
                                              : atlas.textureFileName.c_str());
            return false;
        }
        texture = TextureCache::getInstance()->addImage(textureFile);
        if (!texture) {
            // The texture cache has said why; this line says which atlas goes without.
            log("SpriteFrameCache: cannot load \"%s\": its texture \"%s\" did not load", path.c_str(),
                textureFile.c_str());
            return false;
        }
    }
    // All frames are checked before the first is added; failing halfway through the next loop
    // would leave part of the atlas registered.
    for (const AtlasList::Frame& frame : atlas.frames) {
        if (!fitsTexture(frame, texture)) {
            log("SpriteFrameCache: cannot load \"%s\": frame \"%s\" lies outside its %dx%d texture",
                path.c_str(), frame.name.c_str(), texture->getPixelsWide(), texture->getPixelsHigh());
            return false;
        }
    }

    // Creating this entry is what marks the list as loaded, even one without frames, so it has to
    // come after the last return that reports failure.
    std::vector<std::string>& names = _namesByAtlas[path];
    for (const AtlasList::Frame& frame : atlas.frames) {
        SpriteFrame* spriteFrame =
            SpriteFrame::create(texture, frame.frame, frame.isRotated, frame.offset, frame.sourceSize);
        if (!spriteFrame) continue;
        addFrame(spriteFrame, frame.name, path);
        names.push_back(frame.name);
        // Aliases share the one SpriteFrame, but each name has its own entry and retain: a frame
        // with two aliases is retained three times, and its names can be removed separately.
        for (const std::string& alias : frame.aliases) {
            addFrame(spriteFrame, alias, path);
            names.push_back(alias);
        }
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    addFrame(frame, name, "");
}

void SpriteFrameCache::addFrame(SpriteFrame* frame, const std::string& name, const std::string& atlas)
{
    if (!frame) return;
    // Retained before the old entry goes: when a frame is added again under its own name, the
    // release in removeSpriteFrameByName could otherwise drop the last reference to it.
    frame->retain();
    removeSpriteFrameByName(name);
    _frames[name] = {frame, atlas};
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second.frame;
}

bool SpriteFrameCache::isAtlasLoaded(const std::string& plist) const
{
    const std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    return _namesByAtlas.count(path.empty() ? plist : path) > 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    const std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    auto atlas = _namesByAtlas.find(path.empty() ? plist : path);
    if (atlas == _namesByAtlas.end()) return;
    // Path and names are taken out first, because the erase destroys the key and the vector they
    // come from.
    const std::string atlasPath = atlas->first;
    const std::vector<std::string> names = std::move(atlas->second);
    _namesByAtlas.erase(atlas);
    // A name a later atlas took over belongs to that atlas now.
    for (const std::string& name : names) {
        auto it = _frames.find(name);
        if (it != _frames.end() && it->second.atlas == atlasPath) removeSpriteFrameByName(name);
    }
}

// Removes the name's entry alone. The list's record in _namesByAtlas still holds the name, so the
// atlas goes on counting as loaded, and removeSpriteFramesFromFile has to cope with names already
// gone.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    auto it = _frames.find(name);
    if (it == _frames.end()) return;
    it->second.frame->release();
    _frames.erase(it);
}

void SpriteFrameCache::removeAllSpriteFrames()
{
    for (auto& [name, entry] : _frames) entry.frame->release();
    _frames.clear();
    _namesByAtlas.clear();
}

}  // namespace engine
