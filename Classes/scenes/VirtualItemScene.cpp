/*
 * Builds the souvenir list screen and supplies its list view with rows. init parses the souvenirs
 * and saves new openings before it creates the list, so the rows draw on data already in place.
 * Scrolling reports back through didScrollToRow, which sets _firstRow, and the paging buttons step
 * from that value. A press on an open row finds its souvenir by the button's tag and adds a
 * ViewItemScene as a child; while an overlay is open, the click handlers return at once.
 */
#include "scenes/VirtualItemScene.h"

#include "base/Array.h"
#include "base/Create.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/UserDefaults.h"
#include "data/DataManager.h"
#include "data/LocalizedString.h"
#include "data/SaveKey.h"
#include "data/SaveStore.h"
#include "data/VirtualItem.h"
#include "menu/Menu.h"
#include "network/AnalyticsEvents.h"
#include "resources/SpriteFrameCache.h"
#include "scene/ColorLayer.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scenes/CentreLayout.h"
#include "scenes/CustomerCenterScene.h"
#include "scenes/DoYouKnowScene.h"
#include "scenes/ScreenExits.h"
#include "scenes/ViewItemScene.h"
#include "text/Label.h"
#include "ui/DesignScale.h"
#include "ui/SpriteButton.h"
#include "widgets/ListView.h"
#include "widgets/ListViewCell.h"

namespace {

// Sets the row height (a third of the view) as well as the last row that may stand first: with 10
// souvenirs that is row 7.
constexpr int rowsShown = 3;

}  // namespace

VirtualItemScene* VirtualItemScene::create()
{
    return engine::createObject<VirtualItemScene>();
}

// Gives back the reference that init took. An open card only borrows its record from this array.
VirtualItemScene::~VirtualItemScene()
{
    engine::releaseAndClear(_souvenirs);
}

// With a total of 20, a souvenir needing 30 is closed unless its key holds 1. The saved key is
// what keeps it open when the total later falls below the need.
bool VirtualItemScene::isOpen(const VirtualItem* item, int emblemTotal)
{
    return item->needCoin <= emblemTotal ||
           engine::UserDefaults::getInstance()->getIntegerForKey(
               SaveKey::format(SaveKey::souvenirOpen, item->itemId).c_str(), 0) == 1;
}

int VirtualItemScene::saveOpenings(engine::Array* items, int emblemTotal)
{
    if (!items) return 0;
    engine::UserDefaults* store = engine::UserDefaults::getInstance();
    int opened = 0;
    for (engine::Ref* object : *items) {
        const auto* item = static_cast<const VirtualItem*>(object);
        const std::string key = SaveKey::format(SaveKey::souvenirOpen, item->itemId);
        // Example: the total is 50, the needs are 30, 50 and 80, and the first is already saved.
        // Only the second is written and the result is 1; a second run with the same total gives 0
        // and flushes nothing.
        if (item->needCoin > emblemTotal || store->getIntegerForKey(key.c_str(), 0) == 1) continue;
        store->setIntegerForKey(key.c_str(), 1);
        ++opened;
    }
    if (opened > 0) SaveStore::flushSaveData();
    return opened;
}

