/*
 * Shows the settings card over the current screen and applies changes as they are made. A press
 * goes through onBtnClick, which writes the save store and then has an update method read the
 * value back into the label and the audio engine. A language change rebuilds the whole card, so
 * the widget pointers are replaced and must not be kept across updateLang. Name and profile
 * changes arrive later through callbacks from the native alert and Facebook, and flush the store
 * themselves; the switches are flushed when the card closes.
 */
#include "scenes/SettingScene.h"

#include <algorithm>

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "base/Create.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "data/LocalizedString.h"
#include "data/SaveKey.h"
#include "data/SaveStore.h"
#include "menu/Menu.h"
#include "network/AnalyticsEvents.h"
#include "network/BackendRequest.h"
#include "network/FacebookApi.h"
#include "network/NativeBridge.h"
#include "scene/ColorLayer.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "text/Label.h"
#include "ui/DesignScale.h"
#include "ui/SpriteButton.h"
#include "ui/WebSprite.h"

namespace {

// Seconds between an answer from the alert or the login and the change it makes on the card.
constexpr float profileDelay = 0.3f;

// Anything but "0" becomes "0", an empty value too. This matches updateMusic and updateSound,
// where a value other than "0" means on.
std::string toggled(const std::string& value) { return value == "0" ? "1" : "0"; }

// The length of the UTF-8 sequence starting with `lead`, 0 when it cannot start one.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    // Bytes 0x80 to 0xbf can only continue a sequence, and 0xc0 and 0xc1 could only start an
    // overlong one, so none of them may lead. Leads above 0xf4 would pass 0x10ffff.
    if (lead >= 0xc2 && lead <= 0xdf) return 2;
    if (lead >= 0xe0 && lead <= 0xef) return 3;
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    return 0;
}

}  // namespace

SettingScene* SettingScene::create() { return engine::createObject<SettingScene>(); }

// Copies the valid, printable characters of the text, up to maxNameLength of them. The limit
// counts characters and not bytes, so a multibyte character is never cut in half. The result is
// empty when nothing usable was typed.
std::string SettingScene::cleanName(const std::string& text)
{
    std::string result;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size() && characters < maxNameLength;) {
        const int length = sequenceLength(static_cast<unsigned char>(text[at]));
        // A sequence cut off by the end of the text fails here, which also keeps the loop below
        // from reading past it.
        bool isValid = length > 0 && at + length <= text.size();
        // The mask keeps the payload bits of the lead: 0x1f for two bytes, 0x0f for three, 0x07
        // for four. For the bytes c3 a9 the lead gives 3, and 3 << 6 | 0x29 is 0xe9.
        char32_t code = length == 1 ? static_cast<unsigned char>(text[at])
                                    : static_cast<unsigned char>(text[at]) & (0x7f >> length);
        for (int i = 1; isValid && i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            isValid = (next & 0xc0) == 0x80;
            code = (code << 6) | (next & 0x3f);
        }
        // Rejects a longer form than the character needs: e0 80 af decodes to 0x2f, which is below
        // 0x800. Two bytes need no check here, as sequenceLength refuses the leads 0xc0 and 0xc1.
        const bool isOverlong = (length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10ffff));
        const bool isSurrogate = code >= 0xd800 && code <= 0xdfff;
        if (!isValid || isOverlong || isSurrogate) {
            // Skips one byte and not the claimed length, so that a good character after a broken
            // lead survives: of c3 41 the A is kept.
            ++at;
            continue;
        }
        // Control characters are stepped over whole and do not use up the length limit.
        const bool isControl = code < 0x20 || (code >= 0x7f && code <= 0x9f);
        if (!isControl) {
            result.append(text, at, length);
            ++characters;
        }
        at += length;
    }
    return result;
}

bool SettingScene::init()
{
    if (!BaseLayer::init()) return false;
    markAsOverlay();
    AnalyticsEvents::enterSettings();
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    addChild(engine::ColorLayer::create({181, 222, 236, 200}, window.width, window.height));
    if (!buildCard()) return false;
    // Starts centred on the top edge of the window and slides down to the middle. buildCard cannot
    // do this, since it also serves rebuilds, where the card keeps its place.
    card->setPosition(window.width / 2, window.height);
    card->runAction(engine::MoveTo::create(0.3f, {window.width / 2, window.height / 2}));
    // These three need the labels and arrows from buildCard. The card was just made in the saved
    // language, so updateLang does not build it again.
    updateLang();
    updateMusic();
    updateSound();
    FacebookApi::login(false, nullptr, nullptr);
    const bool isLoggedIn = FacebookApi::isFacebookLoggedIn();
    if (isLoggedIn) {
        showPicture(SaveStore::getSaveData(SaveKey::fbId));
        nameLabel->setString(SaveStore::getSaveData(SaveKey::fbName));
        updateNameHint();
    } else {
        nameLabel->setString(SaveStore::getSaveData(SaveKey::userName));
        updateNameHint();
    }
    // A first build leaves the card in its logged-out form, so the real login state is applied
    // here.
    loginButton->setVisible(!isLoggedIn);
    logoutButton->setVisible(isLoggedIn);
    setClickDelegate(this, okButton);
    return true;
}

