/*
 * Shows the passengers as one sideways strip and opens a profile box for the one clicked. init
 * measures where the machine pictures end, and both the signs and the strip's clip are laid out
 * from that edge; setupList then fills the strip and points its items at onPassengerClick. The
 * arrows and the mouse wheel share one path: wheelScrolled presses an arrow, and onBtnClick moves
 * the strip and decides which arrows stay enabled. The strip's position is the shared state, since
 * a click on a passenger near the side moves it too.
 */
#include "scenes/CollectionScene.h"

#include <algorithm>
#include <cmath>

#include "actions/MoveBy.h"
#include "base/Array.h"
#include "base/Create.h"
#include "base/Format.h"
#include "data/DataManager.h"
#include "data/LocalizedString.h"
#include "data/PassengerData.h"
#include "menu/Menu.h"
#include "network/AnalyticsEvents.h"
#include "resources/SpriteFrameCache.h"
#include "scene/ClipNode.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scenes/CentreLayout.h"
#include "scenes/CustomerCenterScene.h"
#include "scenes/PassengerItem.h"
#include "scenes/ScreenExits.h"
#include "text/Label.h"
#include "ui/DesignScale.h"
#include "ui/ListMenu.h"
#include "ui/SpriteButton.h"

namespace {

// A zero width, as the name label passes with {}, gives centred text; a real width gives
// left-aligned text inside that box. Unless isBlack is set, the label keeps its default colour.
engine::Label* addBoxLabel(engine::Node* box, float size, engine::Size dimensions, engine::Vec2 position,
                           bool isBlack)
{
    engine::Label* label = engine::Label::create("", "Arial", size, dimensions,
                                                 dimensions.width > 0 ? engine::TextAlignment::left
                                                                      : engine::TextAlignment::center);
    if (isBlack) label->setColor({0, 0, 0});
    label->setPosition(position);
    box->addChild(label);
    return label;
}

}  // namespace

CollectionScene* CollectionScene::create()
{
    return engine::createObject<CollectionScene>();
}

// Balances the retain that init takes on the passenger list.
CollectionScene::~CollectionScene()
{
    engine::releaseAndClear(_passengers);
}

bool CollectionScene::init()
{
    if (!BaseScene::init()) return false;
    AnalyticsEvents::enterPassengersCollection();
    CentreLayout::loadCommonAtlas();
    _atlases.add("p25.plist");

    const float s = designScale();
    const engine::Size w = CentreLayout::window();
    CentreLayout::addBackground(this, "android_bg_collection.png");
    const float barHeight = CentreLayout::addTopBar(this, "txt_title_collection.png");
    engine::Sprite* front = CentreLayout::addFrame(this, "icon_machine_f.png", {48 * s, 160 * s});
    // Z 1 keeps this machine above the pictures added at 0, whatever the order they are added in.
    engine::Sprite* back = CentreLayout::addFrame(this, "icon_machine_b.png", {48 * s, 80 * s}, 1);
    // Where the machines end, to the right and at the top.
    engine::Vec2 machines{48 * s, 160 * s};
    // The start value is the front machine's own position, so a missing frame still leaves a
    // usable edge. A machine centred at 48 units and 60 wide would push the right edge to 78.
    for (engine::Sprite* machine : {front, back}) {
        if (!machine) continue;
        machines.x = std::max(machines.x, machine->getBoundingBox().getMaxX());
        machines.y = std::max(machines.y, machine->getBoundingBox().getMaxY());
    }
    addSigns(barHeight, machines);

    const engine::Selector click = engine::selector(&CollectionScene::onBtnClick);
    _backButton = SpriteButton::create("button_back_zh.png", this, click);
    _nextButton = SpriteButton::create("button_up.png", this, click);
    _previousButton = SpriteButton::create("button_down.png", this, click);
    // The lines below use all three buttons unchecked, so a missing one ends init here.
    if (!_backButton || !_nextButton || !_previousButton) return false;
    _backButton->setPosition(60 * s, 25 * s);
    _nextButton->setDisabledImage(engine::Sprite::createWithSpriteFrameName("button_upgrey.png"));
    _nextButton->setPosition(117 * s, 63 * s);
    // The arrow frames are named for up and down; the quarter turn lays them along the strip.
    _nextButton->setRotation(-90);
    _previousButton->setDisabledImage(engine::Sprite::createWithSpriteFrameName("button_downgrey.png"));
    _previousButton->setPosition(w.width - 33 * s, 63 * s);
    _previousButton->setRotation(-90);
    // The strip starts at its first passenger, so there is nothing to go back to yet.
    _previousButton->setEnabled(false);
    engine::Menu* menu = engine::Menu::create({_backButton, _nextButton, _previousButton});
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    addChild(menu);

    _strip = ListMenu::create();
    _strip->setAnchorPoint({0, 0});
    // So many columns keep all the passengers in a single row, which isOverStrip relies on. The
    // negative spacing below lets neighbours overlap by 30 units, cut to a whole number.
    _strip->setColumnCount(999);
    _strip->setSpacing(static_cast<int>(-30 * s));
    _strip->setAutoAdjust(true);
    _strip->setPosition(110 * s, 130 * s);
    // The strip slides under nothing: what passes the machines is cut off there.
    const float clipLeft = machines.x + 2 * s;
    _stripClip = engine::ClipNode::create({clipLeft, 0, w.width - clipLeft, w.height});
    _stripClip->addChild(_strip);
    addChild(_stripClip);

    // Retained because the scene keeps the pointer until its destructor. It may be null, in which
    // case setupList leaves the strip empty.
    _passengers = engine::retained(DataManager::getInstance()->getPassengerList());
    setupList();
    setClickDelegate(this, _backButton);
    return true;
}

