/*
 * Drives the settings overlay as a player does: the fixture tests open it from the main menu, tap
 * its buttons, let frames run and then compare labels and pictures with the store, the audio
 * engine or the messages sent to the host. Name cleaning is checked twice, directly through
 * cleanName and again through the host's answer to the name prompt. Within a test the steps share
 * one overlay and one save, so their order matters.
 */
#include "MenuSceneFixture.h"
#include "base/Store.h"
#include "data/SaveKey.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SettingScene.h"
#include "text/Label.h"
#include "ui/BaseScene.h"
#include "ui/SpriteButton.h"
#include "ui/WebSprite.h"

namespace {

class SettingSceneTest : public MenuSceneFixture {
protected:
    // The overlay is a child of the menu, not a scene of its own, so the newest child after the
    // tap is taken. The cast gives null if some other node is last.
    SettingScene* openSettings()
    {
        MainMenuScene* menu = MainMenuScene::create();
        run(menu);
        tap(menu->getSettingButton());
        frames(30);
        return dynamic_cast<SettingScene*>(menu->getChildren().back());
    }
    static bool shows(engine::Sprite* sprite, const char* frame)
    {
        return sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }
};

TEST(SettingNameTest, TypedNamesAreCappedAndCleaned)
{
    // Control characters are dropped, not turned into spaces. Of an escape sequence only the
    // escape byte goes, which leaves "[31mred". The cap is 32 characters: two Chinese ones and 31
    // b's make 33, so one b is lost. Bytes that are not valid UTF-8 vanish, as does a lead byte
    // with nothing after it.
    const struct {
        std::string typed;
        std::string kept;
    } cases[] = {
        {"Ann Lee", "Ann Lee"},
        {"Ann\nLee\t\x7f", "AnnLee"},
        {"\x1b[31mred", "[31mred"},
        {std::string(40, 'a'), std::string(32, 'a')},
        {"站長" + std::string(31, 'b'), "站長" + std::string(30, 'b')},  // characters, not bytes
        {"bad\xff\xfe utf8\xc3", "bad utf8"},
        {"\xc2\x85next line", "next line"},  // a C1 control
        {"\n\t", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingScene::cleanName(c.typed), c.kept) << c.typed;
}

TEST_F(SettingSceneTest, LanguageSwitchRebuildsTheCardsTextsAndPictures)
{
    SettingScene* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(shows(settings->getCard(), "box_setting_en.png"));
    EXPECT_EQ(settings->getLanguageLabel()->getString(), "English");
    tap(settings->getLanguageButton());
    // The default is "", so reading "1" proves that the tap wrote the key.
    EXPECT_EQ(store()->getStringForKey(SaveKey::settingLang, ""), "1");
    EXPECT_TRUE(shows(settings->getCard(), "box_setting_zh.png"));
    EXPECT_TRUE(shows(static_cast<engine::Sprite*>(settings->getOkButton()->getNormalImage()), "button_settingok_zh.png"));
    EXPECT_EQ(settings->getLanguageLabel()->getString(), LocalizedString("LANG_TC"));
    // Both sides of the check above come from the same lookup, so it would also pass if the lookup
    // still gave the English text. This line rules that out.
    EXPECT_NE(LocalizedString("LANG_TC"), "Traditional Chinese");
    // The card stays where it was and its buttons work.
    EXPECT_FLOAT_EQ(settings->getCard()->getPosition().y, 360);
    tap(settings->getLanguageButton());
    EXPECT_TRUE(shows(settings->getCard(), "box_setting_en.png"));
    EXPECT_EQ(settings->getLanguageLabel()->getString(), "English");
}

TEST_F(SettingSceneTest, MusicAndSoundApplyAtOnceAndOkWritesTheSave)
{
    SettingScene* settings = openSettings();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    tap(settings->getMusicButton());
    EXPECT_EQ(settings->getMusicLabel()->getString(), "OFF");
    EXPECT_FLOAT_EQ(audio->getMusicVolume(), 0);
    tap(settings->getSoundButton());
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0);
    tap(settings->getMusicButton());
    EXPECT_FLOAT_EQ(audio->getMusicVolume(), 1);
    back();
    // Music went off and on again, so sound is the one left off. Its 0 must be in the file as soon
    // as back() returns, before the closing frames run.
    EXPECT_NE(_data.read("UserDefault.xml").find("key=\"setting_sound\">0<"), std::string::npos);
    frames(20);
    EXPECT_FALSE(static_cast<BaseScene*>(running())->hasOverlay());
}

TEST_F(SettingSceneTest, ConfirmedNamesAreStoredCleanedAndCancelledOnesChangeNothing)
{
    SettingScene* settings = openSettings();
    // Button 0 confirms and 1 cancels. The rows build on one another: cancelling "Bo" must leave
    // the "AnnLee" that the row before it stored.
    const struct {
        const char* typed;
        int button;
        const char* stored;
    } cases[] = {
        {"Ann", 1, ""},
        {"", 0, ""},
        {"\n", 0, ""},
        {"Ann\r\nLee", 0, "AnnLee"},
        {"Bo", 1, "AnnLee"},
    };
    for (const auto& c : cases) {
        tap(settings->getNameButton());
        _host->callBack("clickSelector", {{"btnIdx", std::to_string(c.button)}, {"inputText", c.typed}});
        frames(30);
        EXPECT_EQ(store()->getStringForKey(SaveKey::userName, ""), c.stored) << c.typed;
        EXPECT_EQ(store()->getStringForKey(SaveKey::fbName, ""), c.stored) << c.typed;
        EXPECT_EQ(settings->getNameLabel()->getString(), c.stored) << c.typed;
        // The name or the picture asking for one, never both at one spot.
        const bool hasName = *c.stored != '\0';
        EXPECT_EQ(settings->getNameLabel()->isVisible(), hasName) << c.typed;
        // The picture goes to opacity 0 but its button keeps working: the "Bo" row taps it in that
        // state.
        EXPECT_EQ(static_cast<engine::Sprite*>(settings->getNameButton()->getNormalImage())->getOpacity(),
                  hasName ? 0 : 255)
            << c.typed;
    }
    // The last prompt is the one the "Bo" row opened, and it starts from the name stored by then.
    EXPECT_EQ(_host->getMessages("createAlert").back().params["inputText"], "AnnLee");
}

TEST_F(SettingSceneTest, FacebookProfileShowsAndLogoutFallsBackToTheTypedName)
{
    SettingScene* settings = openSettings();
    EXPECT_EQ(settings->getNameLabel()->getString(), "");  // opened without Facebook or a typed name
    EXPECT_FALSE(settings->getProfilePicture()->isVisible());
    tap(settings->getLoginButton());
    ASSERT_EQ(messages("fbLogin"), 1u);
    // Plays the host's answer to the login request. The id also names the picture file, so
    // "1000123" gives "fbPicture_1000123.png".
    _host->callBack("fbLoginSelector", {{"name", "Ann Lee"}, {"id", "1000123"}});
    frames(30);
    EXPECT_EQ(settings->getNameLabel()->getString(), "Ann Lee");
    EXPECT_EQ(store()->getStringForKey(SaveKey::fbId, ""), "1000123");
    EXPECT_TRUE(settings->getProfilePicture()->isVisible());
    EXPECT_EQ(settings->getProfilePicture()->getFileName(), "fbPicture_1000123.png");
    EXPECT_TRUE(settings->getLogoutButton()->isVisible());
    EXPECT_FALSE(settings->getLoginButton()->isVisible());
    tap(settings->getLogoutButton());
    EXPECT_EQ(messages("fbLogout"), 1u);
    // No name was typed in this test, so the label shows the NO_LOGIN text after logout, not the
    // empty string it had on opening.
    EXPECT_EQ(settings->getNameLabel()->getString(), LocalizedString("NO_LOGIN"));
    EXPECT_FALSE(settings->getProfilePicture()->isVisible());
    EXPECT_TRUE(settings->getLoginButton()->isVisible());
}

}  // namespace
