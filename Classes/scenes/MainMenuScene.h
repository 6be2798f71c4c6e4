// MainMenuScene: the hub every other screen returns to: a concourse with a
// crowd walking about, the column of start, staff office, tutorial and
// settings buttons, the advertisement ticker and the daily remote settings
// request. Owns the settings loader (released with the screen, so a late
// reply never reaches a menu that is gone) and the crowd's model.
// While an overlay (settings, tutorial) is open its buttons and back key do
// nothing.
#pragma once

#include <string>

#include "network/AlertViewDelegate.h"
#include "ui/BaseScene.h"
#include "ui/ScreenAtlases.h"

namespace engine {
class Label;
class Menu;
class ScrollView;
}  // namespace engine

class Game;
class NetworkLoader;
class SpriteButton;

class MainMenuScene : public BaseScene, public AlertViewDelegate {
public:
    static MainMenuScene* create();
    bool init() override;
    ~MainMenuScene() override;


    void onBtnClick(engine::Ref* sender) override;
    // Lays the settings card over the menu.
    void callSetting();
    // The saved remote settings replace the bundle's sections.
    void updateSetting();
    // The settings loader's answer.
    void onLoaded();
    void alertViewClickedButtonAtIndex(int index, const std::string& text) override;
    // The ticker's scroll and the crowd's upkeep.
    void update(float dt) override;

    NetworkLoader* getLoader() const { return loader; }
    Game* getCrowd() const { return crowd; }
    engine::Label* getTickerLabel() const { return tickerLabel; }
    SpriteButton* getStartButton() const { return startButton; }
    SpriteButton* getStaffOfficeButton() const { return staffOfficeButton; }
    SpriteButton* getTutorialButton() const { return tutorialButton; }
    SpriteButton* getSettingButton() const { return settingButton; }
    SpriteButton* getBackButton() const { return backButton; }

private:
    // The buttons' box holding its icon, placed below `above` (the menu box
    // for the first button).
    SpriteButton* addMainButton(const char* icon, engine::Node* above);
    // The ticker texts of the current language, one after the other.
    void buildTicker();
    // The request of the day, when it is due.
    void checkRemoteSetting();

    NetworkLoader* loader = nullptr;  // owned from the request until its answer or the screen's end
    SpriteButton* startButton = nullptr;
    SpriteButton* staffOfficeButton = nullptr;
    SpriteButton* tutorialButton = nullptr;
    SpriteButton* settingButton = nullptr;
    SpriteButton* backButton = nullptr;
    engine::Menu* buttonMenu = nullptr;  // child
    engine::Label* tickerLabel = nullptr;        // the ticker window's container
    engine::ScrollView* tickerWindow = nullptr;  // child
    float tickerWidth = 0;
    std::string languageSuffix;
    Game* crowd = nullptr;  // retained; its walkers are children of this scene
    ScreenAtlases atlases;
};
