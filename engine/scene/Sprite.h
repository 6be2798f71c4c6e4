// Sprite: a node that shows a picture: a rectangle of a texture, or a sprite
// frame. It retains its texture and the frame it shows. Its content size is
// the picture's original size in window units. Colour tints the picture and
// opacity is its alpha; neither reaches the sprite's children.
#pragma once

#include <functional>
#include <string>

#include "scene/DrawQuad.h"
#include "scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture;

class Sprite : public Node {
public:
    // Maps a requested frame name to the name looked up in the sprite-frame
    // cache (the system swaps in pictures of the current language).
    using FrameNameResolver = std::function<std::string(const std::string& name)>;

    // A sprite without a picture.
    static Sprite* create();
    // A picture file through the texture cache; null when it cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    // `rect` in texture pixels, origin top left.
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Through the installed resolver, then the sprite-frame cache. A missing
    // frame raises "Invalid spriteFrameName: %s" through the assert reporter
    // and gives null.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    // An empty resolver looks names up unchanged.
    static void setFrameNameResolver(FrameNameResolver resolver);
    static std::string resolveFrameName(const std::string& name);

    bool init() override;
    bool init(const std::string& file);
    // The whole texture. Also re-initialises a sprite in place (a picture
    // that arrived later): place, scale and children stay.
    bool init(Texture* texture);
    bool init(Texture* texture, const Rect& rect);
    bool init(SpriteFrame* frame);
    ~Sprite() override;

    // Shows the frame from now on; the content size becomes its original size.
    void setDisplayFrame(SpriteFrame* frame);
    SpriteFrame* getDisplayFrame() const { return _frame; }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame && frame == _frame; }
    Texture* getTexture() const;

    void setFlipX(bool flipped) { _flipX = flipped; }
    void setFlipY(bool flipped) { _flipY = flipped; }
    bool isFlipX() const { return _flipX; }
    bool isFlipY() const { return _flipY; }
    void setBlendMode(BlendMode mode) { _blend = mode; }
    BlendMode getBlendMode() const { return _blend; }
    // Shorthand for the blend modes: additive lights the picture up.
    void setBlendAdditive(bool additive) { _blend = additive ? BlendMode::additive : BlendMode::normal; }
    bool isBlendAdditive() const { return _blend == BlendMode::additive; }

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

    Sprite* asSprite() override { return this; }
    const Sprite* asSprite() const override { return this; }

private:
    SpriteFrame* _frame = nullptr;  // retained; null when there is no picture
    bool _flipX = false;
    bool _flipY = false;
    BlendMode _blend = BlendMode::normal;
};

}  // namespace engine
