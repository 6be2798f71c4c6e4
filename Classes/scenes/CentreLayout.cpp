/*
 * Builds pieces in one pattern: make a sprite or label, place it and add it to the parent. Offsets
 * are design units multiplied by designScale(), and the bar's items are measured down from the
 * window's top. addTopBar returns the height that addEmblemTotal takes, so the bar comes first and
 * the total lands on the title's line.
 */
#include "scenes/CentreLayout.h"

#include "base/Format.h"
#include "data/DataManager.h"
#include "data/LanguageFrameName.h"
#include "data/SaveKey.h"
#include "data/Utils.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "text/Label.h"
#include "ui/DesignScale.h"
#include "ui/ScreenAtlases.h"

engine::Size CentreLayout::window()
{
    return engine::Director::getInstance()->getWindowSize();
}

void CentreLayout::loadCommonAtlas()
{
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("common.plist");
}

void CentreLayout::loadCentreAtlas(ScreenAtlases& atlases) { atlases.add("p24.plist"); }

engine::Sprite* CentreLayout::addBackground(engine::Node* parent, const std::string& file)
{
    engine::Sprite* picture = engine::Sprite::create(LanguageFrameName::resolvePicture(file));
    if (!picture) return nullptr;
    parent->addChild(picture);
    Utils::setPositionNative(picture, {0, 0});
    Utils::tileWindowWidth(picture);
    return picture;
}

float CentreLayout::addTopBar(engine::Node* parent, const std::string& titleFrame)
{
    const float s = designScale();
    const engine::Size w = window();
    engine::Sprite* bar = engine::Sprite::create("android_img_upper.png");
    if (bar) {
        parent->addChild(bar);
        Utils::setPositionNative(bar, {0, 0});
        Utils::spanWindowWidth(bar);
    }
    // Without the bar picture the height is 0 and the title is placed at the window's top edge.
    const float barHeight = bar ? bar->getContentSize().height : 0;
    // The lift comes after the bar has been placed and does not enter barHeight, so the title is
    // measured from the unlifted bar.
    if (bar) bar->setPosition(bar->getPosition().x, bar->getPosition().y + s);
    addFrame(parent, titleFrame, {w.width / 2, w.height - barHeight / 2});
    return barHeight;
}

engine::Label* CentreLayout::addEmblemTotal(engine::Node* parent, float barHeight)
{
    const float s = designScale();
    const engine::Size w = window();
    addFrame(parent, "icon_gold.png", {w.width - 30 * s, w.height - barHeight / 2});
    // "9999" stays on screen until the caller sets the real total.
    engine::Label* label =
        engine::Label::create("9999", "KABELU.TTF", 18 * s, {65 * s, 20 * s}, engine::TextAlignment::right);
    label->setPosition(w.width - 78 * s, w.height - barHeight / 2);
    parent->addChild(label);
    return label;
}

// The frame is looked up by name, so its atlas has to be loaded first.
engine::Sprite* CentreLayout::addFrame(engine::Node* parent, const std::string& frame, engine::Vec2 position, int z)
{
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}
