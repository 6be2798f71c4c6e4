// SettingScene: the settings card over the main menu: language, music,
// sound, the player name (typed into the host's text alert), Facebook login
// and logout, and the terms page. The card and its buttons are children; the
// card is built again when the language changes, so its pictures follow.
// Closing clears the main menu's overlay-open flag. The layer is the alert's
// delegate while it lives (the bridge's receiver borrows it).
#pragma once

#include <string>

#include "network/AlertViewDelegate.h"
#include "ui/BaseLayer.h"

namespace engine {
class Label;
class Menu;
class Sprite;
}  // namespace engine

class SpriteButton;
class WebSprite;

class SettingScene : public BaseLayer, public AlertViewDelegate {
public:
    // The longest player name kept, in characters.
    static constexpr std::size_t maxNameLength = 32;

    static SettingScene* create();
    bool init() override;

    void onBtnClick(engine::Ref* sender) override;
    // Takes the card off the main menu.
    void close();
    void updateLang();
    void updateMusic();
    void updateSound();
    void changeName();
    void alertViewClickedButtonAtIndex(int index, const std::string& text) override;
    void updateName(float dt = 0);
    // Shows the name label or the tap-for-a-name picture, whichever applies.
    void updateNameHint();
    void onFBLogin(engine::Ref* result);
    // A profile ("name", "id") shows it; null shows the logged-out state.
    void updateFBProfile(engine::Ref* profile);

    // A typed name as it may be stored and sent: control characters (and
    // broken UTF-8) removed, at most maxNameLength characters.
    static std::string cleanName(const std::string& text);

    engine::Sprite* getCard() const { return card; }
    engine::Label* getNameLabel() const { return nameLabel; }
    engine::Label* getLanguageLabel() const { return languageLabel; }
    engine::Label* getMusicLabel() const { return musicLabel; }
    engine::Label* getSoundLabel() const { return soundLabel; }
    SpriteButton* getOkButton() const { return okButton; }
    SpriteButton* getLoginButton() const { return loginButton; }
    SpriteButton* getLogoutButton() const { return logoutButton; }
    SpriteButton* getLanguageButton() const { return languageRight; }
    SpriteButton* getMusicButton() const { return musicRight; }
    SpriteButton* getSoundButton() const { return soundRight; }
    SpriteButton* getNameButton() const { return nameButton; }
    SpriteButton* getTermsButton() const { return termsButton; }
    WebSprite* getProfilePicture() const { return profilePicture; }

private:
    // The card and everything on it, in the language in effect.
    bool buildCard();
    // The Facebook picture of `fbId`, shown.
    void showPicture(const std::string& fbId);
    // The profile after a 0.3 s delay (a call-back action's form).
    void showProfileLater(engine::Node* node, engine::Ref* profile);

    SpriteButton* okButton = nullptr;
    SpriteButton* loginButton = nullptr;
    SpriteButton* logoutButton = nullptr;
    SpriteButton* termsButton = nullptr;
    engine::Sprite* card = nullptr;  // child
    engine::Label* nameLabel = nullptr;
    engine::Label* languageLabel = nullptr;
    engine::Label* musicLabel = nullptr;
    engine::Label* soundLabel = nullptr;
    SpriteButton* languageLeft = nullptr;
    SpriteButton* languageRight = nullptr;
    SpriteButton* musicLeft = nullptr;
    SpriteButton* musicRight = nullptr;
    SpriteButton* soundLeft = nullptr;
    SpriteButton* soundRight = nullptr;
    SpriteButton* nameButton = nullptr;
    WebSprite* profilePicture = nullptr;  // child of the card
    std::string cardLanguage;  // "setting_lang" the card was built in
    bool closing = false;
};
