/*
 * Lays out the whole screen up front and then lets it reveal itself. initWithStation queues an
 * entry in steps for each node that takes part, hides those nodes and starts the first. From then
 * on runAction feeds itself: it shows the node at step and runs its actions with a call back to
 * runAction at the end. The car's entries also call setStationRecord, which keeps its own counter,
 * recordIndex. A null steps, once the queue is used up or the scene is left, stops the chain.
 */
#include "scenes/TotalResultScene.h"

#include <algorithm>
#include <vector>

#include "actions/Animate.h"
#include "actions/Animation.h"
#include "actions/CallFunc.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "base/Array.h"
#include "base/Create.h"
#include "base/Format.h"
#include "base/Log.h"
#include "data/LineData.h"
#include "data/StationData.h"
#include "data/Utils.h"
#include "menu/Menu.h"
#include "network/AnalyticsEvents.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scenes/ScreenExits.h"
#include "text/Label.h"
#include "ui/BaseLayer.h"
#include "ui/DesignScale.h"
#include "ui/NumberRoll.h"
#include "ui/SpriteButton.h"

namespace {

// Frames "<stem>0001.png" up to "<stem>00<last>.png", 0.04 s each.
engine::Animation* frameAnimation(const char* stem, int last)
{
    std::vector<engine::SpriteFrame*> frames;
    for (int i = 1; i <= last; ++i) {
        const std::string name = engine::formatText("%s00%02d.png", stem, i);
        // A missing frame is logged and skipped, so the rest still play in a shorter run: 21
        // frames take 0.84 s, 20 take 0.80 s.
        if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            frames.push_back(frame);
        } else {
            engine::log("TotalResultScene: no animation frame %s", name.c_str());
        }
    }
    return engine::retained(engine::Animation::create(frames, 0.04f));
}

// A sprite of the frame, or an empty sprite where the frame is missing (the
// lookup has reported it), so the show keeps its steps.
engine::Sprite* frameSprite(const std::string& name)
{
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    return sprite ? sprite : engine::Sprite::create();
}

}  // namespace

TotalResultScene* TotalResultScene::create()
{
    return engine::createObject<TotalResultScene>();
}

bool TotalResultScene::init()
{
    return Scene::init();
}

TotalResultScene::~TotalResultScene()
{
    engine::releaseAndClear(steps);
    engine::releaseAndClear(carAnimation);
    engine::releaseAndClear(coinAnimation);
}

