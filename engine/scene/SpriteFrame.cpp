/*
 * Retains its texture in init and gives it back in the destructor; the frame for a whole texture
 * goes through the fuller create.
 */
#include "scene/SpriteFrame.h"

#include "base/Create.h"
#include "scene/Texture.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture)
{
    if (!texture) return nullptr;
    return create(texture, {{0, 0}, texture->getPixelSize()});
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                                 Size originalSize)
{
    return createObject<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize)
{
    if (!texture) return false;
    _texture = retained(texture);
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    // One side of zero or less discards the whole given size: 50x0 with a 32x16 rect stores 32x16.
    _originalSize = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    return true;
}

SpriteFrame::~SpriteFrame()
{
    releaseAndClear(_texture);
}

}  // namespace engine
