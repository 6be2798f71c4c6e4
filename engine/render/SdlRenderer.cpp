/*
 * Draws a queue of quads in order with as few SDL geometry calls as that order allows. For each
 * visible quad, draw finds or uploads its texture, brings the clip up to date and appends its
 * corners to a shared vertex and index list. flushBatch sends and empties that list, and has to
 * run before the clip, texture or blend mode changes, because the collected quads belong to the
 * old state. Uploads are cached by texture id, and each entry goes with a holder registration on
 * its texture.
 */
#include "render/SdlRenderer.h"

#include <SDL_image.h>

#include <cmath>

#include "base/Log.h"
#include "scene/RenderQueue.h"
#include "scene/Texture.h"

namespace engine {

namespace {

SDL_BlendMode sdlBlend(bool isAdditive)
{
    // Additive is "source alpha, one" on colour and keeps the target's alpha,
    // exactly SDL's ADD mode, which every SDL renderer (software included) has.
    return isAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Turns a clip with y up into SDL's rectangle with y down, rounding outwards so that partly
// covered pixels stay inside. On a target 600 high, a clip from y 100.5 to 200.2 gets top 399 and
// bottom 500, so it is 101 high.
SDL_Rect sdlClip(const Rect& clip, float targetHeight)
{
    const float left = std::floor(clip.getMinX());
    const float right = std::ceil(clip.getMaxX());
    const float top = std::floor(targetHeight - clip.getMaxY());
    const float bottom = std::ceil(targetHeight - clip.getMinY());
    return {int(left), int(top), int(std::fmax(0.0f, right - left)), int(std::fmax(0.0f, bottom - top))};
}

// The rectangle of an unclipped quad is ignored, so two unclipped quads match whatever theirs
// hold.
bool sameClip(const DrawQuad& a, const DrawQuad& b)
{
    return a.isClipped == b.isClipped && (!a.isClipped || a.clip == b.clip);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer) {}

// Unregisters from each texture, which would otherwise call back into a renderer that is gone. The
// borrowed SDL_Renderer must still exist here, since destroying it frees its textures too.
SdlRenderer::~SdlRenderer()
{
    for (auto& [id, entry] : _cache) {
        SDL_DestroyTexture(entry.texture);
        entry.source->removeHolder(this);
    }
}

SDL_Texture* SdlRenderer::textureFor(Texture* texture)
{
    auto found = _cache.find(texture->getId());
    if (found != _cache.end() && found->second.generation == texture->getGeneration())
        return found->second.texture;

    SDL_Surface* pixels = texture->getSurface();
    // A texture whose pixels could not be loaded has said so once; it draws nothing.
    if (!pixels) return nullptr;
    SDL_Texture* uploaded = SDL_CreateTextureFromSurface(_renderer, pixels);
    // After a failed upload an outdated entry keeps its old generation, so it is not returned as
    // current and the next draw tries again.
    if (!uploaded) {
        log("SdlRenderer: cannot upload texture %s: %s", texture->getSourcePath().c_str(), SDL_GetError());
        return nullptr;
    }
    // An existing entry is already registered with its texture, so only a new one adds the holder.
    if (found != _cache.end()) {
        SDL_DestroyTexture(found->second.texture);
        found->second.texture = uploaded;
        found->second.generation = texture->getGeneration();
    } else {
        _cache[texture->getId()] = {texture, uploaded, texture->getGeneration()};
        texture->addHolder(this);
    }
    return uploaded;
}

void SdlRenderer::flushBatch(SDL_Texture* texture, bool isAdditive)
{
    // Nothing is collected yet when the first quad sets the clip or the batch state.
    if (_indices.empty()) return;
    // SDL takes the blend mode from the texture, or from the renderer's draw state when the
    // geometry has none.
    if (texture)
        SDL_SetTextureBlendMode(texture, sdlBlend(isAdditive));
    else
        SDL_SetRenderDrawBlendMode(_renderer, sdlBlend(isAdditive));
    SDL_RenderGeometry(_renderer, texture, _vertices.data(), int(_vertices.size()), _indices.data(),
                       int(_indices.size()));
    _vertices.clear();
    _indices.clear();
}

void SdlRenderer::draw(const RenderQueue& queue, Color4B background, float targetHeight)
{
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, background.r, background.g, background.b, background.a);
    SDL_RenderClear(_renderer);

    const std::vector<DrawQuad>& quads = queue.getQuads();
    // Room for the largest possible batch, all quads in one: 100 quads need 400 vertices and 600
    // indices.
    _vertices.reserve(quads.size() * 4);
    _indices.reserve(quads.size() * 6);

    SDL_Texture* batchTexture = nullptr;
    bool batchAdditive = false;
    const DrawQuad* clipOwner = nullptr;  // a quad carrying the clip in force
    bool isClipEmpty = false;
    for (const DrawQuad& quad : quads) {
        // Quads that draw nothing are skipped before the clip and batch checks, so they do not
        // split a batch.
        if (quad.color.a == 0) continue;
        SDL_Texture* texture = nullptr;
        if (quad.texture) {
            texture = textureFor(quad.texture);
            if (!texture) continue;
        }
        if (!clipOwner || !sameClip(quad, *clipOwner)) {
            // The waiting quads must go out under the clip they were collected for.
            flushBatch(batchTexture, batchAdditive);
            clipOwner = &quad;
            isClipEmpty = false;
            if (quad.isClipped) {
                const SDL_Rect clip = sdlClip(quad.clip, targetHeight);
                // An empty SDL clip rectangle means "no clip", so an empty cut skips its quads instead.
                isClipEmpty = clip.w == 0 || clip.h == 0;
                if (!isClipEmpty) SDL_RenderSetClipRect(_renderer, &clip);
            } else {
                SDL_RenderSetClipRect(_renderer, nullptr);
            }
        }
        if (isClipEmpty) continue;
        const bool isAdditive = quad.blend == BlendMode::additive;
        // Only neighbours are joined, since later quads may cover earlier ones: textures A, A, B,
        // A make three calls.
        if (texture != batchTexture || isAdditive != batchAdditive) {
            flushBatch(batchTexture, batchAdditive);
            batchTexture = texture;
            batchAdditive = isAdditive;
        }
        // Indices count from the start of the batch. Its third quad has base 8 and adds 8, 9, 10
        // and 10, 9, 11.
        const int base = int(_vertices.size());
        const SDL_Color color{quad.color.r, quad.color.g, quad.color.b, quad.color.a};
        for (int i = 0; i < 4; ++i) {
            _vertices.push_back({{quad.corners[i].x, targetHeight - quad.corners[i].y},
                                 color,
                                 {quad.texCoords[i].x, quad.texCoords[i].y}});
        }
        // Bottom left, bottom right, top left, top right: two triangles sharing the diagonal.
        for (int index : {0, 1, 2, 2, 1, 3}) _indices.push_back(base + index);
    }
    // The last batch has no following quad to send it.
    flushBatch(batchTexture, batchAdditive);
    SDL_RenderSetClipRect(_renderer, nullptr);
}

// Called by the texture as it goes, so the entry is dropped without unregistering from it. An id
// that was not uploaded here is ignored.
void SdlRenderer::onTextureDestroyed(std::uint64_t textureId)
{
    const auto found = _cache.find(textureId);
    if (found == _cache.end()) return;
    SDL_DestroyTexture(found->second.texture);
    _cache.erase(found);
}

// Call it after drawing and before presenting, as SDL does not promise to keep the back buffer's
// contents after that.
SDL_Surface* SdlRenderer::readPixels() const
{
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) !=
        0) {
        log("SdlRenderer: cannot read the frame: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

// Takes null, so a failed readPixels can be passed straight in and is logged as a missing frame.
// The surface is not freed here.
bool SdlRenderer::savePng(SDL_Surface* surface, const std::string& path)
{
    if (!surface || IMG_SavePNG(surface, path.c_str()) != 0) {
        log("SdlRenderer: cannot write %s: %s", path.c_str(), surface ? IMG_GetError() : "no frame");
        return false;
    }
    return true;
}

}  // namespace engine
