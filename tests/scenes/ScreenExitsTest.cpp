// Leaving a screen: its own atlases go before the next screen is made, and
// each exit of the menus leads where its button says with those atlases gone.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/Format.h"
#include "base/LogCapture.h"
#include "data/DataManager.h"
#include "data/LineData.h"
#include "data/StationData.h"
#include "game/Game.h"
#include "game/GameLayer.h"
#include "scenes/CollectionScene.h"
#include "scenes/CustomerCenterScene.h"
#include "scenes/LineSelectScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MenuSceneFixture.h"
#include "scenes/ScreenExits.h"
#include "scenes/StationSelectScene.h"
#include "scenes/StationUpgradeScene.h"
#include "scenes/TotalResultScene.h"
#include "scenes/VirtualItemScene.h"
#include "shell/ClassName.h"
#include "ui/ScreenAtlases.h"

namespace {

// The tests watch two things, which atlases the frame cache holds and which screen the director
// runs, and read them through the helpers below.
class ScreenExitsTest : public MenuSceneFixture {
protected:
    static bool isLoaded(const std::string& plist)
    {
        return engine::SpriteFrameCache::getInstance()->isAtlasLoaded(plist);
    }

    // The screen the player sees once the slide is over: the running scene,
    // or the layer it carries when it is a plain scene.
    static std::string shownScreen()
    {
        // The director takes the next scene on the next frame.
        frames(1);
        engine::Director* director = engine::Director::getInstance();
        // Capped at 120 frames, so a slide that never ends shows up as a failed comparison instead
        // of a hang.
        for (int i = 0; i < 120 && director->isInTransition(); ++i) frames(1);
        engine::Scene* scene = running();
        if (!scene) return "";
        const std::string name = engine::className(*scene);
        // A screen that is a layer sits as the first child of a plain Scene, so the child's class
        // is the name that tells such screens apart. An empty plain scene is reported as Scene.
        if (name == "Scene" && scene->getChildrenCount() > 0) return engine::className(*scene->getChildren()[0]);
        return name;
    }

