/*
 * Draws random integers, cuts texts at a delimiter and places or widens nodes against the window.
 * Nothing is kept between calls; the random source and the window size come from the engine's
 * shared instances. The layout helpers turn between a node's anchor position and its edges, so
 * content size, anchor, scale and parent must be set before they run.
 */
#include "data/Utils.h"

#include <cmath>
#include <cstdint>
#include <sstream>

#include "base/RandomSource.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

int Utils::getRandom(int lo, int hi)
{
    // Widened before subtracting, since hi - lo can exceed an int: the full int range has a span
    // of 2^32.
    const std::int64_t span = static_cast<std::int64_t>(hi) - lo + 1;
    if (span <= 0) return lo;
    const std::uint64_t r = engine::RandomSource::getInstance()->nextUint32();
    return static_cast<int>(lo + static_cast<std::int64_t>(r % static_cast<std::uint64_t>(span)));
}

std::vector<std::string>& Utils::split(const std::string& text, char delimiter, std::vector<std::string>& out)
{
    std::istringstream in(text);
    std::string piece;
    while (std::getline(in, piece, delimiter)) out.push_back(piece);
    return out;
}

std::vector<std::string> Utils::splitString(const std::string& text, char delimiter)
{
    std::vector<std::string> pieces;
    return split(text, delimiter, pieces);
}

void Utils::setPositionNative(engine::Node* node, engine::Vec2 point)
{
    if (!node) return;
    const engine::Size size = node->getContentSize();
    const engine::Vec2 anchor = node->getAnchorPoint();
    const float parentHeight = node->getParent() ? node->getParent()->getContentSize().height
                                                 : engine::Director::getInstance()->getWindowSize().height;
    // With a parent 1536 high, anchor 0.5, height 100 and point.y 20, y is 1486 - 20 = 1466, which
    // puts the top edge 20 below the parent's.
    node->setPosition(point.x + std::trunc(anchor.x * size.width),
                      std::trunc(parentHeight - anchor.y * size.height) - point.y);
}

void Utils::spanWindowWidth(engine::Node* node)
{
    if (!node) return;
    const float width = node->getContentSize().width;
    const float window = engine::Director::getInstance()->getWindowSize().width;
    if (width <= 0 || width * node->getScaleX() >= window) return;
    // Taken before the scale changes, because scaling works about the anchor. Width 1000 centred
    // at 500 has left 0; on a window of 1200 the scale becomes 1.2 and x 600.
    const float left = node->getPosition().x - node->getAnchorPoint().x * width * node->getScaleX();
    node->setScaleX(window / width);
    node->setPosition(left + node->getAnchorPoint().x * window, node->getPosition().y);
}

void Utils::tileWindowWidth(engine::Sprite* picture)
{
    engine::Node* parent = picture ? picture->getParent() : nullptr;
    if (!parent || !picture->getTexture()) return;
    const float width = picture->getContentSize().width * picture->getScaleX();
    if (width <= 0) return;
    const float window = engine::Director::getInstance()->getWindowSize().width;
    const engine::Vec2 at = picture->getPosition();
    const float left = at.x - picture->getAnchorPoint().x * width;
    auto addCopy = [&](float shift) {
        engine::Sprite* copy = engine::Sprite::createWithTexture(picture->getTexture());
        if (!copy) return;
        copy->setAnchorPoint(picture->getAnchorPoint());
        copy->setScaleX(picture->getScaleX());
        copy->setScaleY(picture->getScaleY());
        copy->setPosition(at.x + shift, at.y);
        parent->addChild(copy, picture->getZOrder());
    };
    // With width 1000, left 100 and window 2200, copies go at shifts 1000 and 2000, then one at
    // -1000.
    for (float shift = width; left + shift < window; shift += width) addCopy(shift);
    for (float shift = -width; left + shift + width > 0; shift -= width) addCopy(shift);
}