bool VirtualItemScene::init()
{
    if (!BaseScene::init()) return false;
    AnalyticsEvents::enterSouvenir();
    CentreLayout::loadCommonAtlas();
    // The atlas has to be added before the sprites below look up their frames by name.
    _atlases.add("p27.plist");

    const float s = designScale();
    const engine::Size w = CentreLayout::window();
    CentreLayout::addBackground(this, "android_bg_customer_service.png");
    addChild(engine::ColorLayer::create({181, 222, 236, 200}, w.width, w.height));

    const engine::Selector click = engine::selector(&VirtualItemScene::onBtnClick);
    _backButton = SpriteButton::create("button_back_zh.png", this, click);
    _upButton = SpriteButton::create("button_up.png", this, click);
    _downButton = SpriteButton::create("button_down.png", this, click);
    // All three are required, because the paging code and didScrollToRow use the up and down
    // buttons without a check.
    if (!_backButton || !_upButton || !_downButton) return false;
    _backButton->setPosition(50 * s, 25 * s);
    _upButton->setDisabledImage(engine::Sprite::createWithSpriteFrameName("button_upgrey.png"));
    _upButton->setScale(1.5f);
    _upButton->setPosition(w.width - 30 * s, 232 * s);
    _downButton->setDisabledImage(engine::Sprite::createWithSpriteFrameName("button_downgrey.png"));
    _downButton->setScale(1.5f);
    _downButton->setPosition(w.width - 30 * s, 40 * s);
    engine::Menu* menu = engine::Menu::create({_backButton, _upButton, _downButton});
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    addChild(menu);

    const float barHeight = CentreLayout::addTopBar(this, "txt_title_virtual item.png");
    _emblemLabel = CentreLayout::addEmblemTotal(this, barHeight);
    // Needs _emblemLabel, so it has to come after the line above.
    updateCoin();
    CentreLayout::addFrame(this, "icon_smilestaff.png", {55 * s, 132 * s});
    engine::Sprite* bubble = CentreLayout::addFrame(this, "icon_stafftalk.png", {61 * s, 221 * s});
    engine::Sprite* greeting =
        CentreLayout::addFrame(this, "icon_stafftalk_welcome_zh.png", {61 * s, 226 * s});

    // Retained because the rows, the paging and the open cards read the array long after init has
    // returned.
    _souvenirs = engine::retained(DataManager::getInstance()->parseItem());
    saveOpenings(_souvenirs, DataManager::getInstance()->getCoin());
    const engine::Size listSize{280 * s, 270 * s};
    // Created only after the souvenirs and the paging buttons are set, as the list's callbacks
    // into this scene use them.
    _listView = engine::ListView::create(listSize, this);
    _listView->setPosition((w.width - listSize.width) / 2 + 20 * s, 5 * s);
    addChild(_listView);
    // The limit is the left edge of a box centred in its row, less a small gap. With s at 2, a
    // list 560 wide at x 150 and a box 500 wide, the margin is 30 and the limit 150 + 30 - 4 =
    // 176.
    fitBubbleBeside(bubble, greeting,
                    _listView->getPosition().x + (listSize.width - rowBoxWidth()) / 2 - 2 * s);

    // Passed on to the base layer, so the back key ends up in onBtnClick with the back button as
    // sender and is ignored there while a card is open.
    setClickDelegate(this, _backButton);
    return true;
}

float VirtualItemScene::rowBoxWidth()
{
    engine::SpriteFrame* box =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("box_virtural.png");
    // Dividing by the content scale factor turns the frame's size into window units: 600 at a
    // factor of 2 gives 300. Without the frame the width is 0, which puts the caller's limit near
    // the middle of the list.
    return box ? box->getOriginalSize().width / engine::Director::getInstance()->getContentScaleFactor() : 0;
}

void VirtualItemScene::fitBubbleBeside(engine::Sprite* bubble, engine::Sprite* greeting, float rowsLeft)
{
    // A window narrower than 16:9 brings the list towards the staff member:
    // the bubble and its greeting shrink about their centre rather than run
    // under the rows.
    if (!bubble) return;
    const float halfWidth = bubble->getContentSize().width / 2;
    const float room = rowsLeft - bubble->getPosition().x;
    if (halfWidth <= 0 || room >= halfWidth) return;
    // A half width of 50 with 40 of room gives a scale of 0.8. If the bubble's centre is already
    // at or past the limit, the scale is 0 and the bubble vanishes.
    const float scale = room > 0 ? room / halfWidth : 0;
    bubble->setScale(scale);
    if (!greeting) return;
    greeting->setScale(scale);
    // The greeting keeps its place inside the bubble as they shrink together.
    const engine::Vec2 centre = bubble->getPosition();
    // The offset shrinks by the same factor: a greeting 5 above the centre ends up 4 above it at a
    // scale of 0.8.
    const engine::Vec2 offset = greeting->getPosition() - centre;
    greeting->setPosition(centre + offset * scale);
}

void VirtualItemScene::updateCoin()
{
    _emblemLabel->setString(engine::formatText("%d", DataManager::getInstance()->getCoin()));
}

int VirtualItemScene::numberOfCells(engine::ListView*)
{
    return _souvenirs ? static_cast<int>(_souvenirs->count()) : 0;
}

// If the row's box cannot be made, the cell is still returned, only empty.
engine::ListViewCell* VirtualItemScene::cellForRow(engine::ListView* listView, int row)
{
    const engine::Size size = listView->getViewSize();
    engine::ListViewCell* cell = engine::ListViewCell::create({size.width, size.height / rowsShown});
    cell->setOpacity(0);
    cell->setSelectionColor({181, 222, 236, 0});
    if (engine::Node* content = getItemSprite(row)) {
        content->setPosition(cell->getContentSize().width / 2, cell->getContentSize().height / 2);
        cell->addChild(content);
    }
    return cell;
}

void VirtualItemScene::didScrollToRow(engine::ListView*, int row)
{
    // A negative row counts as the first. The stored value is where the next paging step starts.
    _firstRow = row < 0 ? 0 : row;
    _upButton->setEnabled(_firstRow != 0);
    // The down button goes grey once the last souvenir is in view: with 10 of them, when row 7
    // stands first.
    _downButton->setEnabled(numberOfCells(nullptr) != _firstRow + rowsShown);
}

