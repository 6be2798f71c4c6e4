/*
 * Checks which picture a request ends up showing under each language setting. The first test loads
 * frames into the shared cache, installs the resolver and creates sprites by name; the second puts
 * files in a search path and asks for picture names. Both set setting_lang before each request, so
 * the choice must follow the current setting. The cache, the resolver and the search paths are
 * shared by the whole program and are put back afterwards.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/FileUtils.h"
#include "base/TempDataDir.h"
#include "base/UserDefaults.h"
#include "data/LanguageFrameName.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scene/Texture.h"

namespace {

// The surface stays blank, since the tests compare frames by identity and not by their pixels.
engine::SpriteFrame* addFrame(const std::string& name)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    engine::SpriteFrame* frame = engine::SpriteFrame::create(engine::Texture::create(surface));
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    return frame;
}

// Language "0" is English; "1" and an empty setting keep the name as requested. A row needs its
// shown frame loaded, or the lookup in the test finds null.
struct FrameCase {
    const char* language;
    const char* requested;
    const char* shown;
};

// Loaded: button_back_zh.png, button_back_en.png, only_zh.png, plain.png.
const FrameCase kFrameCases[] = {
    {"0", "button_back_zh.png", "button_back_en.png"},
    {"0", "only_zh.png", "only_zh.png"},
    {"0", "plain.png", "plain.png"},
    {"1", "button_back_zh.png", "button_back_zh.png"},
    {"", "button_back_zh.png", "button_back_zh.png"},
};

TEST(LanguageFrameNameTest, EnglishPrefersTheEnglishFrameWhenLoaded)
{
    engine::AutoreleasePool pool;
    TempDataDir data;
    std::map<std::string, engine::SpriteFrame*> frames;
    for (const char* name : {"button_back_zh.png", "button_back_en.png", "only_zh.png", "plain.png"}) {
        frames[name] = addFrame(name);
    }
    LanguageFrameName::install();
    for (const auto& c : kFrameCases) {
        engine::UserDefaults::getInstance()->setStringForKey("setting_lang", c.language);
        EXPECT_EQ(LanguageFrameName::resolve(c.requested), c.shown) << c.language << " " << c.requested;
        // The name is resolved a second time inside the sprite, which shows that install reached
        // sprite creation and not just resolve.
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(c.requested);
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(sprite->isFrameDisplayed(frames[c.shown])) << c.language << " " << c.requested;
    }
    // Without this, sprites in later tests would still go through the language choice.
    engine::Sprite::setFrameNameResolver(nullptr);
    for (const auto& [name, frame] : frames) engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName(name);
}

// Files in the search path: title.png, title_en.png, plain.png.
const FrameCase kPictureCases[] = {
    {"0", "title.png", "title_en.png"},  {"0", "plain.png", "plain.png"},
    {"0", "missing.png", "missing.png"}, {"0", "title", "title"},
    {"1", "title.png", "title.png"},
};

// A name without a twin comes back unchanged, whether its own file exists (plain.png) or not
// (missing.png), and so does one without an extension.
TEST(LanguageFrameNameTest, EnglishPrefersThePicturesEnglishTwinWhenThere)
{
    TempDataDir data;
    for (const char* name : {"title.png", "title_en.png", "plain.png"})
        std::ofstream(data.path() + name) << "png";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    files->addSearchPath(data.path());
    for (const auto& c : kPictureCases) {
        engine::UserDefaults::getInstance()->setStringForKey("setting_lang", c.language);
        EXPECT_EQ(LanguageFrameName::resolvePicture(c.requested), c.shown)
            << c.language << " " << c.requested;
    }
    files->setSearchPaths(searchPaths);
}

}  // namespace
