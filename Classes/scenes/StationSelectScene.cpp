// StationSelectScene: construction, the buttons and the route list.
#include "scenes/StationSelectScene.h"

#include <string>

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/FadeOut.h"
#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "base/Array.h"
#include "base/Create.h"
#include "data/DataManager.h"
#include "data/StationData.h"
#include "data/Utils.h"
#include "menu/Menu.h"
#include "network/AnalyticsEvents.h"
#include "resources/SpriteFrameCache.h"
#include "scene/ColorLayer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scenes/LineSelectScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/NextScreenPictures.h"
#include "scenes/ScreenExits.h"
#include "text/Label.h"
#include "ui/DesignScale.h"
#include "ui/ListItem.h"
#include "ui/SpriteButton.h"
#include "widgets/ListView.h"
#include "widgets/ListViewCell.h"

namespace {

// Marks the confirm button's pulse, so that a new choice of route can stop it by tag.
constexpr int pulseTag = 1;
// Layers from the back: backdrop -2, map -1, bubble and lock notice 0, then the bar, list and
// buttons at this one.
constexpr int frontZ = 10;
const engine::Color4B backdrop{181, 222, 236, 255};


// One round takes 1.8 s: 0.8 s of swinging between 1.1 and 0.9 that ends at normal size, then a
// second's rest.
engine::RepeatForever* pulse()
{
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.2f, 0.9f), engine::ScaleTo::create(0.2f, 1.1f),
         engine::ScaleTo::create(0.2f, 0.9f), engine::ScaleTo::create(0.1f, 1.0f), engine::DelayTime::create(1)}));
}

}  // namespace

