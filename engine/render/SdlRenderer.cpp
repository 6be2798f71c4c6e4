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

SDL_Rect sdlClip(const Rect& clip, float targetHeight)
{
    const float left = std::floor(clip.getMinX());
    const float right = std::ceil(clip.getMaxX());
    const float top = std::floor(targetHeight - clip.getMaxY());
    const float bottom = std::ceil(targetHeight - clip.getMinY());
    return {int(left), int(top), int(std::fmax(0.0f, right - left)), int(std::fmax(0.0f, bottom - top))};
}

bool near(float a, float b)
{
    return std::fabs(a - b) < 1e-3f;
}

bool sameClip(const DrawQuad& a, const DrawQuad& b)
{
    return a.isClipped == b.isClipped && (!a.isClipped || a.clip == b.clip);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer)
{
    // SDL's software triangles cost several times its (turned) rectangle
    // copies; GPU renderers do better with fewer, larger geometry batches.
    SDL_RendererInfo info;
    _prefersCopies = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRenderer::~SdlRenderer()
{
    for (auto& [key, copy] : _scaledCopies) SDL_DestroyTexture(copy.texture);
    for (auto& [id, entry] : _cache) {
        SDL_DestroyTexture(entry.texture);
        entry.source->release();
    }
}

SDL_Texture* SdlRenderer::upload(SDL_Surface* surface)
{
    if (!_prefersCopies) return SDL_CreateTextureFromSurface(_renderer, surface);
    // Software blitters take their quick paths only between pixels of the same format.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) return nullptr;
    SDL_Texture* uploaded = SDL_CreateTextureFromSurface(_renderer, converted);
    SDL_FreeSurface(converted);
    return uploaded;
}

SDL_Texture* SdlRenderer::textureFor(Texture* texture)
{
    auto found = _cache.find(texture->getId());
    if (found != _cache.end() && found->second.generation == texture->getGeneration())
        return found->second.texture;

    SDL_Texture* uploaded = upload(texture->getSurface());
    if (!uploaded) {
        log("SdlRenderer: cannot upload texture %s: %s", texture->getSourcePath().c_str(), SDL_GetError());
        return nullptr;
    }
    if (found != _cache.end()) {
        SDL_DestroyTexture(found->second.texture);
        found->second.texture = uploaded;
        found->second.generation = texture->getGeneration();
    } else {
        _cache[texture->getId()] = {retained(texture), uploaded, texture->getGeneration()};
    }
    return uploaded;
}

SDL_Texture* SdlRenderer::scaledCopyFor(Texture* texture, const SDL_Rect& source, int width, int height)
{
    const ScaledKey key{texture->getId(),
                        texture->getGeneration(),
                        std::uint64_t(source.x),
                        std::uint64_t(source.y),
                        std::uint64_t(source.w) << 32 | std::uint64_t(source.h),
                        std::uint64_t(width),
                        std::uint64_t(height)};
    auto found = _scaledCopies.find(key);
    if (found == _scaledCopies.end()) {
        SDL_Surface* picture = texture->getSurface();
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, picture->format->format);
        if (!scaled) return nullptr;
        SDL_Rect from = source;
        SDL_Rect to{0, 0, width, height};
        // A plain copy: the blending happens when the scaled copy is drawn.
        SDL_BlendMode original;
        SDL_GetSurfaceBlendMode(picture, &original);
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
        const bool isScaled = SDL_BlitScaled(picture, &from, scaled, &to) == 0;
        SDL_SetSurfaceBlendMode(picture, original);
        SDL_Texture* uploaded = isScaled ? upload(scaled) : nullptr;
        SDL_FreeSurface(scaled);
        if (!uploaded) return nullptr;
        found = _scaledCopies.emplace(key, ScaledCopy{uploaded, 0}).first;
    }
    found->second.lastUsedFrame = _frame;
    return found->second.texture;
}