bool TotalResultScene::initWithStation(StationData* route)
{
    if (!route) {
        engine::log("TotalResultScene: no route to total");
        return false;
    }
    steps = engine::retained(engine::Array::create());
    station = route;
    step = 0;
    recordIndex = 0;
    totalTime = 0;
    totalEmblems = 0;
    // The totals take in all the route's stages, while the records stop at maxRecords: of seven
    // stages, seven are summed and five get a record.
    for (engine::Ref* object : *station->lines) {
        const auto* line = static_cast<const LineData*>(object);
        totalTime += line->bestTime;
        totalEmblems += line->emblems;
    }

    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // Atlases go in before any lookup by name: a frame not yet in the cache is skipped by
    // frameAnimation and turned into an empty sprite by frameSprite.
    atlases.add("p6.plist");
    atlases.add("p16.plist");
    if (!frames->isAtlasLoaded("common.plist")) frames->addSpriteFramesWithFile("common.plist");
    carAnimation = frameAnimation("car_ain", 21);
    coinAnimation = frameAnimation("coins_ani", 21);

    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    const float Ww = window.width;
    const float Wh = window.height;
    const float r = designScale();

    engine::Sprite* background = frameSprite("bg_stars.png");
    addChild(background);
    Utils::setPositionNative(background, {0, 0});
    Utils::spanWindowWidth(background);
    if (engine::Sprite* banner = engine::Sprite::create("android_img_upper.png")) {
        addChild(banner);
        Utils::setPositionNative(banner, {0, 0});
        banner->setPosition(banner->getPosition().x, banner->getPosition().y + r);
        Utils::spanWindowWidth(banner);
        engine::Sprite* title = frameSprite("txt_title_result.png");
        title->setPosition(Ww / 2, Wh - banner->getContentSize().height / 2);
        addChild(title);
    }

    // From here on the order of the addStep calls is the order of the show. A node queued without
    // an action must already stand at its final place, since runAction slides it in to there.
    engine::Sprite* routeTitle = frameSprite(engine::formatText("txt_route_%s.png", station->lineTitleName.c_str()));
    routeTitle->setPosition(Ww / 2, 240 * r);
    addChild(routeTitle);
    addStep(routeTitle);

    engine::Sprite* routeMap = frameSprite(engine::formatText("route_%s.png", station->lineShortName.c_str()));
    routeMap->setPosition(Ww / 2, 150 * r);
    addChild(routeMap);
    addStep(routeMap);

    engine::Sprite* staff = frameSprite("icon_smilestaff.png");
    staff->setPosition(70 * r, -51 * r);
    addChild(staff);
    addStep(staff, engine::MoveTo::create(0.2f, {70 * r, 50 * r}));

    // Measured from the map's left edge, so the map must be placed first. At a scale of 1, a map
    // 400 wide centred at 240 gives 240 - 200 + 29 = 69.
    carStart = {routeMap->getPosition().x - routeMap->getContentSize().width / 2 + 29 * r, 175 * r};
    car = frameSprite("car_ain0021.png");
    car->setPosition(carStart);
    addChild(car);
    // One car run per stage the route has, up to the stations its map shows.
    const int records = std::min<int>(maxRecords, static_cast<int>(station->lines->count()));
    for (int k = 0; k < records; ++k) {
        // The same car node stands in several entries. Each plays the animation, draws the record
        // and moves the car before the next entry begins, so the next run starts from the new
        // place.
        addStep(car, engine::Animate::create(carAnimation),
                engine::CallFunc::create(this, engine::selector(&TotalResultScene::setStationRecord)));
    }

    engine::Sprite* totalTimeCaption = frameSprite("icon_totaltime_zh.png");
    totalTimeCaption->setPosition(Ww / 2, 70 * r);
    addChild(totalTimeCaption);
    addStep(totalTimeCaption);

    engine::Label* totalTimeLabel =
        engine::Label::create("", "KABELU.TTF", 14 * r, {65 * r, 20 * r}, engine::TextAlignment::right);
    totalTimeLabel->setColor({255, 0, 0});
    totalTimeLabel->setPosition(Ww / 2 + 10 * r, 62 * r);
    addChild(totalTimeLabel);
    addStep(totalTimeLabel, NumberRoll::create(0.3f, static_cast<float>(totalTime), "+%.0fs"));

    engine::Sprite* coins = frameSprite("coins_ani0022.png");
    coins->setPosition(Ww - 110 * r, 50 * r);
    addChild(coins);
    addStep(coins, engine::Animate::create(coinAnimation));

    engine::Label* emblemLabel = engine::Label::create("", "KABELU.TTF", 30 * r);
    // Light on the night sky behind it, where black would hardly show.
    emblemLabel->setColor(engine::Color3B::white());
    emblemLabel->setPosition(Ww - 50 * r, 30 * r);
    addChild(emblemLabel);
    addStep(emblemLabel, NumberRoll::create(0.3f, static_cast<float>(totalEmblems), "x%.0f"));

    nextRoundButton =
        SpriteButton::create("button_nextround_zh.png", this, engine::selector(&TotalResultScene::onBtnClick));
    engine::Menu* menu = engine::Menu::create({nextRoundButton});
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    addChild(menu);
    // The keyboard's and gamepad's way to the next round.
    BaseLayer* keys = BaseLayer::create();
    keys->setFocusRoot(this);
    addChild(keys);
    if (nextRoundButton) {
        nextRoundButton->setPosition(Ww / 2, 30 * r);
        addStep(nextRoundButton);
    }

    // Has to follow the last addStep and precede runAction, which shows the first node at once.
    // Background, banner and menu are not queued and stay visible.
    for (engine::Ref* entry : *steps) {
        static_cast<engine::Array*>(entry)->objectAtIndex<engine::Node>(0)->setVisible(false);
    }
    AnalyticsEvents::enterTotalResult();
    runAction();
    return true;
}

