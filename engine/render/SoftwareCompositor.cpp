#include "render/SoftwareCompositor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Log.h"
#include "scene/RenderQueue.h"
#include "scene/Texture.h"

namespace engine {

namespace {

constexpr float tolerance = 1e-4f;

bool near(double a, double b)
{
    return std::fabs(a - b) < tolerance;
}

std::uint8_t multiply(unsigned a, unsigned b)
{
    return std::uint8_t((a * b + 127) / 255);
}

// pixman's colours are premultiplied, 16 bits a channel.
pixman_color_t premultipliedColor(Color4B color)
{
    const auto channel = [&](std::uint8_t value) { return std::uint16_t(multiply(value, color.a) * 257); };
    return {channel(color.r), channel(color.g), channel(color.b), std::uint16_t(color.a * 257)};
}

bool sameClip(const DrawQuad& a, const DrawQuad& b)
{
    return a.isClipped == b.isClipped && (!a.isClipped || a.clip == b.clip);
}

// The part of a pixman picture from (x, y), sharing its pixels; the picture
// must outlive it.
pixman_image_t* viewOf(pixman_image_t* picture, const SDL_Rect& part)
{
    const int stride = pixman_image_get_stride(picture);
    auto* bytes = reinterpret_cast<std::uint8_t*>(pixman_image_get_data(picture));
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, part.w, part.h,
                                    reinterpret_cast<std::uint32_t*>(bytes + part.y * stride + part.x * 4),
                                    stride);
}

}  // namespace

std::unique_ptr<SoftwareCompositor> SoftwareCompositor::create(int width, int height)
{
    std::unique_ptr<SoftwareCompositor> compositor(new SoftwareCompositor());
    // ARGB8888 is pixman's a8r8g8b8: one 32-bit word a pixel, alpha on top.
    compositor->_frame = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (compositor->_frame)
        compositor->_target = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height,
                                                       static_cast<std::uint32_t*>(compositor->_frame->pixels),
                                                       compositor->_frame->pitch);
    if (!compositor->_target) {
        log("SoftwareCompositor: cannot make a %dx%d frame: %s", width, height, SDL_GetError());
        return nullptr;
    }
    return compositor;
}

SoftwareCompositor::~SoftwareCompositor()
{
    for (auto& [key, copy] : _tintedCopies) pixman_image_unref(copy.image);
    for (auto& [id, picture] : _pictures) {
        pixman_image_unref(picture.image);
        picture.source->release();
    }
    for (pixman_image_t* mask : _opacityMasks)
        if (mask) pixman_image_unref(mask);
    if (_target) pixman_image_unref(_target);
    if (_frame) SDL_FreeSurface(_frame);
}

pixman_image_t* SoftwareCompositor::pictureFor(Texture* texture)
{
    auto found = _pictures.find(texture->getId());
    if (found != _pictures.end() && found->second.generation == texture->getGeneration())
        return found->second.image;

    // The texture's pixels are RGBA32 with straight alpha; compositing wants
    // them premultiplied in the frame's own format.
    SDL_Surface* surface = texture->getSurface();
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, surface->w, surface->h, nullptr, 0);
    if (!image || SDL_LockSurface(surface) != 0) {
        log("SoftwareCompositor: cannot take in texture %s", texture->getSourcePath().c_str());
        if (image) pixman_image_unref(image);
        return nullptr;
    }
    auto* to = reinterpret_cast<std::uint8_t*>(pixman_image_get_data(image));
    const int toStride = pixman_image_get_stride(image);
    for (int y = 0; y < surface->h; ++y) {
        const auto* from = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        auto* row = reinterpret_cast<std::uint32_t*>(to + y * toStride);
        for (int x = 0; x < surface->w; ++x, from += 4) {
            const unsigned a = from[3];
            row[x] = a << 24 | unsigned(multiply(from[0], a)) << 16 | unsigned(multiply(from[1], a)) << 8 |
                     multiply(from[2], a);
        }
    }
    SDL_UnlockSurface(surface);

    if (found != _pictures.end()) {
        pixman_image_unref(found->second.image);
        found->second.image = image;
        found->second.generation = texture->getGeneration();
    } else {
        _pictures[texture->getId()] = {retained(texture), image, texture->getGeneration()};
    }
    return image;
}