void SdlRenderer::dropUnusedScaledCopies()
{
    for (auto it = _scaledCopies.begin(); it != _scaledCopies.end();) {
        if (it->second.lastUsedFrame != _frame) {
            SDL_DestroyTexture(it->second.texture);
            it = _scaledCopies.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::flushBatch(SDL_Texture* texture, bool isAdditive)
{
    if (_indices.empty()) return;
    if (texture)
        SDL_SetTextureBlendMode(texture, sdlBlend(isAdditive));
    else
        SDL_SetRenderDrawBlendMode(_renderer, sdlBlend(isAdditive));
    SDL_RenderGeometry(_renderer, texture, _vertices.data(), int(_vertices.size()), _indices.data(),
                       int(_indices.size()));
    _vertices.clear();
    _indices.clear();
}

bool SdlRenderer::drawRectangle(const DrawQuad& quad, SDL_Texture* texture, float targetHeight)
{
    const Vec2* c = quad.corners;
    const Vec2* t = quad.texCoords;
    // The picture's x and y axes on screen (corners: bottom left, bottom right, top left, top right).
    const Vec2 across = c[1] - c[0];
    const Vec2 up = c[2] - c[0];
    const float width = across.length();
    const float height = up.length();
    if (width < 1e-3f || height < 1e-3f) return true;  // nothing to see
    // Only a turned (or mirrored) rectangle is one copy; a sheared one is not.
    if (std::fabs(across.x * up.x + across.y * up.y) > 1e-3f * width * height) return false;
    const SDL_BlendMode blend = sdlBlend(quad.blend == BlendMode::additive);
    const bool isUpright = near(c[0].y, c[1].y) && near(c[0].x, c[2].x);
    if (!texture) {
        if (!isUpright) return false;
        const SDL_FRect target{std::fmin(c[0].x, c[1].x), targetHeight - std::fmax(c[0].y, c[2].y), width,
                               height};
        SDL_SetRenderDrawBlendMode(_renderer, blend);
        SDL_SetRenderDrawColor(_renderer, quad.color.r, quad.color.g, quad.color.b, quad.color.a);
        SDL_RenderFillRectF(_renderer, &target);
        return true;
    }
    // The picture must be upright in the texture too (not a frame stored turned).
    if (!near(t[0].y, t[1].y) || !near(t[2].y, t[3].y) || !near(t[0].x, t[2].x) || !near(t[1].x, t[3].x))
        return false;
    int wide = 0, high = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &wide, &high);
    const float left = std::fmin(t[0].x, t[1].x) * wide, right = std::fmax(t[0].x, t[1].x) * wide;
    const float top = std::fmin(t[0].y, t[2].y) * high, bottom = std::fmax(t[0].y, t[2].y) * high;
    const SDL_Rect source{int(std::lround(left)), int(std::lround(top)), int(std::lround(right - left)),
                          int(std::lround(bottom - top))};
    // Mirrored in the texture: its left runs right to left, or its top (v
    // grows down) is at the picture's bottom.
    bool flipsHorizontally = t[1].x < t[0].x;
    bool flipsVertically = t[2].y > t[0].y;
    // Mirrored on screen: the axes turn the other way round, which is a
    // vertical flip before the turn.
    if (across.x * up.y - across.y * up.x < 0) flipsVertically = !flipsVertically;
    // Clockwise degrees on screen, SDL's sense; exact quarter turns stay exact.
    double angle = std::atan2(-across.y, across.x) * 180.0 / 3.14159265358979323846;
    const double quarter = std::round(angle / 90.0) * 90.0;
    if (std::fabs(angle - quarter) < 1e-3) angle = quarter;
    const Vec2 centre = (c[0] + c[3]) / 2;
    const SDL_FRect target{centre.x - width / 2, targetHeight - centre.y - height / 2, width, height};
    const int flip =
        (flipsHorizontally ? SDL_FLIP_HORIZONTAL : 0) | (flipsVertically ? SDL_FLIP_VERTICAL : 0);
    const SDL_Rect* from = &source;
    const int copyWidth = int(std::lround(width)), copyHeight = int(std::lround(height));
    if (_prefersCopies && angle == 0 && (copyWidth != source.w || copyHeight != source.h) && copyWidth > 0 &&
        copyHeight > 0) {
        if (SDL_Texture* scaled = scaledCopyFor(quad.texture, source, copyWidth, copyHeight)) {
            texture = scaled;
            from = nullptr;
        }
    }
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, quad.color.r, quad.color.g, quad.color.b);
    SDL_SetTextureAlphaMod(texture, quad.color.a);
    SDL_RenderCopyExF(_renderer, texture, from, &target, angle, nullptr, SDL_RendererFlip(flip));
    return true;
}

void SdlRenderer::draw(const RenderQueue& queue, Color4B background, float targetHeight)
{
    ++_frame;
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, background.r, background.g, background.b, background.a);
    SDL_RenderClear(_renderer);

    const std::vector<DrawQuad>& quads = queue.getQuads();
    _vertices.reserve(quads.size() * 4);
    _indices.reserve(quads.size() * 6);

    SDL_Texture* batchTexture = nullptr;
    bool batchAdditive = false;
    const DrawQuad* clipOwner = nullptr;  // a quad carrying the clip in force
    bool isClipEmpty = false;
    for (const DrawQuad& quad : quads) {
        if (quad.color.a == 0) continue;
        SDL_Texture* texture = nullptr;
        if (quad.texture) {
            texture = textureFor(quad.texture);
            if (!texture) continue;
        }
        if (!clipOwner || !sameClip(quad, *clipOwner)) {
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
        if (_prefersCopies) {
            flushBatch(batchTexture, batchAdditive);
            if (drawRectangle(quad, texture, targetHeight)) continue;
        }
        const bool isAdditive = quad.blend == BlendMode::additive;
        if (texture != batchTexture || isAdditive != batchAdditive) {
            flushBatch(batchTexture, batchAdditive);
            batchTexture = texture;
            batchAdditive = isAdditive;
        }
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
    flushBatch(batchTexture, batchAdditive);
    SDL_RenderSetClipRect(_renderer, nullptr);
    dropUnusedScaledCopies();
    dropDeadTextures();
}

void SdlRenderer::dropDeadTextures()
{
    for (auto it = _cache.begin(); it != _cache.end();) {
        if (it->second.source->getRetainCount() == 1) {
            SDL_DestroyTexture(it->second.texture);
            it->second.source->release();
            it = _cache.erase(it);
        } else {
            ++it;
        }
    }
}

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

bool SdlRenderer::savePng(SDL_Surface* surface, const std::string& path)
{
    if (!surface || IMG_SavePNG(surface, path.c_str()) != 0) {
        log("SdlRenderer: cannot write %s: %s", path.c_str(), surface ? IMG_GetError() : "no frame");
        return false;
    }
    return true;
}

}  // namespace engine