// Index 0 holds the node, and what it runs follows in order. A null action or after is left out,
// so runAction can take everything from index 1 up as an action.
void TotalResultScene::addStep(engine::Node* node, engine::Ref* action, engine::Ref* after)
{
    engine::Array* entry = engine::Array::create();
    entry->addObject(node);
    if (action) entry->addObject(action);
    if (after) entry->addObject(after);
    steps->addObject(entry);
}

void TotalResultScene::runAction()
{
    // A call-back that still fires after onExit finds no list and ends here.
    if (!steps) return;
    // The last step calls back once more, and that extra call ends the show. Three stages make 11
    // steps, three of them car runs, so the twelfth call releases the list.
    if (step >= static_cast<int>(steps->count())) {
        engine::releaseAndClear(steps);
        return;
    }
    auto* entry = steps->objectAtIndex<engine::Array>(static_cast<std::size_t>(step));
    ++step;
    auto* node = entry->objectAtIndex<engine::Node>(0);
    std::vector<engine::IntervalAction*> actions;
    for (std::size_t i = 1; i < entry->count(); ++i) {
        actions.push_back(entry->objectAtIndex<engine::IntervalAction>(i));
    }
    const float r = designScale();
    if (actions.empty()) {
        // Lifted 20 units and moved down by the same 20, the node ends where initWithStation put
        // it; the two numbers must change together.
        node->setPosition(node->getPosition().x, node->getPosition().y + 20 * r);
        actions.push_back(engine::MoveBy::create(0.3f, {0, -20 * r}));
    } else {
        engine::log("action:%d", static_cast<int>(actions.size()));
    }
    // Goes last so that the next step waits for this one; without it the show would stop here.
    actions.push_back(engine::CallFunc::create(this, engine::selector(&TotalResultScene::runAction)));
    node->setVisible(true);
    node->runAction(engine::Sequence::create(actions));
    engine::AudioEngine::getInstance()->playEffect("result_display.mp3");
}

void TotalResultScene::setStationRecord()
{
    const int k = recordIndex;
    // recordIndex is both the number of records drawn and the index of the next stage. Calls
    // beyond the route's last stage or the fifth record do nothing.
    if (k >= maxRecords || k >= static_cast<int>(station->lines->count())) return;
    const auto* line = station->lines->objectAtIndex<LineData>(static_cast<std::size_t>(k));
    const float r = designScale();
    const engine::Vec2 P{carStart.x + 92 * r * k, carStart.y};

    engine::Sprite* clock = frameSprite("icon_clock_small.png");
    clock->setPosition(P.x - 17 * r, P.y + 30 * r);
    addChild(clock);
    engine::Label* time = engine::Label::create(engine::formatText("+%ds", line->bestTime), "KABELU.TTF", 12 * r);
    time->setColor({255, 0, 0});
    time->setPosition(P.x + 5 * r, P.y + 30 * r);
    addChild(time);
    for (int e = 0; e < line->emblems; ++e) {
        engine::Sprite* emblem = frameSprite("icon_gold_small.png");
        emblem->setPosition(P.x - 10 * r + e * emblem->getContentSize().width, P.y + 15 * r);
        addChild(emblem);
    }

    recordIndex = k + 1;
    if (recordIndex < maxRecords) {
        const int next = k + 1;
        // Records stand 92 units apart, while the car goes by 91 plus a small shift that is not
        // scaled. At a scale of 1, stop 1 lies at 91 - 2 = 89 against its record's 92, and stop 4
        // at 364 + 4 = 368, level with its record.
        const float d = next <= 3 ? -2.0f : static_cast<float>(next);
        car->setPosition(carStart.x + 91 * r * next + d, carStart.y);
    }
}

void TotalResultScene::onExit()
{
    engine::Scene::onExit();
    engine::releaseAndClear(steps);
}

void TotalResultScene::onBtnClick(engine::Ref* sender)
{
    if (sender != nextRoundButton || isLeaving) return;
    // Not reset, so a second press cannot start another exit.
    isLeaving = true;
    ScreenExits::leave(&atlases, ScreenExits::stationSelectScene, ScreenExits::Slide::forward);
}
