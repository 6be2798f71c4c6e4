/*
 * Builds a stage's menu entry in one of three states: locked, open or cleared. create hands the
 * stage over as the item's data, init reads it back through getLine and returns as soon as the
 * pictures for that state are in place.
 */
#include "scenes/LineItem.h"

#include <string>

#include "data/LineData.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "text/Label.h"
#include "ui/DesignScale.h"

// Null is turned away here because init dereferences the stage without a check.
LineItem* LineItem::create(LineData* stage) { return stage ? createWithData<LineItem>(stage) : nullptr; }

LineData* LineItem::getLine() const { return static_cast<LineData*>(getData()); }

bool LineItem::init()
{
    const float s = designScale();
    LineData* stage = getLine();
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName("icon_boxline.png");
    engine::Sprite* selected = engine::Sprite::createWithSpriteFrameName(stage->lineId == 1 ? "icon_cart_ae.png" : "icon_cart.png");
    if (!normal || !selected) return false;
    // Opacity 0 hides the picture but keeps it as the normal image, so an open stage shows nothing
    // of its own until selected.
    normal->setOpacity(0);
    normal->setAnchorPoint({0.5f, 0.5f});
    normal->setScale(3.0f);
    selected->setPosition(22 * s, 24 * s);
    selected->setScale(0.9f);
    if (!initWithImages(normal, selected, nullptr)) return false;

    const engine::Size size = getContentSize();
    if (stage->locked) {
        if (engine::Sprite* lock = engine::Sprite::createWithSpriteFrameName("icon_lock_large.png")) {
            lock->setPosition(size.width / 2 - 3 * s, size.height / 2 + 3 * s);
            addChild(lock);
        }
        // A locked stage cannot be chosen, and it returns before the time and emblems are added.
        setEnabled(false);
        return true;
    }
    // No emblems means the stage is open but not cleared, so there is no time to show.
    if (stage->emblems <= 0) return true;
    if (engine::Sprite* clock = engine::Sprite::createWithSpriteFrameName("icon_clock_small.png")) {
        clock->setPosition(28 * s, 90 * s);
        addChild(clock);
    }
    engine::Label* time = engine::Label::create("+" + std::to_string(stage->bestTime) + "s", "KABELU.TTF", 12 * s);
    time->setColor({255, 0, 0});
    time->setPosition(52 * s, 90 * s);
    addChild(time);
    for (int k = 0; k < stage->emblems; ++k) {
        engine::Sprite* emblem = engine::Sprite::createWithSpriteFrameName("icon_gold_small.png");
        if (!emblem) break;
        // Emblems stand edge to edge: the third is two picture widths right of the first.
        emblem->setPosition(32 * s + k * emblem->getContentSize().width, 75 * s);
        addChild(emblem);
    }
    return true;
}