engine::Scene* StationSelectScene::scene()
{
    engine::Scene* scene = engine::Scene::create();
    StationSelectScene* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

StationSelectScene* StationSelectScene::create() { return engine::createObject<StationSelectScene>(); }

bool StationSelectScene::isRouteLocked(const StationData* route, int emblemTotal)
{
    return route->lineId != 1 && emblemTotal < route->unlockPoint;
}

// Builds the screen and fails if one of the checked pictures or buttons is missing. The order
// matters in places: updateCoin needs the label, the list needs the routes, and mapStart needs the
// map in its place.
bool StationSelectScene::init()
{
    if (!BaseLayer::init()) return false;
    AnalyticsEvents::enterLineSelect();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("common.plist");
    atlases.add("p4.plist");
    atlases.add("map.plist");

    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    const float W = window.width;
    const float H = window.height;
    const float s = designScale();

    addChild(engine::ColorLayer::create(backdrop, W, H), -2);
    map = engine::Sprite::createWithSpriteFrameName("map_line_large-04.png");
    engine::Sprite* topBar = engine::Sprite::create("android_img_upper.png");
    engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("txt_linetitle.png");
    engine::Sprite* emblemIcon = engine::Sprite::createWithSpriteFrameName("icon_gold.png");
    listPanel = engine::Sprite::createWithSpriteFrameName("box_route.png");
    if (!map || !topBar || !title || !emblemIcon || !listPanel) return false;
    map->setPosition(W / 2 + 50 * s, H / 2 - 50 * s);
    map->setScale(smallScale);
    addChild(map, -1);
    Utils::setPositionNative(topBar, {0, 0});
    // One design unit higher than the native placing puts it. The bar's height then centres the
    // title, the icon and the total.
    topBar->setPosition(topBar->getPosition().x, topBar->getPosition().y + s);
    Utils::spanWindowWidth(topBar);
    addChild(topBar, frontZ);
    const float bar = topBar->getContentSize().height;
    title->setPosition(W / 2, H - bar / 2);
    addChild(title, frontZ);
    emblemIcon->setPosition(W - 30 * s, H - bar / 2);
    addChild(emblemIcon, frontZ);
    // The text is a placeholder; updateCoin replaces it a few lines on.
    emblemLabel = engine::Label::create("9999", "KABELU.TTF", 18 * s, {65 * s, 20 * s}, engine::TextAlignment::right);
    emblemLabel->setPosition(W - 78 * s, H - bar / 2);
    addChild(emblemLabel, frontZ);
    updateCoin();
    addChild(listPanel, frontZ);
    Utils::setPositionNative(listPanel, {5 * s, 15 * s});

    const engine::Selector click = engine::selector(&StationSelectScene::onBtnClick);
    backButton = SpriteButton::create("button_back_zh.png", this, click);
    confirmButton = SpriteButton::create("button_confirm_zh.png", this, click);
    // The arrows get a grey picture as well, for the ends of the list, where setEnabled turns them
    // off.
    upButton = SpriteButton::create(engine::Sprite::createWithSpriteFrameName("button_up.png"), nullptr,
                                    engine::Sprite::createWithSpriteFrameName("button_upgrey.png"), this, click);
    downButton = SpriteButton::create(engine::Sprite::createWithSpriteFrameName("button_down.png"), nullptr,
                                      engine::Sprite::createWithSpriteFrameName("button_downgrey.png"), this, click);
    if (!backButton || !confirmButton || !upButton || !downButton) return false;
    backButton->setPosition(60 * s, 40 * s);
    confirmButton->setPosition(W - 80 * s, 40 * s);
    // Hidden until didClickCellAtRow picks a route that is open.
    confirmButton->setVisible(false);
    upButton->setPosition(40 * s, 105 * s);
    downButton->setPosition(90 * s, 105 * s);
    engine::Menu* menu = engine::Menu::create({confirmButton, backButton, upButton, downButton});
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    addChild(menu, frontZ);

    // Fetched before the list gets this layer as its delegate, because numberOfCells and
    // cellForRow use routes without a null check.
    routes = DataManager::getInstance()->getStationList();
    listView = engine::ListView::create({114 * s, 145 * s}, this);
    listView->setDirection(engine::ScrollDirection::vertical);
    listView->setAnchorPoint({0, 0});
    listView->setPosition(7 * s, 126 * s);
    addChild(listView, frontZ);

    mapStart = map->getPosition();
    setTouchEnabled(true);
    setClickDelegate(this, backButton);
    engine::AudioEngine::getInstance()->playMusic("line_station_bgm.mp3", true);
    NextScreenPictures::preloadAfter("StationSelectScene");
    return true;
}

void StationSelectScene::updateCoin()
{
    emblemLabel->setString(std::to_string(DataManager::getInstance()->getCoin()));
}

// Serves the four menu buttons and the row titles alike; presses during a screen transition are
// dropped.
void StationSelectScene::onBtnClick(engine::Ref* sender)
{
    engine::Director* director = engine::Director::getInstance();
    if (director->isInTransition()) return;
    if (sender == backButton) {
        ScreenExits::leave(&atlases, MainMenuScene::create, ScreenExits::Slide::back);
    } else if (sender == confirmButton) {
        if (!selectedRoute) return;
        // Copied to a local so that the function handed to leave holds the route and not this
        // layer.
        StationData* route = selectedRoute;
        ScreenExits::leave(&atlases, [route] { return LineSelectScene::scene(route); }, ScreenExits::Slide::forward);
    } else if (sender == upButton) {
        changePange(true);
    } else if (sender == downButton) {
        changePange(false);
    } else if (auto* row = dynamic_cast<ListItem*>(sender)) {
        // A title chosen by key carries its route, not its row number, so the index is looked up
        // and the choice then goes the same way as a tap. A route that is not in the list is
        // ignored.
        const std::size_t index = routes->indexOfObject(row->getData());
        if (index != engine::Array::npos) didClickCellAtRow(listView, static_cast<int>(index));
    }
}

// Aims the list one row on and sets the arrows for that row. With 8 routes and 5 visible rows the
// last possible first row is 3: down from 3 aims at 4, is brought back to 3, and the down arrow
// goes off. For a target in range firstRow is not written here; didScrollToRow does that when the
// list reports its row.
void StationSelectScene::changePange(bool up)
{
    const int count = static_cast<int>(routes->count());
    int target = up ? firstRow - 1 : firstRow + 1;
    if (target < 0) target = firstRow = 0;
    // Compared unsigned, as fewer rows than the list shows must never page.
    if (static_cast<unsigned>(target) > static_cast<unsigned>(count - visibleRows)) {
        target = firstRow = count - visibleRows;
    }
    upButton->setEnabled(target != 0);
    downButton->setEnabled(target != count - visibleRows);
    listView->scrollToRow(target, true);
}

int StationSelectScene::numberOfCells(engine::ListView*) { return static_cast<int>(routes->count()); }

// Builds a new cell for the row: a title, and for a locked route also a lock, an emblem and the
// price. The height is a fifth of the list's, 29 design units of 145.
engine::ListViewCell* StationSelectScene::cellForRow(engine::ListView* view, int row)
{
    const float s = designScale();
    const engine::Size size = view->getViewSize();
    engine::ListViewCell* cell = engine::ListViewCell::create({size.width, size.height / visibleRows});
    cell->setOpacity(0);
    cell->setSelectionColor({181, 222, 236, 255});
    auto* route = routes->objectAtIndex<StationData>(row);
    const float cellW = cell->getContentSize().width;
    const float cellH = cell->getContentSize().height;
    engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("txt_route_" + route->lineShortName + ".png");
    if (title) {
        // The title is a button for the keyboard's focus only: the list
        // itself takes the row's taps and drags.
        ListItem* row = ListItem::create(title, nullptr, nullptr);
        // onBtnClick reads this back to find the row.
        row->setData(route);
        row->setTarget(this, engine::selector(&StationSelectScene::onBtnClick));
        row->setPosition(cellW / 2 - 10 * s, cellH / 2);
        engine::Menu* keysOnly = engine::Menu::create({row});
        keysOnly->setPosition(0, 0);
        keysOnly->setTouchEnabled(false);
        cell->addChild(keysOnly);
    }
    // Worked out again with each cell and stored in the route, where didClickCellAtRow reads it.
    // It has to be set before the early return, which leaves an open route's row with its title
    // alone.
    route->locked = isRouteLocked(route, DataManager::getInstance()->getCoin());
    if (!route->locked) return cell;
    if (title) title->setOpacity(150);
    engine::Sprite* lock = engine::Sprite::createWithSpriteFrameName("icon_smalllock.png");
    engine::Sprite* emblem = engine::Sprite::createWithSpriteFrameName("icon_gold_small.png");
    if (lock) {
        lock->setPosition(cellW / 2 - 41 * s, cellH / 2);
        cell->addChild(lock);
    }
    if (emblem) {
        emblem->setPosition(cellW / 2 + 28 * s, cellH / 2);
        cell->addChild(emblem);
    }
    engine::Label* price = engine::Label::create("x" + std::to_string(route->unlockPoint), "Arial", 10 * s);
    price->setColor({0, 0, 0});
    price->setPosition(cellW / 2 + 43 * s, cellH / 2);
    cell->addChild(price);
    return cell;
}

// Takes over the row the list reports, from which changePange then counts. A negative row is taken
// as 0; with 8 routes the down arrow goes off at row 3, as 3 + 5 is the count.
void StationSelectScene::didScrollToRow(engine::ListView*, int row)
{
    firstRow = row < 0 ? 0 : row;
    upButton->setEnabled(firstRow != 0);
    downButton->setEnabled(static_cast<int>(routes->count()) != firstRow + visibleRows);
}

// Makes the row's route the selected one. The bubble and its new text have to exist before
// locateStation, which uses the bubble unchecked and starts the fade-in on both.
void StationSelectScene::didClickCellAtRow(engine::ListView*, int row)
{
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    const float s = designScale();
    selectedRoute = routes->objectAtIndex<StationData>(row);
    if (!bubble) {
        bubble = engine::Sprite::createWithSpriteFrameName("icon_bubble.png");
        if (!bubble) return;
        addChild(bubble, 0);
    }
    // The text picture belongs to one route, so the old one goes first; if the new frame is
    // missing, the bubble is shown without text.
    if (bubbleText) bubbleText->removeFromParent();
    bubbleText = engine::Sprite::createWithSpriteFrameName("txt_bubbleroute_" + selectedRoute->lineShortName + ".png");
    if (bubbleText) {
        bubbleText->setPosition(40 * s, 35 * s);
        bubble->addChild(bubbleText);
    }
    locateStation(selectedRoute);
    bubble->setOpacity(0);
    if (bubbleText) bubbleText->setOpacity(0);
    confirmButton->setVisible(!selectedRoute->locked);
    // Stopped in both cases: a locked route needs no pulse, and a second open one would otherwise
    // set two pulses on the button at once.
    confirmButton->stopActionByTag(pulseTag);
    if (selectedRoute->locked) {
        engine::Sprite* popup = engine::Sprite::createWithSpriteFrameName("box_popup_zh.png");
        if (popup) {
            popup->setAnchorPoint({0.5f, 0.5f});
            popup->setPosition(window.width * 4 / 7, window.height / 2);
            addChild(popup, 0);
            // The notice stands for 0.5 s, fades for 1 s and is then handed to removeSprite, so it
            // is gone 1.5 s after the tap.
            popup->runAction(engine::Sequence::create(
                {engine::DelayTime::create(0.5f), engine::FadeOut::create(1),
                 engine::CallFunc::create(this, engine::selector(&StationSelectScene::removeSprite))}));
        }
    } else {
        confirmButton->runAction(pulse())->setTag(pulseTag);
    }
    engine::AudioEngine::getInstance()->playEffect("click.mp3");
}

void StationSelectScene::removeSprite(engine::Node* node) { node->removeFromParent(true); }