    static StationData* firstRoute() { return DataManager::getInstance()->getStationById(1); }
    static LineData* firstStage() { return firstRoute()->lines->objectAtIndex<LineData>(0); }
};

TEST_F(ScreenExitsTest, LeavingUnloadsTheOldAtlasesBeforeTheNextScreenIsMade)
{
    run(engine::Scene::create());
    ScreenAtlases atlases;
    ASSERT_TRUE(atlases.add("p4.plist"));
    // Starts as true so that the check also fails if leave() never calls the maker.
    bool wasLoadedWhileMaking = true;
    engine::Scene* next = engine::Scene::create();
    // The maker looks at the cache from inside leave(), while the next screen is being asked for;
    // a look after the call could not show which came first, the unloading or the making.
    ScreenExits::leave(
        &atlases,
        [&] {
            wasLoadedWhileMaking = isLoaded("p4.plist");
            return next;
        },
        ScreenExits::Slide::forward);
    EXPECT_FALSE(wasLoadedWhileMaking);
    frames(30);
    EXPECT_EQ(running(), next);

    // No next screen: the atlases come back and the screen stays.
    engine::LogCapture capture;
    // The first leave() already unloaded p4, so finding it loaded after this call shows that it
    // was loaded again and not merely kept.
    ScreenExits::leave(&atlases, [] { return nullptr; }, ScreenExits::Slide::back);
    EXPECT_TRUE(isLoaded("p4.plist"));
    EXPECT_EQ(capture.countContaining("the next screen could not be made; this one stays"), 1u);
    frames(30);
    EXPECT_EQ(running(), next);
}

TEST_F(ScreenExitsTest, TheGameScreenGoneUnloadsItsOwnAtlasesAndKeepsTheShared)
{
    run(GameLayer::scene(firstStage(), ScreenExits::gameExits()));
    const GameLayer* game = GameLayer::sharedGame();
    ASSERT_NE(game, nullptr);
    // Built as strings while the game is alive: the train's atlas depends on the running game's
    // train id, and the game is gone when the list is used again.
    const std::vector<std::string> own = {"ui.plist", "staff0.plist",
                                          engine::formatText("train%d.plist", game->getGame()->getTrainId())};
    for (const std::string& plist : own) ASSERT_TRUE(isLoaded(plist)) << plist;

    // For a screen that loads none of them (the main menu would start from an
    // empty frame cache and hide what the game left behind).
    engine::Scene* next = engine::Scene::create();
    // No atlases are passed, so leave() is given nothing to unload and whatever goes must go with
    // the game layer.
    ScreenExits::leave(nullptr, [next] { return next; }, ScreenExits::Slide::none);
    frames(2);
    EXPECT_EQ(running(), next);
    EXPECT_EQ(GameLayer::sharedGame(), nullptr);
    for (const std::string& plist : own) EXPECT_FALSE(isLoaded(plist)) << plist;
    for (const char* plist : {"passenger0.plist", "passenger1.plist"})
        EXPECT_TRUE(isLoaded(plist)) << plist;
}

// A screen made and running, and the press of one of its buttons.
using Opened = std::pair<engine::Scene*, std::function<void()>>;

// Binds a screen to one of its button getters. The getter runs at the press, not here, and the raw
// screen pointer is valid only while its scene is alive. The scene is passed separately because a
// screen can be a layer inside a plain one.
template <class Screen>
Opened pressing(Screen* screen, engine::Scene* scene, SpriteButton* (Screen::*button)() const)
{
    return {scene, [screen, button] { screen->onBtnClick((screen->*button)()); }};
}

// For screens that are scenes themselves, where one pointer serves as both.
template <class Screen>
Opened pressing(Screen* screen, SpriteButton* (Screen::*button)() const)
{
    return pressing(screen, screen, button);
}

// StationSelectScene::scene() hands back a scene that carries the screen as its first child; the
// cast is unchecked and relies on that order.
Opened routeMap(SpriteButton* (StationSelectScene::*button)() const)
{
    engine::Scene* scene = StationSelectScene::scene();
    return pressing(static_cast<StationSelectScene*>(scene->getChildren()[0]), scene, button);
}

TEST_F(ScreenExitsTest, EachExitLeadsToItsScreenWithTheOldAtlasesUnloaded)
{
    struct Exit {
        const char* name;
        // A function rather than a ready screen, so that each screen is made only after the frame
        // cache has been emptied for its own round.
        std::function<Opened()> open;
        const char* next;
        std::vector<std::string> unloaded;  // the leaving screen's, unless the next one loads them too
    };
    // Every atlas listed must be in the cache before the press and out of it afterwards; for the
    // way back from the route map these are both p4 and map.
    const Exit exits[] = {
        {"main menu start", [] { return pressing(MainMenuScene::create(), &MainMenuScene::getStartButton); },
         "StationSelectScene", {"ui2.plist"}},
        {"main menu staff office",
         [] { return pressing(MainMenuScene::create(), &MainMenuScene::getStaffOfficeButton); },
         "CustomerCenterScene", {"ui2.plist"}},
        {"route map back", [] { return routeMap(&StationSelectScene::getBackButton); }, "MainMenuScene",
         {"p4.plist", "map.plist"}},
        {"stage list back",
         [] { return pressing(LineSelectScene::scene(firstRoute()), &LineSelectScene::getBackButton); },
         "StationSelectScene", {"p6.plist"}},
        {"stage list start",
         [] { return pressing(LineSelectScene::scene(firstRoute()), &LineSelectScene::getStartButton); },
         "StationUpgradeScene", {"p6.plist"}},
        {"upgrades back",
         [] { return pressing(StationUpgradeScene::scene(firstStage()), &StationUpgradeScene::getBackButton); },
         "LineSelectScene", {"p7.plist"}},
        {"upgrades start",
         [] { return pressing(StationUpgradeScene::scene(firstStage()), &StationUpgradeScene::getStartButton); },
         "GameLayer", {"p7.plist"}},
        {"centre back",
         [] { return pressing(CustomerCenterScene::create(), &CustomerCenterScene::getBackButton); },
         "MainMenuScene", {"p24.plist"}},
        {"centre souvenirs",
         [] { return pressing(CustomerCenterScene::create(), &CustomerCenterScene::getSouvenirButton); },
         "VirtualItemScene", {"p24.plist"}},
        {"centre passengers",
         [] { return pressing(CustomerCenterScene::create(), &CustomerCenterScene::getGuestbookButton); },
         "CollectionScene", {"p24.plist"}},
        {"passengers back", [] { return pressing(CollectionScene::create(), &CollectionScene::getBackButton); },
         "CustomerCenterScene", {"p25.plist"}},
        {"souvenirs back", [] { return pressing(VirtualItemScene::create(), &VirtualItemScene::getBackButton); },
         "CustomerCenterScene", {"p27.plist"}},
        {"route total next round",
         [] {
             TotalResultScene* total = TotalResultScene::create();
             total->initWithStation(firstRoute());
             return pressing(total, &TotalResultScene::getNextRoundButton);
         },
         "StationSelectScene", {"p6.plist", "p16.plist"}},
    };
    for (const Exit& exit : exits) {
        // Each round starts with an empty cache, so an atlas left by the previous case cannot
        // stand in for one that the screen should have loaded itself.
        engine::SpriteFrameCache::getInstance()->removeAllSpriteFrames();
        const Opened opened = exit.open();
        ASSERT_NE(opened.first, nullptr) << exit.name;
        run(opened.first);
        // Without this check the later one would also pass for an atlas that was never loaded.
        for (const std::string& plist : exit.unloaded) ASSERT_TRUE(isLoaded(plist)) << exit.name << " " << plist;
        opened.second();
        // shownScreen() runs the frames that finish the slide, so it has to come before the
        // atlases are looked at again.
        EXPECT_EQ(shownScreen(), exit.next) << exit.name;
        for (const std::string& plist : exit.unloaded) EXPECT_FALSE(isLoaded(plist)) << exit.name << " " << plist;
    }
}

}  // namespace
