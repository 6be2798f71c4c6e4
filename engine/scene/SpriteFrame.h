// SpriteFrame: one picture inside a texture (retained), as an atlas packer
// stores it. All measures are in texture pixels.
//  - rect: where the picture lies in the texture, origin at the texture's top
//    left, y down; width and height are the picture's own (unrotated) size.
//  - rotated: the picture is stored turned 90 degrees clockwise, so in the
//    texture it covers rect.size with width and height swapped.
//  - offset: how far the centre of the stored (trimmed) picture lies from the
//    centre of the original picture, x right, y up.
//  - original size: the picture's size before transparent edges were trimmed.
#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {

class Texture;

class SpriteFrame : public Ref {
public:
    // The whole texture as one frame.
    static SpriteFrame* create(Texture* texture);
    // An original size of zero means the rect's size (nothing trimmed).
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated = false, Vec2 offset = {},
                               Size originalSize = {});
    bool init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);
    ~SpriteFrame() override;

    Texture* getTexture() const { return _texture; }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    Vec2 getOffset() const { return _offset; }
    Size getOriginalSize() const { return _originalSize; }

private:
    Texture* _texture = nullptr;  // retained
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace engine
