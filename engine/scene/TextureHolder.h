// TextureHolder: something that keeps what it made from textures (an upload,
// a converted picture) by texture and must let it go with the texture. A
// texture tells each holder added to it just before it is destroyed, so
// holders borrow textures instead of retaining them and never keep one alive
// on their own; a holder that goes first removes itself from its textures.
// Main thread only.
#pragma once

#include <cstdint>

namespace engine {

class TextureHolder {
public:
    // The texture with this id is being destroyed: drop what was made from it.
    virtual void onTextureDestroyed(std::uint64_t textureId) = 0;

protected:
    ~TextureHolder() = default;
};

}  // namespace engine