// Spreads the signs in one row above the machines. Missing frames are skipped, and the first
// sign's size stands for all of them. Example at scale 1: a 480 x 320 window, a bar of 40,
// machines ending at (80, 200) and six signs of 70 x 90 give a band 386 wide and 74 high. Height
// allows 0.82 and width 0.87, so 0.82 is used; each sign is about 57.6 wide and their centres are
// 65.7 apart.
void CollectionScene::addSigns(float barHeight, engine::Vec2 machines)
{
    const float s = designScale();
    const engine::Size w = CentreLayout::window();
    constexpr int signCount = 6;
    for (int n = 1; n <= signCount; ++n)
        if (engine::Sprite* sign = CentreLayout::addFrame(this, engine::formatText("board_collection%d.png", n), {}))
            _signs.push_back(sign);
    // Also guards front() and the division by the count below.
    if (_signs.empty()) return;
    const engine::Size sign = _signs.front()->getContentSize();
    const float gap = 4 * s;
    const float left = machines.x + gap;
    const float right = w.width - 10 * s;
    const float top = w.height - barHeight - 2 * s;
    const float bottom = machines.y + gap;
    const auto count = static_cast<float>(_signs.size());
    // As large as the band between the bar, the machines and the window's edge allows, never larger
    // than drawn; the spare width goes between the signs.
    const float scale = std::min({1.0f, (top - bottom) / sign.height, (right - left - (count - 1) * gap) / (count * sign.width)});
    const float width = sign.width * scale;
    // A single sign has no neighbour to be spaced from; it stays at the left end.
    const float step = count > 1 ? (right - left - width) / (count - 1) : 0;
    for (std::size_t i = 0; i < _signs.size(); ++i) {
        _signs[i]->setScale(scale);
        _signs[i]->setPosition(left + width / 2 + step * static_cast<float>(i), top - sign.height * scale / 2);
    }
}

void CollectionScene::setupList()
{
    if (!_passengers) return;
    for (engine::Ref* object : *_passengers) {
        // The cast is unchecked, so the list must hold nothing but PassengerData.
        PassengerItem* item = PassengerItem::create(static_cast<PassengerData*>(object));
        if (!item) continue;
        _strip->addChild(item);
        item->setTarget(this, engine::selector(&CollectionScene::onPassengerClick));
    }
}

