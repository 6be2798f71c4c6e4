/*
 * Checks which sprite frame is shown for a requested name under several language settings. Small
 * frames go into the shared cache, the resolver is installed, and each case is checked twice: by
 * the resolved name and by the frame a new sprite displays.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "base/AutoreleasePool.h"
#include "base/TempDataDir.h"
#include "base/UserDefaults.h"
#include "data/LanguageFrameName.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scene/Texture.h"

namespace {

engine::SpriteFrame* addFrame(const std::string& name)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    engine::SpriteFrame* frame = engine::SpriteFrame::create(engine::Texture::create(surface));
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    return frame;
}

// With "0", button_back_zh.png becomes button_back_en.png, while only_zh.png stays because no
// only_en.png is loaded. "1" and an empty setting leave the name as requested.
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
    // Each frame has a texture of its own, so comparing frames tells the otherwise equal 4 by 4
    // images apart.
    std::map<std::string, engine::SpriteFrame*> frames;
    for (const char* name : {"button_back_zh.png", "button_back_en.png", "only_zh.png", "plain.png"}) {
        frames[name] = addFrame(name);
    }
    LanguageFrameName::install();
    for (const auto& c : kFrameCases) {
        engine::UserDefaults::getInstance()->setStringForKey("setting_lang", c.language);
        EXPECT_EQ(LanguageFrameName::resolve(c.requested), c.shown) << c.language << " " << c.requested;
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(c.requested);
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(sprite->isFrameDisplayed(frames[c.shown])) << c.language << " " << c.requested;
    }
    // The resolver and the cache outlive this test, so both are put back for the tests that
    // follow.
    engine::Sprite::setFrameNameResolver(nullptr);
    for (const auto& [name, frame] : frames) engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName(name);
}

}  // namespace