// Makes the card and its widgets, for init and again for a language change. What must outlast the
// old card (position, login state, name) is read from its widgets before it is removed, because
// they go with it.
bool SettingScene::buildCard()
{
    const float s = designScale();
    const engine::Vec2 place = card ? card->getPosition() : engine::Vec2();
    // The visible logout button is what marks the card as logged in; on the first build there is
    // none, which counts as logged out.
    const bool wasLoggedIn = logoutButton && logoutButton->isVisible();
    const bool isFirstBuild = card == nullptr;
    const std::string name = nameLabel ? nameLabel->getString() : "";
    if (card) card->removeFromParent();
    card = engine::Sprite::createWithSpriteFrameName("box_setting_zh.png");
    if (!card) return false;
    card->setPosition(place);
    addChild(card);
    // Remembered so that updateLang can tell whether the card still matches the saved language.
    cardLanguage = SaveStore::getSaveData(SaveKey::settingLang);

    auto label = [&](const std::string& text, float x, float y, int z = 0) {
        engine::Label* added = engine::Label::create(text, "Arial", 11 * s);
        added->setColor({0, 0, 0});
        added->setPosition(x, y);
        card->addChild(added, z);
        return added;
    };
    const engine::Selector click = engine::selector(&SettingScene::onBtnClick);
    auto button = [&](const char* name, float x, float y, float scale = 1) {
        SpriteButton* added = SpriteButton::create(name, this, click);
        if (added) {
            added->setPosition(x, y);
            added->setScale(scale);
        }
        return added;
    };
    if (engine::Sprite* placeholder = engine::Sprite::createWithSpriteFrameName("icon_fbhead.png")) {
        placeholder->setPosition(123 * s, 201 * s);
        placeholder->setScale(1.1f);
        card->addChild(placeholder);
    }
    nameLabel = label(isFirstBuild ? LocalizedString("NO_LOGIN") : name, 160 * s, 134 * s, 10);
    languageLabel = label(LocalizedString("LANG_TC"), 163 * s, 110 * s);
    languageLeft = button("btn_rightleft.png", 129 * s, 110 * s, 2);
    languageRight = button("btn_rightarrow.png", 195 * s, 110 * s, 2);
    musicLabel = label("On", 163 * s, 82 * s);
    musicLeft = button("btn_rightleft.png", 129 * s, 82 * s, 2);
    musicRight = button("btn_rightarrow.png", 195 * s, 82 * s, 2);
    soundLabel = label("On", 163 * s, 53 * s);
    soundLeft = button("btn_rightleft.png", 129 * s, 55 * s, 2);
    soundRight = button("btn_rightarrow.png", 195 * s, 55 * s, 2);
    loginButton = button("button_fblogin_zh.png", 125 * s, 167 * s);
    logoutButton = button("button_fblout_zh.png", 125 * s, 167 * s);
    nameButton = button("txt_insertname_en_w.png", 160 * s, 136 * s);
    // The button lies almost on the name label, so one of the two has to be hidden from the start.
    if (nameButton) updateNameHint();
    okButton = button("button_settingok_zh.png", 180 * s, 22 * s);
    termsButton = button("button_tnm_zh.png", 65 * s, 22 * s);
    // Checked together before the buttons are used below and handed to the menu; one missing
    // picture fails the whole card.
    if (!languageLeft || !languageRight || !musicLeft || !musicRight || !soundLeft || !soundRight || !loginButton ||
        !logoutButton || !nameButton || !okButton || !termsButton) {
        return false;
    }
    loginButton->setVisible(!wasLoggedIn);
    logoutButton->setVisible(wasLoggedIn);
    engine::Menu* menu = engine::Menu::create({loginButton, logoutButton, okButton, languageLeft, languageRight,
                                               musicRight, musicLeft, soundRight, soundLeft, nameButton, termsButton});
    // The card lies over the main menu's buttons.
    menu->setTouchPriority(engine::Menu::overlayTouchPriority);
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    card->addChild(menu);
    profilePicture = WebSprite::create();
    profilePicture->setPosition(123 * s, 201 * s);
    // Stays hidden until showPicture, so the placeholder at the same spot is what a logged-out
    // player sees.
    profilePicture->setVisible(false);
    card->addChild(profilePicture);
    if (wasLoggedIn) showPicture(SaveStore::getSaveData(SaveKey::fbId));
    // The okButton of an earlier card is gone after a rebuild, so the delegate has to be pointed
    // at the new one.
    setClickDelegate(this, okButton);
    return true;
}

