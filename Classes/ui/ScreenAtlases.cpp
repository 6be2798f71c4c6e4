/*
 * Keeps a list of atlas names and replays it against the shared SpriteFrameCache, to drop the
 * frames or bring them back.
 */
#include "ui/ScreenAtlases.h"

#include <algorithm>

#include "resources/SpriteFrameCache.h"

bool ScreenAtlases::add(const std::string& plist)
{
    // A repeated name is kept once; a name whose loading fails stays listed too.
    if (std::find(_names.begin(), _names.end(), plist) == _names.end()) _names.push_back(plist);
    return engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
}

void ScreenAtlases::unload() const
{
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const std::string& plist : _names) frames->removeSpriteFramesFromFile(plist);
}

void ScreenAtlases::load() const
{
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const std::string& plist : _names) frames->addSpriteFramesWithFile(plist);
}
