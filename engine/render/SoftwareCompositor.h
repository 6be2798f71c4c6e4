// SoftwareCompositor: draws render queues in software with pixman into a frame
// it owns (32-bit ARGB, premultiplied). Each quad is one affine composite of
// its texture's picture, so scaled and turned sprites need no copies made per
// frame. The frame is cut into bands of rows composited side by side on a few
// threads the compositor owns; every band runs the same quads in the same
// order, so the pixels do not depend on the number of bands. Keeps a
// premultiplied picture of every texture it drew, keyed by texture id and made
// again when the generation changes (taken over from the texture when the
// loading thread premultiplied it ahead); an entry lives as long as its texture
// (held, not retained: the texture tells the compositor when it is destroyed).
// Tinted pictures are kept while they are drawn in that colour.
#pragma once

#include <SDL.h>
#include <pixman.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/Color.h"
#include "scene/TextureHolder.h"

namespace engine {

class RenderQueue;
class Texture;
struct DrawQuad;

class SoftwareCompositor : public TextureHolder {
public:
    // `bandCount` 0 takes one band per core the process may use, up to eight. Null (and one log
    // line) when the frame cannot be made.
    static std::unique_ptr<SoftwareCompositor> create(int width, int height, int bandCount = 0);
    ~SoftwareCompositor();
    SoftwareCompositor(const SoftwareCompositor&) = delete;
    SoftwareCompositor& operator=(const SoftwareCompositor&) = delete;

    // Clears to `background` and draws every quad in queue order. Positions
    // are window pixels with y up.
    void draw(const RenderQueue& queue, Color4B background);

    // A new frame of that size from the next draw on, keeping the pictures and the bands' threads;
    // false (and one log line), keeping the old frame, when it cannot be made.
    bool setFrameSize(int width, int height);

    // The frame in SDL_PIXELFORMAT_ARGB8888, premultiplied: the same as
    // straight colour wherever the frame is opaque.
    SDL_Surface* getFrame() const { return _frame; }
    // The pixel at (x, y) of the frame, origin top left, in straight colour.
    Color4B getPixel(int x, int y) const;
    // The frame in straight colour as a new surface (caller frees), or null.
    SDL_Surface* copyFrame() const;

    std::size_t getBandCount() const { return _bands.size(); }
    std::size_t getCachedTextureCount() const { return _pictures.size(); }
    std::size_t getTintedCopyCount() const { return _tintedCopies.size(); }

    void onTextureDestroyed(std::uint64_t textureId) override;

private:
    struct Picture {
        Texture* source = nullptr;        // borrowed: it tells the compositor before it goes
        pixman_image_t* image = nullptr;  // owned
        unsigned generation = 0;
    };
    // Texture id, generation, source rectangle (x, y, width, height), tint as 0xRRGGBB.
    using TintKey = std::array<std::uint64_t, 4>;
    struct TintedCopy {
        pixman_image_t* image = nullptr;  // owned
        std::uint64_t lastUsedFrame = 0;
    };

    // One composite of the frame, worked out once and run by every band it reaches.
    struct Command {
        enum class Kind { copy, transformed, fill, triangles } kind = Kind::fill;
        pixman_image_t* image = nullptr;  // borrowed for the frame: a picture or a tinted copy
        SDL_Rect part{};                  // the part of `image` shown
        int offsetX = 0, offsetY = 0;     // copy: part pixel minus frame pixel
        pixman_transform_t transform{};   // transformed: frame pixel to part pixel
        double inverse[2][3]{};           // the same transform in doubles
        pixman_filter_t filter = PIXMAN_FILTER_NEAREST;
        pixman_repeat_t repeat = PIXMAN_REPEAT_NONE;
        pixman_box32_t box{};    // the frame pixels it may touch
        double outline[4][2]{};  // turned: the corners around, frame pixels (y down)
        double reach = 0;        // turned: how far past the outline the filter shows
        bool isTurned = false;
        pixman_color_t color{};  // fill and triangles
        pixman_triangle_t triangles[2]{};
        pixman_op_t op = PIXMAN_OP_OVER;
        std::uint8_t alpha = 255;
        int clip = -1;  // index into _clips; -1 when unclipped
    };
    // Rows [top, bottom) of the frame and what compositing them needs for itself.
    struct Band {
        int top = 0, bottom = 0;
        pixman_image_t* target = nullptr;                 // owned; a view of the whole frame
        std::array<pixman_image_t*, 256> opacityMasks{};  // owned, made when first needed
        int clipInForce = -2;
        pixman_box32_t clipBox{};  // the clip in force as a box (clips are rectangles)
    };

    SoftwareCompositor() = default;
    pixman_image_t* pictureFor(Texture* texture);
    // The part `source` of the picture, tinted; borrowed for the frame; null when it cannot be made.
    pixman_image_t* tintedCopyFor(Texture* texture, pixman_image_t* picture, const SDL_Rect& source,
                                  Color4B tint);
    void addPicture(const DrawQuad& quad, int clip);
    void addSolid(const DrawQuad& quad, int clip);
    void runBand(Band& band);
    void runCommand(Band& band, const Command& command, const pixman_box32_t& box);
    // A turned picture, filtered, row by row inside `box` and the band's clip.
    void runTurned(const Band& band, const Command& command, const pixman_box32_t& box);
    void runWorker(std::size_t bandIndex);
    void removeUnusedCopies();

    SDL_Surface* _frame = nullptr;  // owned
    std::unordered_map<std::uint64_t, Picture> _pictures;
    std::map<TintKey, TintedCopy> _tintedCopies;
    std::uint64_t _frameNumber = 0;
    pixman_color_t _background{};
    std::vector<Command> _commands;
    std::vector<pixman_box32_t> _clips;
    std::vector<Band> _bands;

    // Bands after the first run on these threads; the caller's thread runs the first.
    std::vector<std::thread> _workers;
    std::mutex _mutex;
    std::condition_variable _frameReady;
    std::condition_variable _bandsDone;
    std::uint64_t _frameToRun = 0;  // guarded by _mutex
    std::size_t _bandsLeft = 0;     // guarded by _mutex
    bool _isStopping = false;       // guarded by _mutex
};

}  // namespace engine