void SettingScene::showPicture(const std::string& fbId)
{
    const float s = designScale();
    // The id is part of the file name, so the pictures of two accounts do not share a file.
    profilePicture->initWithUrl(BackendRequest::currentPictureUrl(fbId), "fbPicture_" + fbId + ".png");
    profilePicture->setImageSize({40 * s, 40 * s});
    profilePicture->setVisible(true);
}

void SettingScene::onBtnClick(engine::Ref* sender)
{
    // Once OK is pressed the card is still there for 0.15 seconds; presses in that time are
    // ignored, so no switch changes after the flush.
    if (closing || engine::Director::getInstance()->isInTransition()) return;
    if (sender == okButton) {
        closing = true;
        stopAllActions();
        const engine::Size window = engine::Director::getInstance()->getWindowSize();
        // The card may still be sliding in, and two moves at once would fight over its position.
        card->stopAllActions();
        card->runAction(engine::Sequence::create({engine::MoveTo::create(0.15f, {window.width / 2, window.height}),
                                                  engine::CallFunc::create(this, engine::selector(&SettingScene::close))}));
        // The switches below write to the store without flushing; this is where they are flushed.
        SaveStore::flushSaveData();
    } else if (sender == languageLeft || sender == languageRight) {
        // There are two values, so both arrows do the same: "0" becomes "1" and anything else "0".
        SaveStore::setSaveData(SaveKey::settingLang, toggled(SaveStore::getSaveData(SaveKey::settingLang)));
        updateLang();
    } else if (sender == musicLeft || sender == musicRight) {
        SaveStore::setSaveData(SaveKey::settingMusic, toggled(SaveStore::getSaveData(SaveKey::settingMusic)));
        updateMusic();
    } else if (sender == soundLeft || sender == soundRight) {
        SaveStore::setSaveData(SaveKey::settingSound, toggled(SaveStore::getSaveData(SaveKey::settingSound)));
        updateSound();
    } else if (sender == loginButton) {
        FacebookApi::login(true, this, engine::selector(&SettingScene::onFBLogin));
    } else if (sender == logoutButton) {
        FacebookApi::logout();
        // Null stands for nobody logged in and puts the card back to the typed name.
        updateFBProfile(nullptr);
    } else if (sender == nameButton) {
        changeName();
    } else if (sender == termsButton) {
        NativeBridge::showWebView("file:///android_asset/tc.htm", engine::Rect(), LocalizedString("YES"), nullptr);
    }
}

// Called at the end of the card's slide-out, so the layer goes after the card has left the window.
void SettingScene::close()
{
    removeFromParent(true);
}

void SettingScene::updateLang()
{
    const std::string language = SaveStore::getSaveData(SaveKey::settingLang);
    // The card's pictures and texts are in the language they were made in.
    if (language != cardLanguage) {
        // The cached texts must go first, or buildCard would fill the new card with the old
        // language. The new labels start out as "On", so music and sound are then written again
        // from the store.
        clearLocalizedStrings();
        buildCard();
        updateMusic();
        updateSound();
    }
    languageLabel->setString(isEnglishInEffect() ? "English" : LocalizedString("LANG_TC"));
    // Between its two arrows: a language name wider than the room about its centre is drawn smaller.
    const float x = languageLabel->getPosition().x;
    const float leftEdge =
        languageLeft->getPosition().x + languageLeft->getContentSize().width * languageLeft->getScaleX() / 2;
    const float rightEdge = languageRight->getPosition().x -
                            languageRight->getContentSize().width * languageRight->getScaleX() / 2;
    // Twice the smaller side, as the label is centred on x, less a small margin. At design scale 1
    // with arrows 10 wide, drawn double, the edges are 139 and 185 around 163, so the gap is 2 *
    // 22 - 2 = 42, and a name 60 wide is drawn at 0.7.
    const float gap = 2 * std::min(x - leftEdge, rightEdge - x) - 2 * designScale();
    const float width = languageLabel->getContentSize().width;
    // The test for a positive gap keeps the scale from becoming zero or negative when the arrows
    // leave no room.
    languageLabel->setScale(width > gap && gap > 0 ? gap / width : 1);
}

void SettingScene::updateMusic()
{
    const bool isOff = SaveStore::getSaveData(SaveKey::settingMusic) == "0";
    musicLabel->setString(isOff ? "OFF" : "ON");
    // Off means volume 0; the music itself is not stopped here.
    engine::AudioEngine::getInstance()->setMusicVolume(isOff ? 0 : 1);
}