void CollectionScene::onPassengerClick(engine::Ref* sender)
{
    // setupList gives this selector to PassengerItems, which is what makes the cast valid.
    auto* item = static_cast<PassengerItem*>(sender);
    auto* passenger = static_cast<PassengerData*>(item->getData());
    if (!passenger) return;
    const float s = designScale();
    const bool isEnglish = isEnglishInEffect();
    // The box and its four labels are made on the first click and reused afterwards. The head is a
    // separate sprite for each passenger, so the old one is removed and its pointer cleared;
    // addFrame may return null for the new one.
    if (!_profileBox) {
        _profileBox = engine::Sprite::createWithSpriteFrameName("box_profile_zh.png");
        if (!_profileBox) return;
        addChild(_profileBox);
        _nameLabel = addBoxLabel(_profileBox, 18 * s, {}, {100 * s, 110 * s}, false);
        _descriptionLabel = addBoxLabel(_profileBox, 8 * s, {120 * s, 30 * s}, {108 * s, 72 * s}, true);
        _quoteLabel = addBoxLabel(_profileBox, 8 * s, {120 * s, 30 * s}, {108 * s, 47 * s}, true);
        _countLabel = addBoxLabel(_profileBox, 12 * s, {27 * s, 20 * s}, {152 * s, 22 * s}, true);
    } else if (_headPicture) {
        _headPicture->removeFromParent();
        _headPicture = nullptr;
    }
    _nameLabel->setString(isEnglish ? passenger->nameEn : passenger->name);
    _descriptionLabel->setString(isEnglish ? passenger->descriptionEn : passenger->description);
    _quoteLabel->setString(isEnglish ? passenger->talkEn : passenger->talk);
    _countLabel->setString(engine::formatText("%d", passenger->takeCount));
    _headPicture = CentreLayout::addFrame(_profileBox, engine::formatText("%s_head.png", passenger->shortName.c_str()),
                                          {200 * s, 41 * s});

    // Adds the item's position to the strip's to get its place in the scene. The clip node between
    // them is not counted, so moving that node or scaling the strip would put the box in the wrong
    // place.
    const engine::Vec2 place{item->getPosition().x + _strip->getPosition().x,
                             item->getPosition().y + _strip->getPosition().y};
    float shift = 0;
    // Brings the item to between 100 and 260 units: one at 40 gets a shift of 60, one at 300 gets
    // -40, and one at 180 stays put.
    if (place.x < 100 * s) shift = 100 * s - place.x;
    if (place.x > 260 * s) shift = 260 * s - place.x;
    shift = std::trunc(shift);
    // A move left from an earlier click would otherwise add itself to the new one and carry the
    // box past its place.
    _profileBox->stopAllActions();
    _profileBox->setPosition(place.x + 50 * s, place.y + 100 * s);
    _profileBox->setVisible(true);
    // Box and strip travel the same shift in the same time, so the box keeps to its passenger,
    // ending 50 units right of and 80 above the item's position.
    _profileBox->runAction(engine::MoveBy::create(0.3f, {shift, -20 * s}));
    if (shift != 0) _strip->runAction(engine::MoveBy::create(0.3f, {shift, 0}));
    // The event gets `name` whichever language is shown.
    AnalyticsEvents::passengersCollectionClicked(passenger->passengerId, passenger->name);
}

void CollectionScene::onBtnClick(engine::Ref* sender)
{
    const float s = designScale();
    if (sender == _backButton) {
        ScreenExits::leave(&_atlases, CustomerCenterScene::create, ScreenExits::Slide::back);
    } else if (sender == _nextButton || sender == _previousButton) {
        const float step = sender == _nextButton ? -60 : 60;
        // The box is a child of the scene, not of the strip, so it would stay behind when the
        // strip moves.
        if (_profileBox) _profileBox->setVisible(false);
        _strip->runAction(engine::MoveBy::create(0.3f, {step * s, 0}));
        // Read before the move has advanced: the buttons follow where the strip was.
        const float x = _strip->getPosition().x;
        const float width = _strip->getContentSize().width;
        _nextButton->setEnabled(x > -width - 300 * s);
        // From the starting 110 units, the first press of next reads 110 and leaves this arrow
        // disabled; once the strip has come to rest at 50, the second press enables it.
        _previousButton->setEnabled(x <= 50 * s);
    }
}

bool CollectionScene::isOverStrip(engine::Vec2 windowPoint) const
{
    // The strip runs off both sides of the screen: its row is what counts.
    for (engine::Node* item : _strip->getChildren()) {
        // The box is in the strip's coordinates, so its lower and upper edges are converted before
        // they are compared with the window point. A strip without items is never hit.
        const engine::Rect box = item->getBoundingBox();
        const float bottom = _strip->convertToWorldSpace({0, box.getMinY()}).y;
        const float top = _strip->convertToWorldSpace({0, box.getMaxY()}).y;
        if (windowPoint.y >= bottom && windowPoint.y <= top) return true;
    }
    return false;
}

void CollectionScene::wheelScrolled(float notches, const engine::Vec2& location)
{
    if (!isOverStrip(location)) return;
    // Fractions of a notch add up between calls: three turns of 0.4 make 1.2, which gives one step
    // and keeps 0.2. The cast cuts towards zero, so turning the other way works alike: -1.5 gives
    // -1 and keeps -0.5.
    _wheelTravel += notches;
    const int steps = static_cast<int>(_wheelTravel);
    _wheelTravel -= static_cast<float>(steps);
    // Away from the player goes back towards the first passengers. One press
    // a turn: the arrows judge the end of the strip by where it was.
    SpriteButton* arrow = steps > 0 ? _previousButton : _nextButton;
    // Whole steps have already been taken off the travel, so those beyond the first, or those
    // meeting a disabled arrow, are dropped and not saved up.
    if (steps != 0 && arrow->isEnabled()) arrow->activate();
}
