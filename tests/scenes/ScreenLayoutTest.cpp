// Screens laid out at the three window shapes a desktop player meets (16:9,
// 4:3 and 64:27): backdrops and bars reach both window edges, parts that
// must not meet stay apart, and a panel holds its own buttons. Boxes are
// the nodes' content rectangles on the window.
#include "scenes/LayoutBoxes.h"
#include "scenes/MenuSceneFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "HelloWorld.h"
#include "base/Array.h"
#include "data/LanguageFrameName.h"
#include "data/LineData.h"
#include "data/StationData.h"
#include "menu/MenuItemSprite.h"
#include "resources/TextureCache.h"
#include "scene/Sprite.h"
#include "scenes/CollectionScene.h"
#include "scenes/CustomerCenterScene.h"
#include "scenes/GateKeeper.h"
#include "scenes/LineSelectScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/Popup.h"
#include "scenes/QuizScene.h"
#include "scenes/SettingScene.h"
#include "scenes/StationSelectScene.h"
#include "scenes/StationUpgradeScene.h"
#include "scenes/TutorialScene.h"
#include "scenes/ViewAnswerScene.h"
#include "scenes/VirtualItemScene.h"
#include "text/Label.h"
#include "ui/ListMenu.h"
#include "ui/SpriteButton.h"