void SettingScene::updateSound()
{
    const bool isOff = SaveStore::getSaveData(SaveKey::settingSound) == "0";
    soundLabel->setString(isOff ? "OFF" : "ON");
    engine::AudioEngine::getInstance()->setEffectsVolume(isOff ? 0 : 1);
}

// Opens the alert and returns at once; the answer comes to alertViewClickedButtonAtIndex. The
// confirming button is made with the alert and has index 0, cancel is added after it.
void SettingScene::changeName()
{
    NativeBridge::createAlert(LocalizedString("Input_Your_Name"), "", LocalizedString("YES"), nameLabel->getString());
    NativeBridge::addAlertButton(LocalizedString("CANCEL"));
    NativeBridge::showAlert(this);
}

void SettingScene::alertViewClickedButtonAtIndex(int index, const std::string& text)
{
    // Cleaned before the test, so a name made of nothing but control characters or broken bytes
    // counts as empty and the old name stays.
    const std::string name = cleanName(text);
    if (index != 0 || name.empty()) return;
    // Stored under both keys because init shows fbName when logged in and userName when not.
    SaveStore::setSaveData(SaveKey::userName, name);
    SaveStore::setSaveData(SaveKey::fbName, name);
    SaveStore::flushSaveData();
    scheduleOnce(engine::selector(&SettingScene::updateName), profileDelay);
}

void SettingScene::updateNameHint()
{
    // The typed name, or else the hint to tap for one: never both at one spot.
    const std::string shown = nameLabel ? nameLabel->getString() : "";
    // The NO_LOGIN text counts as no name, so the label hides and the hint picture takes its
    // place.
    const bool hasName = !shown.empty() && shown != LocalizedString("NO_LOGIN");
    if (nameLabel) nameLabel->setVisible(hasName);
    if (!nameButton) return;
    // The pictures are made transparent and the button itself stays visible, so a tap on the name
    // still opens the alert.
    for (engine::Node* image : {nameButton->getNormalImage(), nameButton->getSelectedImage()})
        if (auto* sprite = dynamic_cast<engine::Sprite*>(image)) sprite->setOpacity(hasName ? 0 : 255);
}

void SettingScene::updateName(float)
{
    // Read back from the store, where the alert's handler put it, since the timer carries no text.
    nameLabel->setString(SaveStore::getSaveData(SaveKey::userName));
    updateNameHint();
}

void SettingScene::onFBLogin(engine::Ref* result)
{
    auto* profile = dynamic_cast<engine::Dictionary*>(result);
    if (!profile) {
        // Without a profile in the answer it is asked for separately, and that reply goes to
        // updateFBProfile without the delay.
        FacebookApi::requestMe(this, engine::selector(&SettingScene::updateFBProfile));
        return;
    }
    const std::string name = profile->valueForKey("name")->getText();
    const std::string id = profile->valueForKey("id")->getText();
    // The player's name stays out of the log.
    engine::log("%s", id.c_str());
    // A new dictionary with the two values needed waits out the delay, so nothing depends on how
    // long the caller keeps its result.
    engine::Dictionary* copy = engine::Dictionary::create();
    copy->setObject(engine::String::create(name), "name");
    copy->setObject(engine::String::create(id), "id");
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(profileDelay),
         engine::CallFunc::create(this, engine::selector(&SettingScene::showProfileLater), copy)}));
}

// Fits the callback form that passes a node and a value; the node is not needed.
void SettingScene::showProfileLater(engine::Node*, engine::Ref* profile) { updateFBProfile(profile); }

// Puts the card into one of two states: a dictionary shows and saves that profile, while null or
// another type shows the logged-out card.
void SettingScene::updateFBProfile(engine::Ref* profile)
{
    auto* shown = dynamic_cast<engine::Dictionary*>(profile);
    if (shown) {
        const std::string name = shown->valueForKey("name")->getText();
        nameLabel->setString(name);
        updateNameHint();
        // Saved so that init and a rebuilt card can show the name and picture without asking
        // Facebook again.
        SaveStore::setSaveData(SaveKey::fbName, name);
        SaveStore::setSaveData(SaveKey::fbId, shown->valueForKey("id")->getText());
        SaveStore::flushSaveData();
        showPicture(shown->valueForKey("id")->getText());
        loginButton->setVisible(false);
        logoutButton->setVisible(true);
        return;
    }
    // A login writes fbName and leaves userName alone, so the name typed earlier comes back after
    // a logout.
    const std::string typed = SaveStore::getSaveData(SaveKey::userName);
    nameLabel->setString(typed.empty() ? LocalizedString("NO_LOGIN") : typed);
    updateNameHint();
    profilePicture->setVisible(false);
    loginButton->setVisible(true);
    logoutButton->setVisible(false);
}
