/*
 * Shows a sprite frame as one textured quad. A file, texture or rectangle is turned step by step
 * into a frame by the init overloads, which end in setDisplayFrame(), where the frame is retained
 * and the content size set. draw() places the trimmed picture inside its original size, converts
 * pixels to window units with the content scale factor, and pairs each corner with its texture
 * coordinate before queueing the quad.
 */
#include "scene/Sprite.h"

#include <utility>

#include "base/Assert.h"
#include "base/Create.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "scene/RenderQueue.h"
#include "scene/SpriteFrame.h"
#include "scene/Texture.h"

namespace engine {

namespace {
// A function-local static is built on first use, so a resolver can be installed even while other
// globals are being initialised. The reference lets the setter replace it in place.
Sprite::FrameNameResolver& frameNameResolver()
{
    static Sprite::FrameNameResolver resolver;
    return resolver;
}
}  // namespace

Sprite* Sprite::create()
{
    return createObject<Sprite>();
}

Sprite* Sprite::create(const std::string& file)
{
    return createObject<Sprite>(file);
}

Sprite* Sprite::createWithTexture(Texture* texture)
{
    return createObject<Sprite>(texture);
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect)
{
    return createObject<Sprite>(texture, rect);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return createObject<Sprite>(frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    const std::string resolved = resolveFrameName(name);
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(resolved);
    // The message carries the resolved name, the one actually looked up, which may differ from the
    // name requested.
    ENGINE_ASSERT(frame, "Invalid spriteFrameName: %s", resolved.c_str());
    if (!frame) return nullptr;
    return createWithSpriteFrame(frame);
}

void Sprite::setFrameNameResolver(FrameNameResolver resolver)
{
    frameNameResolver() = std::move(resolver);
}

std::string Sprite::resolveFrameName(const std::string& name)
{
    const FrameNameResolver& resolver = frameNameResolver();
    return resolver ? resolver(name) : name;
}

bool Sprite::init()
{
    // Re-initialising a sprite passes through here as well, so its anchor returns to the centre.
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::init(const std::string& file)
{
    return init(TextureCache::getInstance()->addImage(file));
}

bool Sprite::init(Texture* texture)
{
    // The null test must come first, because the full-texture rectangle is read from the texture
    // itself.
    return texture && init(texture, {{0, 0}, texture->getPixelSize()});
}

bool Sprite::init(Texture* texture, const Rect& rect)
{
    SpriteFrame* frame = SpriteFrame::create(texture, rect);
    return frame && init(frame);
}

bool Sprite::init(SpriteFrame* frame)
{
    if (!frame || !init()) return false;
    setDisplayFrame(frame);
    return true;
}

Sprite::~Sprite()
{
    releaseAndClear(_frame);
}

void Sprite::setDisplayFrame(SpriteFrame* frame)
{
    if (!frame) return;
    // Retaining before releasing keeps the frame alive when it is the one already shown and this
    // sprite holds its last reference.
    frame->retain();
    releaseAndClear(_frame);
    _frame = frame;
    setContentSize(frame->getOriginalSize() / Director::getInstance()->getContentScaleFactor());
}

Texture* Sprite::getTexture() const
{
    return _frame ? _frame->getTexture() : nullptr;
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& nodeToWorld)
{
    if (!_frame) return;
    Texture* texture = _frame->getTexture();
    const float scale = Director::getInstance()->getContentScaleFactor();
    const Rect& rect = _frame->getRect();
    const Size original = _frame->getOriginalSize();
    Vec2 offset = _frame->getOffset();
    // The offset moves the trimmed picture away from the centre of the original, so a flip mirrors
    // it too. Without this, a picture with unequal trimmed margins would jump sideways when
    // flipped.
    if (_flipX) offset.x = -offset.x;
    if (_flipY) offset.y = -offset.y;

    // The trimmed picture inside the original one, in window units.
    const float x0 = ((original.width - rect.size.width) / 2 + offset.x) / scale;
    // Original 100 x 80, region 60 x 40, offset (5, -10) and scale 2 give x0 = (20 + 5) / 2 = 12.5
    // and y0 = (20 - 10) / 2 = 5; the far corner is then (42.5, 25).
    const float y0 = ((original.height - rect.size.height) / 2 + offset.y) / scale;
    const float x1 = x0 + rect.size.width / scale;
    const float y1 = y0 + rect.size.height / scale;

    DrawQuad quad;
    quad.texture = texture;
    quad.corners[0] = nodeToWorld.apply({x0, y0});
    quad.corners[1] = nodeToWorld.apply({x1, y0});
    quad.corners[2] = nodeToWorld.apply({x0, y1});
    quad.corners[3] = nodeToWorld.apply({x1, y1});

    const float wide = static_cast<float>(texture->getPixelsWide());
    const float high = static_cast<float>(texture->getPixelsHigh());
    const float left = rect.origin.x / wide;
    const float top = rect.origin.y / high;
    Vec2 bottomLeft, bottomRight, topLeft, topRight;
    // The rectangle's size is that of the upright picture, so a turned 60 x 40 picture covers 40
    // texels across and 60 down. That is why width and height trade places in this branch.
    if (_frame->isRotated()) {
        // Stored turned clockwise: the picture's left edge is the region's top.
        const float right = (rect.origin.x + rect.size.height) / wide;
        const float bottom = (rect.origin.y + rect.size.width) / high;
        bottomLeft = {left, top};
        bottomRight = {left, bottom};
        topLeft = {right, top};
        topRight = {right, bottom};
    } else {
        const float right = (rect.origin.x + rect.size.width) / wide;
        const float bottom = (rect.origin.y + rect.size.height) / high;
        // Texture rows count from the top while node y grows upwards, so the picture's bottom
        // takes the larger coordinate.
        bottomLeft = {left, bottom};
        bottomRight = {right, bottom};
        topLeft = {left, top};
        topRight = {right, top};
    }
    // The four names refer to corners of the upright picture, so the same swaps serve turned and
    // unturned frames. Both flips together make a half turn.
    if (_flipX) {
        std::swap(bottomLeft, bottomRight);
        std::swap(topLeft, topRight);
    }
    if (_flipY) {
        std::swap(bottomLeft, topLeft);
        std::swap(bottomRight, topRight);
    }
    // The order must match quad.corners: bottom left, bottom right, top left, top right.
    quad.texCoords[0] = bottomLeft;
    quad.texCoords[1] = bottomRight;
    quad.texCoords[2] = topLeft;
    quad.texCoords[3] = topRight;

    const Color3B color = getColor();
    quad.color = {color.r, color.g, color.b, getOpacity()};
    quad.blend = _blend;
    queue.add(quad);
}

}  // namespace engine
