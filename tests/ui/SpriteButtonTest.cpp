/*
 * Sends touches to sprite buttons through the touch dispatcher and checks their images, tint,
 * callback and click sound. The fixture replaces the search paths with a temporary directory that
 * holds a picture and a sound, and registers one sprite frame in the cache, so a name can lead
 * either to a frame or to a file. The tap helper records how a button looks while it is held,
 * since that look is gone once the touch ends. The tests then compare these records with the
 * senders the callback target collected and the effects the audio engine lists.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/SilentAudioBackend.h"
#include "audio/SoundFiles.h"
#include "base/AssertReporter.h"
#include "base/TempDataDir.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "menu/Menu.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/SceneTestFixture.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scene/Texture.h"
#include "ui/SpriteButton.h"

using namespace engine;

namespace {

// A callback target that keeps the sender of each call in order, so a test sees both how often it
// was called and by which button.
struct ButtonClicks : Ref {
    std::vector<Ref*> senders;
    void onClick(Ref* sender) { senders.push_back(sender); }
};

class SpriteButtonTest : public scenetest::SceneTestFixture {
protected:
    void SetUp() override
    {
        SceneTestFixture::SetUp();
        // The search paths belong to a shared instance, so the old ones are kept here and put back
        // in TearDown.
        searchPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({data.path()});
        // The file on disk is a .wav, while the button's effect is listed under click.mp3 in the
        // test below.
        data.write("click.wav", soundfiles::wave(0.1));
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_RGBA32);
        // The name is joined on without a separator, so the directory path has to end in one.
        IMG_SavePNG(picture, (data.path() + "file_button.png").c_str());
        SDL_FreeSurface(picture);
        // The frame takes 50 x 40 of a 64 x 64 texture, so a button sized by the whole texture
        // would not pass for one sized by the frame.
        Texture* atlas =
            Texture::create(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(atlas, {0, 0, 50, 40}),
                                                        "frame_button.png");
        AudioEngine::getInstance()->setBackend(std::make_unique<SilentAudioBackend>());
        // Drops reports left from earlier, because a test below counts them from zero.
        AssertReporter::destroyInstance();
        clicks = new ButtonClicks();
    }
    void TearDown() override
    {
        clicks->release();
        AssertReporter::destroyInstance();
        AudioEngine::destroyInstance();
        // The caches are shared between tests, and a frame left here would still be found by its
        // name in the next one.
        SpriteFrameCache::getInstance()->removeAllSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setSearchPaths(searchPaths);
        SceneTestFixture::TearDown();
    }
    // Puts the button in a menu at the window's origin and taps its centre.
    void tap(SpriteButton* button, bool liftOnIt = true)
    {
        Menu* menu = Menu::create({button});
        menu->setPosition(0, 0);
        button->setPosition(100, 100);
        scene->addChild(menu);
        Touch* touch = Touch::create({100, 100});
        TouchDispatcher::getInstance()->touchesBegan({touch});
        // Read between the start and the end of the touch: after the lift the button is expected
        // to be white again.
        pressedColor = button->getNormalImage()->getColor();
        // A button may have no selected image, so the pointer is checked first.
        wasSelectedShown = button->getSelectedImage() && button->getSelectedImage()->isVisible();
        // Only the touch object moves and no move event is sent, so the dispatcher first meets the
        // new place when the touch ends.
        if (!liftOnIt) touch->moveTo({500, 500});
        TouchDispatcher::getInstance()->touchesEnded({touch});
        // The next case puts its button at the same spot, so this menu must be gone before that
        // tap.
        menu->removeFromParent();
    }
    std::vector<std::string> playedEffects()
    {
        std::vector<std::string> names;
        for (const auto& effect : AudioEngine::getInstance()->getPlayingEffects())
            names.push_back(effect.name);
        return names;
    }

    TempDataDir data;
    std::vector<std::string> searchPaths;
    ButtonClicks* clicks = nullptr;
    Color3B pressedColor;
    bool wasSelectedShown = false;
};

}  // namespace

TEST_F(SpriteButtonTest, ByNameTwoSpritesOfAFrameOrElseOfAFileThePressedOneAFifthLargerAboutTheCentre)
{
    const struct {
        const char* name;
        Size size;
        bool isFrame;
    } cases[] = {
        {"frame_button.png", {50, 40}, true},
        {"file_button.png", {30, 20}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteButton* button = SpriteButton::create(c.name, clicks, selector(&ButtonClicks::onClick));
        ASSERT_NE(button, nullptr);
        auto* normal = dynamic_cast<Sprite*>(button->getNormalImage());
        auto* selected = dynamic_cast<Sprite*>(button->getSelectedImage());
        ASSERT_TRUE(normal && selected);
        EXPECT_NE(normal, selected);
        // No frame is registered under the file's name, so for the file this comparison has to
        // come out false.
        EXPECT_EQ(normal->getDisplayFrame() == SpriteFrameCache::getInstance()->getSpriteFrameByName(c.name),
                  c.isFrame);
        EXPECT_EQ(button->getContentSize(), c.size);
        EXPECT_FLOAT_EQ(selected->getScale(), 1.2f);
        // Growing by a fifth about the centre moves the lower left corner out by a tenth of the
        // size: 50 x 40 becomes 60 x 48, placed at (-5, -4).
        EXPECT_NEAR(selected->getPosition().x, -0.1f * c.size.width, 1e-4);
        EXPECT_NEAR(selected->getPosition().y, -0.1f * c.size.height, 1e-4);
        EXPECT_EQ(button->getDisabledImage(), nullptr);
    }
    // Shows that the two good names reported nothing, so the single message counted below comes
    // from the missing one.
    EXPECT_EQ(AssertReporter::getInstance()->getCount(), 0u);

    EXPECT_EQ(SpriteButton::create("missing.png", clicks, selector(&ButtonClicks::onClick)), nullptr);
    const std::vector<std::string> messages = AssertReporter::getInstance()->getMessages();
    ASSERT_EQ(messages.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test and the rest of the message may vary.
    EXPECT_EQ(messages[0].rfind("Invalid spriteFrameName: missing.png function:", 0), 0u);
}

TEST_F(SpriteButtonTest, PressTintsOnlyWithoutASelectedImageAndFiringPlaysTheClick)
{
    const struct {
        const char* name;
        bool hasSelected, isEnabled, liftOnIt;
        Color3B pressed;
        bool fires;
    } cases[] = {
        {"by name: the pressed image, no tint", true, true, true, Color3B::white(), true},
        {"no selected image: light blue", false, true, true, SpriteButton::pressedTint, true},
        {"lifted elsewhere: no click", false, true, false, SpriteButton::pressedTint, false},
        {"disabled: no tint, no sound", false, false, true, Color3B::white(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks->senders.clear();
        AudioEngine::getInstance()->stopAllEffects();
        // Creation by name makes the selected image itself; the other form is passed null for it,
        // which is the case where the tint is expected.
        SpriteButton* button =
            c.hasSelected ? SpriteButton::create("frame_button.png", clicks, selector(&ButtonClicks::onClick))
                          : SpriteButton::create(Sprite::create("file_button.png"), nullptr, clicks,
                                                 selector(&ButtonClicks::onClick));
        button->setEnabled(c.isEnabled);
        tap(button, c.liftOnIt);
        EXPECT_EQ(pressedColor, c.pressed);
        EXPECT_EQ(wasSelectedShown, c.hasSelected && c.isEnabled);
        EXPECT_EQ(button->getNormalImage()->getColor(), Color3B::white());
        EXPECT_EQ(clicks->senders, c.fires ? std::vector<Ref*>{button} : std::vector<Ref*>{});
        EXPECT_EQ(playedEffects(),
                  c.fires ? std::vector<std::string>{"click.mp3"} : std::vector<std::string>{});
    }
}
