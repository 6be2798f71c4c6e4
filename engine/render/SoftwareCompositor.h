// SoftwareCompositor: draws render queues in software with pixman into a frame
// it owns (32-bit ARGB, premultiplied). Each quad is one affine composite of
// its texture's picture, so scaled and turned sprites need no copies made per
// frame. Keeps a premultiplied picture of every texture it drew, keyed by
// texture id and made again when the generation changes; each entry retains
// its texture, and one whose texture nobody else holds any more is dropped
// after the frame. Tinted pictures are kept while they are drawn in that colour.
#pragma once

#include <SDL.h>
#include <pixman.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

#include "base/Color.h"

namespace engine {

class RenderQueue;
class Texture;
struct DrawQuad;

class SoftwareCompositor {
public:
    // Null (and one log line) when the frame cannot be made.
    static std::unique_ptr<SoftwareCompositor> create(int width, int height);
    ~SoftwareCompositor();
    SoftwareCompositor(const SoftwareCompositor&) = delete;
    SoftwareCompositor& operator=(const SoftwareCompositor&) = delete;

    // Clears to `background` and draws every quad in queue order. Positions
    // are window pixels with y up.
    void draw(const RenderQueue& queue, Color4B background);

    // The frame in SDL_PIXELFORMAT_ARGB8888, premultiplied: the same as
    // straight colour wherever the frame is opaque.
    SDL_Surface* getFrame() const { return _frame; }
    // The pixel at (x, y) of the frame, origin top left, in straight colour.
    Color4B getPixel(int x, int y) const;
    // The frame in straight colour as a new surface (caller frees), or null.
    SDL_Surface* copyFrame() const;

    std::size_t getCachedTextureCount() const { return _pictures.size(); }
    std::size_t getTintedCopyCount() const { return _tintedCopies.size(); }

private:
    struct Picture {
        Texture* source = nullptr;        // retained
        pixman_image_t* image = nullptr;  // owned
        unsigned generation = 0;
    };
    // Texture id, generation, source rectangle (x, y, width, height), tint as 0xRRGGBB.
    using TintKey = std::array<std::uint64_t, 4>;
    struct TintedCopy {
        pixman_image_t* image = nullptr;  // owned
        std::uint64_t lastUsedFrame = 0;
    };

    SoftwareCompositor() = default;
    pixman_image_t* pictureFor(Texture* texture);
    // The part `source` of the picture, tinted; null when it cannot be made.
    pixman_image_t* tintedCopyFor(Texture* texture, pixman_image_t* picture, const SDL_Rect& source,
                                  Color4B tint);
    pixman_image_t* opacityMask(std::uint8_t alpha);
    void drawPicture(const DrawQuad& quad);
    void drawSolid(const DrawQuad& quad);
    void dropUnusedCopies();

    SDL_Surface* _frame = nullptr;         // owned
    pixman_image_t* _target = nullptr;     // owned; a view of _frame's pixels
    std::unordered_map<std::uint64_t, Picture> _pictures;
    std::map<TintKey, TintedCopy> _tintedCopies;
    std::array<pixman_image_t*, 256> _opacityMasks{};  // owned, made when first needed
    std::uint64_t _frameNumber = 0;
};

}  // namespace engine