pixman_image_t* SoftwareCompositor::tintedCopyFor(Texture* texture, pixman_image_t* picture,
                                                  const SDL_Rect& source, Color4B tint)
{
    const TintKey key{texture->getId() << 32 | texture->getGeneration(),
                      std::uint64_t(source.x) << 32 | std::uint64_t(source.y),
                      std::uint64_t(source.w) << 32 | std::uint64_t(source.h),
                      std::uint64_t(tint.r) << 16 | std::uint64_t(tint.g) << 8 | tint.b};
    auto found = _tintedCopies.find(key);
    if (found == _tintedCopies.end()) {
        pixman_image_t* copy = pixman_image_create_bits(PIXMAN_a8r8g8b8, source.w, source.h, nullptr, 0);
        if (!copy) return nullptr;
        // Premultiplied colour times the tint stays premultiplied: the tint never raises a channel.
        const int fromStride = pixman_image_get_stride(picture);
        const int toStride = pixman_image_get_stride(copy);
        const auto* fromBytes = reinterpret_cast<const std::uint8_t*>(pixman_image_get_data(picture));
        auto* toBytes = reinterpret_cast<std::uint8_t*>(pixman_image_get_data(copy));
        for (int y = 0; y < source.h; ++y) {
            const auto* from =
                reinterpret_cast<const std::uint32_t*>(fromBytes + (source.y + y) * fromStride) + source.x;
            auto* to = reinterpret_cast<std::uint32_t*>(toBytes + y * toStride);
            for (int x = 0; x < source.w; ++x) {
                const std::uint32_t p = from[x];
                to[x] = (p & 0xff000000u) | unsigned(multiply(p >> 16 & 0xff, tint.r)) << 16 |
                        unsigned(multiply(p >> 8 & 0xff, tint.g)) << 8 | multiply(p & 0xff, tint.b);
            }
        }
        found = _tintedCopies.emplace(key, TintedCopy{copy, 0}).first;
    }
    found->second.lastUsedFrame = _frameNumber;
    return pixman_image_ref(found->second.image);
}

pixman_image_t* SoftwareCompositor::opacityMask(std::uint8_t alpha)
{
    pixman_image_t*& mask = _opacityMasks[alpha];
    if (!mask) {
        const pixman_color_t color{0, 0, 0, std::uint16_t(alpha * 257)};
        mask = pixman_image_create_solid_fill(&color);
    }
    return mask;
}

