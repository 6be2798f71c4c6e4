// SdlRenderer: draws render queues through one SDL_Renderer. On GPU targets
// consecutive quads of the same texture and blend go out as one geometry
// call; on software targets rectangles, upright or turned, are copies, which
// SDL's software blitters do several times faster than triangles. It
// keeps the SDL_Textures it uploaded, keyed by texture id and re-uploaded when
// the texture's generation changes. The SDL_Renderer is borrowed. Each cached
// entry retains its engine texture, so an entry whose texture nobody else
// holds any more is known to be dead and is dropped after the frame.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Color.h"

namespace engine {

class RenderQueue;
class Texture;
struct DrawQuad;

class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears to `background` and draws every quad in queue order. Positions
    // are window pixels with y up on a target `targetHeight` pixels high.
    void draw(const RenderQueue& queue, Color4B background, float targetHeight);

    // The current target's pixels as a new RGBA surface (caller frees), or null.
    SDL_Surface* readPixels() const;
    static bool savePng(SDL_Surface* surface, const std::string& path);

    std::size_t getCachedTextureCount() const { return _cache.size(); }
    std::size_t getScaledCopyCount() const { return _scaledCopies.size(); }

private:
    struct CachedTexture {
        Texture* source = nullptr;       // retained
        SDL_Texture* texture = nullptr;  // owned
        unsigned generation = 0;
    };

    // Key of a scaled copy: texture id, generation, source rectangle, target size.
    using ScaledKey = std::array<std::uint64_t, 7>;
    struct ScaledCopy {
        SDL_Texture* texture = nullptr;  // owned
        std::uint64_t lastUsedFrame = 0;
    };

    SDL_Texture* textureFor(Texture* texture);
    SDL_Texture* upload(SDL_Surface* surface);
    // Software blitters blend an unscaled copy several times faster than a
    // scaled one, so pictures drawn at another size are scaled once and kept
    // while they stay on screen at that size.
    SDL_Texture* scaledCopyFor(Texture* texture, const SDL_Rect& source, int width, int height);
    void dropUnusedScaledCopies();
    void flushBatch(SDL_Texture* texture, bool isAdditive);
    // Draws a quad that is a rectangle, upright or turned, with one copy (or
    // fill), the fast way on software targets; false when it is sheared.
    bool drawRectangle(const DrawQuad& quad, SDL_Texture* texture, float targetHeight);
    void dropDeadTextures();

    SDL_Renderer* _renderer;  // borrowed
    std::unordered_map<std::uint64_t, CachedTexture> _cache;
    std::map<ScaledKey, ScaledCopy> _scaledCopies;
    std::uint64_t _frame = 0;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    bool _prefersCopies = false;
};

}  // namespace engine
