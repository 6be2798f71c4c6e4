#include "ScreenCatalog.h"

#include "shell/SceneRegistry.h"

namespace {
// Every screen's class, as a run enters it: events files name these in their
// `on` lines, so a misspelt one is an error instead of a line that never runs.
const char* const screenClassNames[] = {
    "HelloWorld",          "MainMenuScene",    "StationSelectScene", "LineSelectScene",  "StationUpgradeScene",
    "LoadGameScene",       "GameLayer",        "PauseScene",         "ResultScene",      "TotalResultScene",
    "QuizScene",           "ViewAnswerScene",  "CustomerCenterScene", "CollectionScene", "ViewItemScene",
    "NoticeScene",         "VirtualItemScene", "DoYouKnowScene",     "RankingScene",     "SettingScene",
    "TutorialScene",       "BaseScene",        "BaseLayer",
};
}  // namespace

void registerScreens()
{
    for (const char* name : screenClassNames) engine::SceneRegistry::getInstance()->addScreenName(name);
    registerGameScreens();
    registerResultScreens();
    registerMenuScreens();
    registerCentreScreens();
}