void SoftwareCompositor::drawPicture(const DrawQuad& quad)
{
    pixman_image_t* picture = pictureFor(quad.texture);
    if (!picture) return;
    const int wide = pixman_image_get_width(picture), high = pixman_image_get_height(picture);

    // The part of the texture the quad shows, in whole pixels.
    float minU = 1, maxU = 0, minV = 1, maxV = 0;
    for (const Vec2& t : quad.texCoords) {
        minU = std::fmin(minU, t.x), maxU = std::fmax(maxU, t.x);
        minV = std::fmin(minV, t.y), maxV = std::fmax(maxV, t.y);
    }
    SDL_Rect part{int(std::lround(minU * wide)), int(std::lround(minV * high)), 0, 0};
    part.x = std::clamp(part.x, 0, wide), part.y = std::clamp(part.y, 0, high);
    part.w = std::clamp(int(std::lround(maxU * wide)), part.x, wide) - part.x;
    part.h = std::clamp(int(std::lround(maxV * high)), part.y, high) - part.y;
    if (part.w == 0 || part.h == 0) return;

    // Corners in frame pixels (y down) and in the part's pixels.
    const double frameHeight = _frame->h;
    double d[3][2], s[3][2];
    for (int i = 0; i < 3; ++i) {
        d[i][0] = quad.corners[i].x, d[i][1] = frameHeight - quad.corners[i].y;
        s[i][0] = double(quad.texCoords[i].x) * wide - part.x, s[i][1] = double(quad.texCoords[i].y) * high - part.y;
    }
    // pixman maps frame pixels back to picture pixels: K = S * D^-1, from the
    // quad's two edges out of its first corner.
    const double d00 = d[1][0] - d[0][0], d10 = d[1][1] - d[0][1];
    const double d01 = d[2][0] - d[0][0], d11 = d[2][1] - d[0][1];
    const double det = d00 * d11 - d01 * d10;
    if (std::fabs(det) < 1e-6) return;
    const double s00 = s[1][0] - s[0][0], s10 = s[1][1] - s[0][1];
    const double s01 = s[2][0] - s[0][0], s11 = s[2][1] - s[0][1];
    const double k00 = (s00 * d11 - s01 * d10) / det, k01 = (s01 * d00 - s00 * d01) / det;
    const double k10 = (s10 * d11 - s11 * d10) / det, k11 = (s11 * d00 - s10 * d01) / det;
    const double e0 = s[0][0] - k00 * d[0][0] - k01 * d[0][1];
    const double e1 = s[0][1] - k10 * d[0][0] - k11 * d[0][1];

    // The frame pixels the quad touches. An upright quad covers whole pixels
    // (its edges rounded, as a copy would), a turned one every pixel it
    // reaches, with the picture's surroundings transparent.
    double minX = d[0][0], maxX = minX, minY = d[0][1], maxY = minY;
    for (int i = 0; i < 4; ++i) {
        const double x = quad.corners[i].x, y = frameHeight - quad.corners[i].y;
        minX = std::fmin(minX, x), maxX = std::fmax(maxX, x), minY = std::fmin(minY, y), maxY = std::fmax(maxY, y);
    }
    const bool isUpright = near(k01, 0) && near(k10, 0);
    const int left = std::max(0, int(isUpright ? std::round(minX) : std::floor(minX)));
    const int top = std::max(0, int(isUpright ? std::round(minY) : std::floor(minY)));
    const int right = std::min(_frame->w, int(isUpright ? std::round(maxX) : std::ceil(maxX)));
    const int bottom = std::min(_frame->h, int(isUpright ? std::round(maxY) : std::ceil(maxY)));
    if (right <= left || bottom <= top) return;

    const bool isTinted = quad.color.r != 255 || quad.color.g != 255 || quad.color.b != 255;
    pixman_image_t* source = isTinted ? tintedCopyFor(quad.texture, picture, part, quad.color)
                                      : viewOf(picture, part);
    if (!source) return;
    pixman_image_t* mask = quad.color.a == 255 ? nullptr : opacityMask(quad.color.a);
    const pixman_op_t op = quad.blend == BlendMode::additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;

    if (isUpright && near(k00, 1) && near(k11, 1)) {
        // Unscaled and upright: a plain copy, pixman's quickest path.
        const int offsetX = int(std::lround(e0)), offsetY = int(std::lround(e1));
        pixman_image_composite32(op, source, mask, _target, left + offsetX, top + offsetY, 0, 0, left, top,
                                 right - left, bottom - top);
    } else {
        pixman_f_transform_t inverse{{{k00, k01, e0}, {k10, k11, e1}, {0, 0, 1}}};
        pixman_transform_t transform;
        pixman_transform_from_pixman_f_transform(&transform, &inverse);
        pixman_image_set_transform(source, &transform);
        // Mirrored or quarter-turned at the picture's own size maps pixel to
        // pixel; anything else is filtered.
        const bool isPixelExact = (near(std::fabs(k00), 1) && near(std::fabs(k11), 1) && isUpright) ||
                                  (near(std::fabs(k01), 1) && near(std::fabs(k10), 1) && near(k00, 0) &&
                                   near(k11, 0));
        pixman_image_set_filter(source, isPixelExact ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr,
                                0);
        // Upright edges stay crisp; turned ones fade into what lies under them.
        pixman_image_set_repeat(source, isUpright ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
        pixman_image_composite32(op, source, mask, _target, left, top, 0, 0, left, top, right - left,
                                 bottom - top);
    }
    pixman_image_unref(source);
}

void SoftwareCompositor::drawSolid(const DrawQuad& quad)
{
    const pixman_op_t op = quad.blend == BlendMode::additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    const pixman_color_t color = premultipliedColor(quad.color);
    const double frameHeight = _frame->h;
    const Vec2* c = quad.corners;
    if (near(c[0].y, c[1].y) && near(c[0].x, c[2].x) && near(c[2].y, c[3].y)) {
        const pixman_box32_t box{int(std::lround(std::fmin(c[0].x, c[1].x))),
                                 int(std::lround(frameHeight - std::fmax(c[0].y, c[2].y))),
                                 int(std::lround(std::fmax(c[0].x, c[1].x))),
                                 int(std::lround(frameHeight - std::fmin(c[0].y, c[2].y)))};
        if (box.x2 > box.x1 && box.y2 > box.y1) pixman_image_fill_boxes(op, _target, &color, 1, &box);
        return;
    }
    // Turned: two triangles sharing the diagonal, edges antialiased.
    const auto point = [&](int i) {
        return pixman_point_fixed_t{pixman_double_to_fixed(c[i].x), pixman_double_to_fixed(frameHeight - c[i].y)};
    };
    const pixman_triangle_t triangles[2] = {{point(0), point(1), point(2)}, {point(2), point(1), point(3)}};
    pixman_image_t* solid = pixman_image_create_solid_fill(&color);
    if (!solid) return;
    pixman_composite_triangles(op, solid, _target, PIXMAN_a8, 0, 0, 0, 0, 2, triangles);
    pixman_image_unref(solid);
}

void SoftwareCompositor::draw(const RenderQueue& queue, Color4B background)
{
    ++_frameNumber;
    pixman_image_set_clip_region32(_target, nullptr);
    const pixman_color_t clear = premultipliedColor(background);
    const pixman_box32_t whole{0, 0, _frame->w, _frame->h};
    pixman_image_fill_boxes(PIXMAN_OP_SRC, _target, &clear, 1, &whole);

    const DrawQuad* clipOwner = nullptr;  // a quad carrying the clip in force
    bool isClipEmpty = false;
    for (const DrawQuad& quad : queue.getQuads()) {
        if (quad.color.a == 0) continue;
        if (!clipOwner || !sameClip(quad, *clipOwner)) {
            clipOwner = &quad;
            isClipEmpty = false;
            if (quad.isClipped) {
                const Rect& clip = quad.clip;
                const int left = int(std::floor(clip.getMinX())), right = int(std::ceil(clip.getMaxX()));
                const int top = int(std::floor(_frame->h - clip.getMaxY()));
                const int bottom = int(std::ceil(_frame->h - clip.getMinY()));
                isClipEmpty = right <= left || bottom <= top;
                pixman_region32_t region;
                pixman_region32_init_rect(&region, left, top, unsigned(std::max(0, right - left)),
                                          unsigned(std::max(0, bottom - top)));
                pixman_image_set_clip_region32(_target, &region);
                pixman_region32_fini(&region);
            } else {
                pixman_image_set_clip_region32(_target, nullptr);
            }
        }
        if (isClipEmpty) continue;
        if (quad.texture)
            drawPicture(quad);
        else
            drawSolid(quad);
    }
    pixman_image_set_clip_region32(_target, nullptr);
    dropUnusedCopies();
}

void SoftwareCompositor::dropUnusedCopies()
{
    for (auto it = _tintedCopies.begin(); it != _tintedCopies.end();) {
        if (it->second.lastUsedFrame != _frameNumber) {
            pixman_image_unref(it->second.image);
            it = _tintedCopies.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _pictures.begin(); it != _pictures.end();) {
        if (it->second.source->getRetainCount() == 1) {
            pixman_image_unref(it->second.image);
            it->second.source->release();
            it = _pictures.erase(it);
        } else {
            ++it;
        }
    }
}

Color4B SoftwareCompositor::getPixel(int x, int y) const
{
    if (x < 0 || x >= _frame->w || y < 0 || y >= _frame->h) return {0, 0, 0, 0};
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, static_cast<const std::uint8_t*>(_frame->pixels) + y * _frame->pitch + x * 4, 4);
    const unsigned a = pixel >> 24;
    const auto straight = [&](unsigned value) {
        return std::uint8_t(a == 0 || a == 255 ? value : std::min(255u, (value * 255 + a / 2) / a));
    };
    return {straight(pixel >> 16 & 0xff), straight(pixel >> 8 & 0xff), straight(pixel & 0xff), std::uint8_t(a)};
}

SDL_Surface* SoftwareCompositor::copyFrame() const
{
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, _frame->w, _frame->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!copy) return nullptr;
    for (int y = 0; y < _frame->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(copy->pixels) + y * copy->pitch);
        std::memcpy(row, static_cast<const std::uint8_t*>(_frame->pixels) + y * _frame->pitch,
                    std::size_t(_frame->w) * 4);
        // Opaque pixels, nearly all of a frame, read the same either way.
        for (int x = 0; x < _frame->w; ++x) {
            if (row[x] >> 24 == 255) continue;
            const Color4B p = getPixel(x, y);
            row[x] = std::uint32_t(p.a) << 24 | std::uint32_t(p.r) << 16 | std::uint32_t(p.g) << 8 | p.b;
        }
    }
    return copy;
}

}  // namespace engine
