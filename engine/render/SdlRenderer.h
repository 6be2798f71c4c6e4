// SdlRenderer: draws render queues through one accelerated SDL_Renderer:
// consecutive quads of the same texture and blend go out as one geometry
// call. It keeps the SDL_Textures it uploaded, keyed by texture id and re-uploaded when
// the texture's generation changes. The SDL_Renderer is borrowed. An upload
// lives as long as its engine texture: the renderer holds the texture without
// retaining it and drops the upload when the texture is destroyed.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Color.h"
#include "scene/TextureHolder.h"

namespace engine {

class RenderQueue;
class Texture;
struct DrawQuad;

class SdlRenderer : public TextureHolder {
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

    void onTextureDestroyed(std::uint64_t textureId) override;

private:
    struct CachedTexture {
        Texture* source = nullptr;       // borrowed: it tells the renderer before it goes
        SDL_Texture* texture = nullptr;  // owned
        unsigned generation = 0;
    };

    SDL_Texture* textureFor(Texture* texture);
    void flushBatch(SDL_Texture* texture, bool isAdditive);

    SDL_Renderer* _renderer;  // borrowed
    std::unordered_map<std::uint64_t, CachedTexture> _cache;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace engine