// The row must be within numberOfCells, as the array is indexed without a check. Returns null when
// the box frame is missing.
engine::Node* VirtualItemScene::getItemSprite(int row)
{
    auto* item = _souvenirs->objectAtIndex<VirtualItem>(static_cast<std::size_t>(row));
    const float s = designScale();
    engine::Sprite* box = engine::Sprite::createWithSpriteFrameName("box_virtural.png");
    if (!box) return nullptr;
    engine::Label* name = engine::Label::create(isEnglishInEffect() ? item->nameEn : item->name, "Arial",
                                                12 * s, {180 * s, 27 * s}, engine::TextAlignment::left);
    name->setColor({0, 0, 0});
    name->setPosition(172 * s, 50 * s);
    box->addChild(name);
    CentreLayout::addFrame(box, item->pngSmall, {41 * s, 47 * s});

    const engine::Selector view = engine::selector(&VirtualItemScene::viewItem);
    SpriteButton* button = nullptr;
    if (!isOpen(item, DataManager::getInstance()->getCoin())) {
        button = SpriteButton::create("ui_button_unlock_zh.png", this, view);
        if (button) {
            engine::Label* needs = engine::Label::create(engine::formatText("%d", item->needCoin), "Arial", 14 * s,
                                                         {180 * s, 27 * s}, engine::TextAlignment::left);
            // The button's own ink: white would fade into its grey face.
            needs->setColor({6, 45, 83});
            needs->setPosition(165 * s, 9 * s);
            button->addChild(needs);
            // Disabled, so a closed row cannot reach viewItem, which does not itself ask whether
            // the souvenir is open.
            button->setEnabled(false);
        }
        CentreLayout::addFrame(box, "icon_lock_large.png", {14 * s, 69 * s});
        box->setColor({166, 166, 166});
    } else {
        button = SpriteButton::create("button_browsesouvenir_zh.png", this, view);
    }
    if (button) {
        button->setPosition(200 * s, 21 * s);
        // The tag is how viewItem learns which row was pressed, so it has to stay the row's index
        // in _souvenirs.
        button->setTag(row);
        engine::Menu* menu = engine::Menu::create({button});
        menu->setAnchorPoint({0, 0});
        menu->setPosition(0, 0);
        box->addChild(menu);
    }
    return box;
}

void VirtualItemScene::viewItem(engine::Ref* sender)
{
    if (hasOverlay() || !sender) return;
    // Rows scrolled out of the list cannot be hit: the scroll view clips its menus' items.
    auto* button = static_cast<engine::Node*>(sender);
    const int row = button->getTag();
    // Guards the array access below against a tag outside the list.
    if (row < 0 || row >= numberOfCells(nullptr)) return;
    auto* item = _souvenirs->objectAtIndex<VirtualItem>(static_cast<std::size_t>(row));
    engine::log("%d", item->itemId);
    ViewItemScene* card = ViewItemScene::create();
    if (!card->initWithItem(item)) return;
    addChild(card);
}

void VirtualItemScene::onBtnClick(engine::Ref* sender)
{
    // The back key comes through here too, so this one check covers it along with the three
    // buttons.
    if (hasOverlay()) return;
    if (sender == _backButton) {
        ScreenExits::leave(&_atlases, CustomerCenterScene::create, ScreenExits::Slide::back);
    } else if (sender == _upButton) {
        changePange(true);
    } else if (sender == _downButton) {
        changePange(false);
    }
}

// Sets both buttons for the row being scrolled to, without waiting for didScrollToRow to report
// it.
void VirtualItemScene::updatePagingButtons(int target)
{
    const int last = numberOfCells(nullptr) - rowsShown;
    _upButton->setEnabled(target != 0);
    _downButton->setEnabled(target != last);
}

void VirtualItemScene::changePange(bool up)
{
    const int count = numberOfCells(nullptr);
    // One press moves by a single row. With 10 souvenirs, down from row 6 gives 7, the last
    // allowed; a step to 8 is brought back to 7 below.
    int target = _firstRow + (up ? -1 : 1);
    if (target < 0) target = _firstRow = 0;
    // Compared as unsigned: with fewer than three souvenirs the last-row bound never applies.
    if (static_cast<unsigned>(target) > static_cast<unsigned>(count - rowsShown))
        target = _firstRow = count - rowsShown;
    updatePagingButtons(target);
    // An ordinary step leaves _firstRow alone; it changes when the list reports its new first row
    // to didScrollToRow.
    _listView->scrollToRow(target, true);
}