namespace {

struct Shape {
    float width, height;
};
// Width over height is about 1.78, 1.33 and 2.37, so the second shape is the narrowest and the
// third the widest.
const Shape kShapes[] = {{1280, 720}, {1024, 768}, {2560, 1080}};

// Visibility is followed up the whole parent chain, since a node marked visible is still not drawn
// under a hidden parent.
bool isShown(const engine::Node* node)
{
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Goes depth first, a parent before its children, and appends to out without clearing it. Hidden
// branches are walked as well; isShown() drops their sprites one by one.
void collect(engine::Node* root, const std::function<bool(const engine::Sprite*)>& wanted,
             std::vector<engine::Sprite*>& out)
{
    if (auto* sprite = dynamic_cast<engine::Sprite*>(root); sprite && wanted(sprite) && isShown(sprite))
        out.push_back(sprite);
    for (engine::Node* child : root->getChildren()) collect(child, wanted, out);
}

// The shown sprites of a picture file.
std::vector<engine::Sprite*> picturesOf(engine::Node* root, const std::string& file)
{
    // Sprites are matched by texture pointer, which works because the cache hands out one texture
    // per file. The name is resolved for the language first, and a picture that gives no texture
    // leaves the list empty.
    const engine::Texture* texture =
        engine::TextureCache::getInstance()->addImage(LanguageFrameName::resolvePicture(file));
    std::vector<engine::Sprite*> out;
    if (texture)
        collect(
            root, [&](const engine::Sprite* s) { return s->getTexture() == texture; }, out);
    return out;
}

// The shown sprites of a frame, named as the screens name it.
std::vector<engine::Sprite*> framesOf(engine::Node* root, const std::string& name)
{
    // Each sprite is asked whether it displays this very frame, because the frames of an atlas
    // share one texture and the texture alone would not tell them apart. A name without a frame
    // gives an empty list.
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(engine::Sprite::resolveFrameName(name));
    std::vector<engine::Sprite*> out;
    if (frame)
        collect(
            root, [&](const engine::Sprite* s) { return s->isFrameDisplayed(frame); }, out);
    return out;
}

// How much of [0, width] the boxes leave uncovered, in pixels.
float uncoveredWidth(std::vector<engine::Rect> boxes, float width)
{
    // Sweeps from the left and adds up the holes. With a width of 1280 and boxes over 0 to 500 and
    // 600 to 1280, the second box starts 100 beyond what is reached, so the result is 100. No
    // boxes at all leave the full width.
    std::sort(boxes.begin(), boxes.end(),
              [](const auto& a, const auto& b) { return a.getMinX() < b.getMinX(); });
    float reached = 0, gaps = 0;
    for (const engine::Rect& box : boxes) {
        // Capped at width, so a box that starts beyond the right edge adds only the part of the
        // hole that lies inside the window.
        if (box.getMinX() > reached) gaps += std::min(box.getMinX(), width) - reached;
        reached = std::max(reached, box.getMaxX());
        if (reached >= width) break;
    }
    // Adds the strip between the furthest box and the right edge, which is zero once the boxes
    // reach that edge.
    return gaps + std::max(0.0f, width - reached);
}

LineData* firstStage()
{
    auto* route = DataManager::getInstance()->getStationList()->objectAtIndex<StationData>(0);
    return route->lines->objectAtIndex<LineData>(0);
}

class ScreenLayoutTest : public MenuSceneFixture {
protected:
    // Tests call this before they make a screen, so that the screen is laid out for the new shape
    // and not for the previous one.
    void useShape(const Shape& shape)
    {
        engine::Director* director = engine::Director::getInstance();
        director->setWindowSize({shape.width, shape.height});
        // Ties the scale to the height alone: 768 / 720 is about 1.07, 768 / 768 is 1 and 768 /
        // 1080 is about 0.71, whatever the width.
        director->setContentScaleFactor(768.0f / shape.height);
    }
};

TEST_F(ScreenLayoutTest, BackdropsAndBarsReachBothWindowEdges)
{
    // One row for each picture to check, so a screen with several appears more than once. Rows
    // that leave out isShownOnce allow the picture to repeat across the width.
    const struct {
        const char* screen;
        std::function<engine::Scene*()> open;
        const char* picture;
        // Drawn wide enough for every shape: a repeat would show its seam.
        bool isShownOnce = false;
    } cases[] = {
        {"title", [] { return HelloWorld::scene(); }, "bg_android.png", true},
        {"main menu", [] { return MainMenuScene::create(); }, "android_bg.png", true},
        {"route map", [] { return StationSelectScene::scene(); }, "android_img_upper.png"},
        {"line select",
         [] {
             LineSelectScene* scene = LineSelectScene::create();
             scene->initWithStation(DataManager::getInstance()->getStationById(1));
             return scene;
         },
         "android_p6_background.png", true},
        {"upgrade",
         [] {
             StationUpgradeScene* scene = StationUpgradeScene::create();
             scene->initWithStation(firstStage());
             return scene;
         },
         "android_img_upper.png"},
        {"centre", [] { return CustomerCenterScene::create(); }, "android_bg_customer_service.png", true},
        {"collection", [] { return CollectionScene::create(); }, "android_bg_collection.png", true},
        {"centre", [] { return CustomerCenterScene::create(); }, "android_img_upper.png"},
        {"centre", [] { return CustomerCenterScene::create(); }, "android_img_lower.png"},
    };
    for (const Shape& shape : kShapes) {
        useShape(shape);
        for (const auto& c : cases) {
            engine::Scene* scene = c.open();
            ASSERT_NE(scene, nullptr) << c.screen;
            // The scene is only inspected here and not run, so the test holds a reference of its
            // own until the boxes have been read.
            scene->retain();
            std::vector<engine::Rect> boxes;
            for (engine::Sprite* sprite : picturesOf(scene, c.picture)) boxes.push_back(worldBox(sprite));
            EXPECT_FALSE(boxes.empty()) << c.screen << " " << c.picture;
            if (c.isShownOnce)
                EXPECT_EQ(boxes.size(), 1u)
                    << c.screen << " " << c.picture << " repeats at " << shape.width << "x" << shape.height;
            // Less than one pixel may stay open, which leaves room for rounding in the boxes.
            EXPECT_LT(uncoveredWidth(boxes, shape.width), 1.0f)
                << c.screen << " " << c.picture << " at " << shape.width << "x" << shape.height;
            scene->release();
        }
    }
}

// The popup's warning that the money does not cover the price.
std::vector<engine::Node*> popupWarning(engine::Scene* scene)
{
    // The warning is found by its text in the current language, among the direct children of the
    // popup's box. Without such a label the list stays empty, which the overlay test treats as a
    // failure.
    std::vector<engine::Node*> labels;
    for (engine::Node* child : scene->getChildren())
        if (auto* popup = dynamic_cast<Popup*>(child))
            for (engine::Node* part : popup->getBox()->getChildren())
                if (auto* label = dynamic_cast<engine::Label*>(part);
                    label && label->getString() == LocalizedString("NOT_ENOUGH_MONEY"))
                    labels.push_back(label);
    return labels;
}

std::vector<engine::Node*> popupButtons(engine::Scene* scene)
{
    // The list is assigned rather than appended to, so with several popups the last one counts.
    std::vector<engine::Node*> buttons;
    for (engine::Node* child : scene->getChildren())
        if (auto* popup = dynamic_cast<Popup*>(child))
            buttons = {popup->getCancelButton(), popup->getConfirmButton()};
    return buttons;
}

std::vector<engine::Node*> popupBox(engine::Scene* scene)
{
    std::vector<engine::Node*> boxes;
    for (engine::Node* child : scene->getChildren())
        if (auto* popup = dynamic_cast<Popup*>(child)) boxes.push_back(popup->getBox());
    return boxes;
}

std::function<std::vector<engine::Node*>(engine::Scene*)> showing(const char* name)
{
    // The lambda keeps the pointer and not a copy of the text, so name must outlive it; the
    // callers pass string literals.
    return [name](engine::Scene* scene) {
        std::vector<engine::Node*> nodes;
        for (engine::Sprite* sprite : framesOf(scene, name)) nodes.push_back(sprite);
        return nodes;
    };
}

// The shown sprites of a picture drawn in both languages ("..._zh.png", "..._en.png").
std::function<std::vector<engine::Node*>(engine::Scene*)> showingPicture(const std::string& stem)
{
    // Here the stem is copied into the lambda, since the string made from the caller's literal is
    // gone by the time the finder runs.
    return [stem](engine::Scene* scene) {
        std::vector<engine::Node*> nodes;
        for (const char* language : {"_zh.png", "_en.png"})
            for (engine::Sprite* sprite : picturesOf(scene, stem + language)) nodes.push_back(sprite);
        return nodes;
    };
}

// The tutorial book over a scene: its two arrows, or its page.
TutorialScene* tutorialOf(engine::Scene* scene)
{
    // Takes the first tutorial among the scene's direct children; the two finders below turn a
    // null into an empty list, which the overlay test then reports.
    for (engine::Node* child : scene->getChildren())
        if (auto* tutorial = dynamic_cast<TutorialScene*>(child)) return tutorial;
    return nullptr;
}

std::vector<engine::Node*> tutorialArrows(engine::Scene* scene)
{
    TutorialScene* tutorial = tutorialOf(scene);
    if (!tutorial) return {};
    return {tutorial->getPreviousButton(), tutorial->getNextButton()};
}

std::vector<engine::Node*> tutorialPage(engine::Scene* scene)
{
    TutorialScene* tutorial = tutorialOf(scene);
    if (!tutorial) return {};
    return {tutorial->getPagePicture()};
}

std::function<std::vector<engine::Node*>(engine::Scene*)> showingAny(std::vector<const char*> names)
{
    return [names](engine::Scene* scene) {
        std::vector<engine::Node*> nodes;
        for (const char* name : names)
            for (engine::Sprite* sprite : framesOf(scene, name)) nodes.push_back(sprite);
        return nodes;
    };
}

std::vector<engine::Node*> gateKeeperHireLabels(engine::Scene* scene)
{
    // The frame alone does not say whose label it is, so only sprites whose direct parent is a
    // GateKeeper are kept.
    std::vector<engine::Node*> nodes;
    for (engine::Sprite* sprite : framesOf(scene, "txt_titlehire_zh.png"))
        if (dynamic_cast<GateKeeper*>(sprite->getParent())) nodes.push_back(sprite);
    return nodes;
}

StationUpgradeScene* openUpgrade()
{
    StationUpgradeScene* scene = StationUpgradeScene::create();
    scene->initWithStation(firstStage());
    return scene;
}

TEST_F(ScreenLayoutTest, OverlaysKeepTheirPartsApartAndInside)
{
    using Finder = std::function<std::vector<engine::Node*>(engine::Scene*)>;
    // Each row names two groups of nodes through finders, which are called on the running scene
    // once its frames have passed. Every part is compared with every other: with isInOther set, a
    // part has to lie inside each node of the second group, not just one of them.
    const struct {
        const char* screen;
        std::function<engine::Scene*()> open;
        const char* part;
        Finder parts;
        Finder others;
        bool isInOther;  // else the two stay apart
    } cases[] = {
        {"tutorial",
         [] {
             // The book becomes a direct child of the menu, because that is the only level
             // tutorialOf() searches.
             MainMenuScene* menu = MainMenuScene::create();
             menu->addChild(TutorialScene::create(), 3000);
             return menu;
         },
         "arrow", tutorialArrows, tutorialPage, false},
        {"souvenirs", [] { return VirtualItemScene::create(); }, "greeting bubble",
         showing("icon_stafftalk.png"), showing("box_virtural.png"), false},
        {"quiz answer",
         [] {
             QuizScene* quiz = QuizScene::create();
             quiz->showAnswer();
             return quiz;
         },
         "understood button", showing("button_understand_round_zh.png"), showing("box_answer.png"), true},
        {"upgrade popup without the money",
         [] {
             StationUpgradeScene* scene = StationUpgradeScene::create();
             scene->initWithStation(firstStage());
             // Pressing the capacity button opens the popup. The row needs a price above the
             // player's money, otherwise there is no warning label and the check for an empty
             // group fails.
             scene->onBtnClick(scene->getCapacityButton());
             return scene;
         },
         "warning", popupWarning, popupButtons, false},
        {"upgrade popup without the money",
         [] {
             StationUpgradeScene* scene = openUpgrade();
             scene->onBtnClick(scene->getCapacityButton());
             return scene;
         },
         "button", popupButtons, popupBox, true},
        {"upgrade popup without the money",
         [] {
             StationUpgradeScene* scene = openUpgrade();
             scene->onBtnClick(scene->getCapacityButton());
             return scene;
         },
         "warning", popupWarning, showingAny({"button_flowcard_zh.png", "icon_qormoney.png"}), false},
        {"upgrade", openUpgrade, "station upgrade card",
         showingAny({"button_flowcard_dim_zh.png", "button_cartcard_dim_zh.png"}),
         showingPicture("android_icon_basecut2"), true},
        {"upgrade", openUpgrade, "gate keeper's hire label", gateKeeperHireLabels,
         showingPicture("android_icon_basecut1"), true},
        {"upgrade", openUpgrade, "station upgrade card",
         showingAny({"button_flowcard_dim_zh.png", "button_cartcard_dim_zh.png"}),
         showingAny({"button_back_zh.png", "button_comestart_zh.png"}), false},
    };
    for (const Shape& shape : kShapes) {
        useShape(shape);
        for (const auto& c : cases) {
            run(c.open());
            frames(30);  // the overlays slide in
            const std::vector<engine::Node*> parts = c.parts(running());
            const std::vector<engine::Node*> others = c.others(running());
            // An empty group would let the loops below pass without comparing anything.
            ASSERT_FALSE(parts.empty()) << c.screen;
            ASSERT_FALSE(others.empty()) << c.screen;
            for (engine::Node* part : parts) {
                for (engine::Node* other : others) {
                    const bool holds = c.isInOther ? isInside(worldBox(part), worldBox(other))
                                                   : !overlaps(worldBox(part), worldBox(other));
                    EXPECT_TRUE(holds)
                        << c.screen << ": " << c.part << (c.isInOther ? " outside" : " overlapping") << " at "
                        << shape.width << "x" << shape.height;
                }
            }
        }
    }
}

TEST_F(ScreenLayoutTest, LineSelectBoardAndItsStationsFitTheWindow)
{
    for (const Shape& shape : kShapes) {
        useShape(shape);
        LineSelectScene* scene = LineSelectScene::create();
        ASSERT_TRUE(scene->initWithStation(DataManager::getInstance()->getStationById(1)));
        run(scene);
        const std::vector<engine::Sprite*> backdrops = picturesOf(scene, "android_p6_background.png");
        ASSERT_FALSE(backdrops.empty());
        // The board is painted across the middle 1257 of the backdrop's 1824 columns.
        const engine::Rect backdrop = worldBox(backdrops.front());
        // The board takes about 69 % of the backdrop's width, centred on it. A backdrop 1824 wide
        // with its middle at 640, for example, gives a board from 11.64 to 1268.36.
        const float boardWidth = backdrop.size.width * 1256.72f / 1824;
        const float boardLeft = backdrop.getMidX() - boardWidth / 2;
        const std::string at = std::to_string(int(shape.width)) + "x" + std::to_string(int(shape.height));
        EXPECT_GE(boardLeft, 0) << at;
        EXPECT_LE(boardLeft + boardWidth, shape.width) << at;
        // The diagram carries the stations' names; the entries their locks and the train marker.
        std::vector<engine::Node*> parts = {scene->getDiagram(), scene->getInfoBox()};
        // The entries are appended after the diagram and the info box, so they start at index 2;
        // the loop over the board's edges relies on this order.
        for (engine::Node* entry : scene->getStageMenu()->getChildren()) parts.push_back(entry);
        // The menu has to hold one entry for each stage of the route, besides the two parts in
        // front; a stage without an entry would otherwise go unnoticed.
        ASSERT_EQ(parts.size(), 2 + scene->getRoute()->lines->count()) << at;
        for (engine::Node* part : parts) {
            ASSERT_NE(part, nullptr) << at;
            const engine::Rect box = worldBox(part);
            EXPECT_GE(box.getMinX(), 0) << at;
            EXPECT_LE(box.getMaxX(), shape.width) << at;
        }
        // Entries must stay on the painted board as well as in the window. The info box at index 1
        // is held to the window only, and the diagram is compared with the board on its own below.
        for (size_t k = 2; k < parts.size(); ++k) {
            EXPECT_GE(worldBox(parts[k]).getMinX(), boardLeft) << at;
            EXPECT_LE(worldBox(parts[k]).getMaxX(), boardLeft + boardWidth) << at;
        }
        EXPECT_GE(worldBox(scene->getDiagram()).getMinX(), boardLeft) << at;
        EXPECT_LE(worldBox(scene->getDiagram()).getMaxX(), boardLeft + boardWidth) << at;
    }
}

TEST_F(ScreenLayoutTest, QuizOptionTextStaysOnItsBand)
{
    for (const Shape& shape : kShapes) {
        useShape(shape);
        QuizScene* quiz = QuizScene::create();
        run(quiz);
        int options = 0;
        for (engine::Node* child : quiz->getAnswerList()->getChildren()) {
            auto* item = dynamic_cast<engine::MenuItemSprite*>(child);
            const engine::Node* band = item ? item->getNormalImage() : nullptr;
            const engine::Node* text = nullptr;
            // Only the item's direct children are searched, and with several labels the last one
            // is taken.
            for (engine::Node* part : child->getChildren())
                if (dynamic_cast<engine::Label*>(part)) text = part;
            if (!band || !text) continue;
            ++options;
            // The text's box is taller than the band by design; across, it stays on it.
            EXPECT_GE(worldBox(text).getMinX(), worldBox(band).getMinX())
                << shape.width << "x" << shape.height;
            EXPECT_LE(worldBox(text).getMaxX(), worldBox(band).getMaxX() + 0.5f)
                << shape.width << "x" << shape.height;
        }
        // Children without a band or a label are skipped above, so without this count a list in
        // which nothing was compared would pass.
        EXPECT_EQ(options, 4);
    }
}

TEST_F(ScreenLayoutTest, SettingsLanguageNameFitsBetweenItsArrows)
{
    // The setting is stored before the loaded strings are cleared, so that strings fetched from
    // here on follow the new setting. Both happen before a screen is made.
    engine::UserDefaults::getInstance()->setStringForKey("setting_lang", "1");
    clearLocalizedStrings();
    for (const Shape& shape : kShapes) {
        useShape(shape);
        MainMenuScene* menu = MainMenuScene::create();
        // The settings are opened before the menu runs; the frames that follow let the overlay
        // come to rest before its boxes are read.
        menu->callSetting();
        run(menu);
        frames(30);
        SettingScene* settings = nullptr;
        for (engine::Node* child : running()->getChildren())
            if (auto* found = dynamic_cast<SettingScene*>(child)) settings = found;
        ASSERT_NE(settings, nullptr);
        EXPECT_FALSE(
            overlaps(worldBox(settings->getLanguageLabel()), worldBox(settings->getLanguageButton())))
            << shape.width << "x" << shape.height;
    }
}

}  // namespace
