#include "render/SoftwareCompositor.h"

#include <sched.h>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Log.h"
#include "base/Threads.h"
#include "scene/PremultipliedPixels.h"
#include "scene/RenderQueue.h"
#include "scene/Texture.h"

namespace engine {

namespace {

constexpr float tolerance = 1e-4f;
constexpr int minimumBandRows = 32;
constexpr int maximumBands = 8;
// A turned quad is composited in strips of this many rows, each only as wide
// as the quad is there: its bounding box is up to twice its area.
constexpr int turnedStripRows = 8;
// Quad corners are bottom left, bottom right, top left, top right; this walks them around.
constexpr int aroundOrder[4] = {0, 1, 3, 2};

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

// The columns a convex outline covers between rows top and bottom, widened by
// `reach`; false when it misses them.
bool columnsWithin(const double (&outline)[4][2], double top, double bottom, double reach, int& left,
                   int& right)
{
    top -= reach, bottom += reach;
    double minX = 1e30, maxX = -1e30;
    for (int i = 0; i < 4; ++i) {
        const double* a = outline[i];
        const double* b = outline[(i + 1) % 4];
        if (a[1] >= top && a[1] <= bottom) minX = std::fmin(minX, a[0]), maxX = std::fmax(maxX, a[0]);
        for (double row : {top, bottom}) {
            if ((a[1] - row) * (b[1] - row) >= 0 || a[1] == b[1]) continue;
            const double x = a[0] + (b[0] - a[0]) * (row - a[1]) / (b[1] - a[1]);
            minX = std::fmin(minX, x), maxX = std::fmax(maxX, x);
        }
    }
    if (minX > maxX) return false;
    left = std::max(left, int(std::floor(minX - reach)));
    right = std::min(right, int(std::ceil(maxX + reach)));
    return right > left;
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
    return pixman_image_create_bits(pixman_image_get_format(picture), part.w, part.h,
                                    reinterpret_cast<std::uint32_t*>(bytes + part.y * stride + part.x * 4),
                                    stride);
}

// The CPUs of the process's affinity mask: under `taskset -c 0,1` or a
// container's CPU set, more bands than these only queue behind each other.
int usableCoreCount()
{
    if (!hasThreads) return 1;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

std::unique_ptr<SoftwareCompositor> SoftwareCompositor::create(int width, int height, int bandCount)
{
    std::unique_ptr<SoftwareCompositor> compositor(new SoftwareCompositor());
    // A band per core the process may run on, up to eight (turned sprites,
    // filtered pixel by pixel, keep that many busy), none under 32 rows, where
    // handing it to a thread costs more than it saves.
    const int cores = usableCoreCount();
    if (bandCount <= 0) bandCount = std::clamp(std::min(cores, height / minimumBandRows), 1, maximumBands);
    // Without threads the caller's thread runs the one band.
    bandCount = hasThreads ? std::clamp(bandCount, 1, std::max(1, height)) : 1;
    compositor->_bands.resize(std::size_t(bandCount));
    if (!compositor->setFrameSize(width, height)) return nullptr;
    for (std::size_t i = 1; i < compositor->_bands.size(); ++i)
        compositor->_workers.emplace_back(&SoftwareCompositor::runWorker, compositor.get(), i);
    return compositor;
}

bool SoftwareCompositor::setFrameSize(int width, int height)
{
    // ARGB8888 is pixman's a8r8g8b8: one 32-bit word a pixel, alpha on top.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!frame) {
        log("SoftwareCompositor: cannot make a %dx%d frame: %s", width, height, SDL_GetError());
        return false;
    }
    // Every band is a view of the whole frame that composites its own rows.
    std::vector<pixman_image_t*> targets;
    for (std::size_t i = 0; i < _bands.size(); ++i) {
        targets.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height,
                                                   static_cast<std::uint32_t*>(frame->pixels), frame->pitch));
        if (targets.back()) continue;
        log("SoftwareCompositor: cannot make a %dx%d frame", width, height);
        for (pixman_image_t* made : targets)
            if (made) pixman_image_unref(made);
        SDL_FreeSurface(frame);
        return false;
    }
    const int bandCount = int(_bands.size());
    for (int i = 0; i < bandCount; ++i) {
        Band& band = _bands[std::size_t(i)];
        if (band.target) pixman_image_unref(band.target);
        band.target = targets[std::size_t(i)];
        band.top = height * i / bandCount;
        band.bottom = height * (i + 1) / bandCount;
        band.clipInForce = -2;
    }
    if (_frame) SDL_FreeSurface(_frame);
    _frame = frame;
    return true;
}

SoftwareCompositor::~SoftwareCompositor()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _isStopping = true;
    }
    _frameReady.notify_all();
    for (std::thread& worker : _workers) worker.join();
    for (auto& [key, copy] : _tintedCopies) pixman_image_unref(copy.image);
    for (auto& [id, picture] : _pictures) {
        pixman_image_unref(picture.image);
        picture.source->removeHolder(this);
    }
    for (Band& band : _bands) {
        for (pixman_image_t* mask : band.opacityMasks)
            if (mask) pixman_image_unref(mask);
        if (band.target) pixman_image_unref(band.target);
    }
    if (_frame) SDL_FreeSurface(_frame);
}

pixman_image_t* SoftwareCompositor::pictureFor(Texture* texture)
{
    auto found = _pictures.find(texture->getId());
    if (found != _pictures.end() && found->second.generation == texture->getGeneration())
        return found->second.image;

    // The texture's pixels are RGBA32 with straight alpha; compositing wants
    // them premultiplied in the frame's own format. A picture decoded ahead
    // comes with them made on the loading thread; any other is taken in here,
    // on its first draw, which is a frame's work when a screen opens.
    // A picture without a translucent pixel (a background) is told to pixman
    // as one without alpha: drawn over the frame it is then copied, not blended.
    std::unique_ptr<PremultipliedPixels> pixels = texture->takePremultiplied();
    // A texture whose pixels could not be loaded has said so once; it draws nothing.
    if (!pixels && !texture->getSurface()) return nullptr;
    if (!pixels) pixels = PremultipliedPixels::of(texture->getSurface());
    pixman_image_t* image =
        pixels
            ? pixman_image_create_bits(pixels->isOpaque() ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8,
                                       pixels->getWidth(), pixels->getHeight(),
                                       const_cast<std::uint32_t*>(pixels->getBits()), pixels->getWidth() * 4)
            : nullptr;
    if (!image) {
        log("SoftwareCompositor: cannot take in texture %s", texture->getSourcePath().c_str());
        return nullptr;
    }
    // The picture owns the bits from here.
    pixman_image_set_destroy_function(
        image, [](pixman_image_t*, void* bits) { delete[] static_cast<std::uint32_t*>(bits); },
        pixels->releaseBits());

    if (found != _pictures.end()) {
        pixman_image_unref(found->second.image);
        found->second.image = image;
        found->second.generation = texture->getGeneration();
    } else {
        _pictures[texture->getId()] = {texture, image, texture->getGeneration()};
        texture->addHolder(this);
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
    return found->second.image;
}

void SoftwareCompositor::addPicture(const DrawQuad& quad, int clip)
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
    Command command;
    SDL_Rect& part = command.part;
    part.x = std::clamp(int(std::lround(minU * wide)), 0, wide);
    part.y = std::clamp(int(std::lround(minV * high)), 0, high);
    part.w = std::clamp(int(std::lround(maxU * wide)), part.x, wide) - part.x;
    part.h = std::clamp(int(std::lround(maxV * high)), part.y, high) - part.y;
    if (part.w == 0 || part.h == 0) return;

    // Corners in frame pixels (y down) and in the part's pixels.
    const double frameHeight = _frame->h;
    double d[3][2], s[3][2];
    for (int i = 0; i < 3; ++i) {
        d[i][0] = quad.corners[i].x, d[i][1] = frameHeight - quad.corners[i].y;
        s[i][0] = double(quad.texCoords[i].x) * wide - part.x;
        s[i][1] = double(quad.texCoords[i].y) * high - part.y;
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
    for (const Vec2& corner : quad.corners) {
        const double x = corner.x, y = frameHeight - corner.y;
        minX = std::fmin(minX, x), maxX = std::fmax(maxX, x);
        minY = std::fmin(minY, y), maxY = std::fmax(maxY, y);
    }
    const bool isUpright = near(k01, 0) && near(k10, 0);
    if (!isUpright) {
        // The filter reaches half a picture pixel past the edge; in frame
        // pixels that is at most half the largest stretch, 1 / smallest
        // singular value of K. Every pixel it reaches is drawn, so the
        // result does not depend on how the frame is cut into bands.
        const double a = k00 * k00 + k10 * k10, b = k00 * k01 + k10 * k11, c = k01 * k01 + k11 * k11;
        const double smallest = (a + c) / 2 - std::sqrt((a - c) * (a - c) / 4 + b * b);
        command.reach = 0.5 / std::sqrt(std::fmax(smallest, 1e-6)) + 1;
        minX -= command.reach, maxX += command.reach, minY -= command.reach, maxY += command.reach;
    }
    command.box.x1 = std::max(0, int(isUpright ? std::round(minX) : std::floor(minX)));
    command.box.y1 = std::max(0, int(isUpright ? std::round(minY) : std::floor(minY)));
    command.box.x2 = std::min(_frame->w, int(isUpright ? std::round(maxX) : std::ceil(maxX)));
    command.box.y2 = std::min(_frame->h, int(isUpright ? std::round(maxY) : std::ceil(maxY)));
    if (command.box.x2 <= command.box.x1 || command.box.y2 <= command.box.y1) return;

    const bool isTinted = quad.color.r != 255 || quad.color.g != 255 || quad.color.b != 255;
    if (isTinted) {
        command.image = tintedCopyFor(quad.texture, picture, part, quad.color);
        if (!command.image) return;
        part.x = 0, part.y = 0;
    } else {
        command.image = picture;
    }
    command.alpha = quad.color.a;
    command.op = quad.blend == BlendMode::additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    command.clip = clip;

    if (isUpright && near(k00, 1) && near(k11, 1)) {
        // Unscaled and upright: a plain copy, pixman's quickest path.
        command.kind = Command::Kind::copy;
        command.offsetX = int(std::lround(e0)), command.offsetY = int(std::lround(e1));
    } else {
        command.kind = Command::Kind::transformed;
        pixman_f_transform_t inverse{{{k00, k01, e0}, {k10, k11, e1}, {0, 0, 1}}};
        pixman_transform_from_pixman_f_transform(&command.transform, &inverse);
        command.inverse[0][0] = k00, command.inverse[0][1] = k01, command.inverse[0][2] = e0;
        command.inverse[1][0] = k10, command.inverse[1][1] = k11, command.inverse[1][2] = e1;
        // Mirrored or quarter-turned at the picture's own size maps pixel to
        // pixel; anything else is filtered.
        const bool isPixelExact =
            (isUpright && near(std::fabs(k00), 1) && near(std::fabs(k11), 1)) ||
            (near(k00, 0) && near(k11, 0) && near(std::fabs(k01), 1) && near(std::fabs(k10), 1));
        command.filter = isPixelExact ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR;
        // Upright edges stay crisp; turned ones fade into what lies under them.
        command.repeat = isUpright ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE;
        command.isTurned = !isUpright;
        for (int i = 0; i < 4; ++i) {
            const Vec2& corner = quad.corners[aroundOrder[i]];
            command.outline[i][0] = corner.x, command.outline[i][1] = frameHeight - corner.y;
        }
    }
    _commands.push_back(command);
}

void SoftwareCompositor::addSolid(const DrawQuad& quad, int clip)
{
    Command command;
    command.op = quad.blend == BlendMode::additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    command.color = premultipliedColor(quad.color);
    command.clip = clip;
    const double frameHeight = _frame->h;
    const Vec2* c = quad.corners;
    if (near(c[0].y, c[1].y) && near(c[0].x, c[2].x) && near(c[2].y, c[3].y)) {
        command.kind = Command::Kind::fill;
        command.box = {int(std::lround(std::fmin(c[0].x, c[1].x))),
                       int(std::lround(frameHeight - std::fmax(c[0].y, c[2].y))),
                       int(std::lround(std::fmax(c[0].x, c[1].x))),
                       int(std::lround(frameHeight - std::fmin(c[0].y, c[2].y)))};
    } else {
        // Turned: two triangles sharing the diagonal, edges antialiased.
        command.kind = Command::Kind::triangles;
        const auto point = [&](int i) {
            return pixman_point_fixed_t{pixman_double_to_fixed(c[i].x),
                                        pixman_double_to_fixed(frameHeight - c[i].y)};
        };
        command.triangles[0] = {point(0), point(1), point(2)};
        command.triangles[1] = {point(2), point(1), point(3)};
        double minX = c[0].x, maxX = minX, minY = c[0].y, maxY = minY;
        for (int i = 1; i < 4; ++i) {
            minX = std::fmin(minX, c[i].x), maxX = std::fmax(maxX, c[i].x);
            minY = std::fmin(minY, c[i].y), maxY = std::fmax(maxY, c[i].y);
        }
        command.box = {int(std::floor(minX)), int(std::floor(frameHeight - maxY)), int(std::ceil(maxX)),
                       int(std::ceil(frameHeight - minY))};
    }
    command.box = {std::max(0, command.box.x1), std::max(0, command.box.y1),
                   std::min(_frame->w, command.box.x2), std::min(_frame->h, command.box.y2)};
    if (command.box.x2 > command.box.x1 && command.box.y2 > command.box.y1) _commands.push_back(command);
}

void SoftwareCompositor::runCommand(Band& band, const Command& command, const pixman_box32_t& box)
{
    if (command.kind == Command::Kind::fill) {
        pixman_image_fill_boxes(command.op, band.target, &command.color, 1, &box);
        return;
    }
    if (command.kind == Command::Kind::triangles) {
        pixman_image_t* solid = pixman_image_create_solid_fill(&command.color);
        if (!solid) return;
        pixman_composite_triangles(command.op, solid, band.target, PIXMAN_a8, 0, 0, 0, 0, 2,
                                   command.triangles);
        pixman_image_unref(solid);
        return;
    }
    pixman_image_t* mask = nullptr;
    if (command.alpha != 255) {
        pixman_image_t*& opacity = band.opacityMasks[command.alpha];
        if (!opacity) {
            const pixman_color_t color{0, 0, 0, std::uint16_t(command.alpha * 257)};
            opacity = pixman_image_create_solid_fill(&color);
        }
        mask = opacity;
    }
    if (command.isTurned && command.filter == PIXMAN_FILTER_BILINEAR) {
        runTurned(band, command, box);
        return;
    }
    // Each band looks at the picture through a view of its own, as pixman
    // images carry their transform and are not for sharing between threads.
    pixman_image_t* source = viewOf(command.image, command.part);
    if (!source) return;
    const int width = box.x2 - box.x1, height = box.y2 - box.y1;
    if (command.kind == Command::Kind::copy) {
        pixman_image_composite32(command.op, source, mask, band.target, box.x1 + command.offsetX,
                                 box.y1 + command.offsetY, 0, 0, box.x1, box.y1, width, height);
    } else {
        pixman_image_set_transform(source, &command.transform);
        pixman_image_set_filter(source, command.filter, nullptr, 0);
        pixman_image_set_repeat(source, command.repeat);
        const int stripRows = command.isTurned ? turnedStripRows : height;
        for (int top = box.y1; top < box.y2; top += stripRows) {
            const int bottom = std::min(box.y2, top + stripRows);
            int left = box.x1, right = box.x2;
            if (command.isTurned && !columnsWithin(command.outline, top, bottom, command.reach, left, right))
                continue;
            pixman_image_composite32(command.op, source, mask, band.target, left, top, 0, 0, left, top,
                                     right - left, bottom - top);
        }
    }
    pixman_image_unref(source);
}

namespace {

// Taps of the filter outside the part read as transparent.
std::uint32_t texelAt(const std::uint32_t* pixels, int stride, int width, int height, int x, int y)
{
    if (unsigned(x) >= unsigned(width) || unsigned(y) >= unsigned(height)) return 0;
    return pixels[std::ptrdiff_t(y) * stride + x];
}

// The four taps weighted together with 7-bit fractions, rows first and then
// columns, as pixman's own filter does: four channels at a time in 16-bit
// lanes, then in 32-bit sums.
std::uint32_t filtered(std::uint32_t tl, std::uint32_t tr, std::uint32_t bl, std::uint32_t br, unsigned dx,
                       unsigned dy)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i top =
        _mm_unpacklo_epi8(_mm_cvtsi64_si128(std::int64_t(std::uint64_t(tr) << 32 | tl)), zero);
    const __m128i bottom =
        _mm_unpacklo_epi8(_mm_cvtsi64_si128(std::int64_t(std::uint64_t(br) << 32 | bl)), zero);
    const __m128i rows = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short(128 - dy))),
                                       _mm_mullo_epi16(bottom, _mm_set1_epi16(short(dy))));
    const __m128i pairs = _mm_unpacklo_epi16(rows, _mm_srli_si128(rows, 8));
    __m128i sums = _mm_madd_epi16(pairs, _mm_set1_epi32(int(dx << 16 | (128 - dx))));
    sums = _mm_srli_epi32(sums, 14);
    sums = _mm_packs_epi32(sums, sums);
    return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sums, sums)));
}

}  // namespace

// pixman's generic path for turned, filtered pictures goes through a fetch
// per pixel into a scratch row and a combiner after it; this does both in
// one pass with the same rules (pixel centres, 7-bit bilinear weights,
// transparent outside the part), and only over the columns where the filter
// can reach the picture, worked out per row instead of per strip.
void SoftwareCompositor::runTurned(const Band& band, const Command& command, const pixman_box32_t& box)
{
    const int stride = pixman_image_get_stride(command.image) / 4;
    const std::uint32_t* pixels =
        pixman_image_get_data(command.image) + std::ptrdiff_t(command.part.y) * stride + command.part.x;
    const int width = command.part.w, height = command.part.h;
    const double(&k)[2][3] = command.inverse;
    auto* frame = static_cast<std::uint8_t*>(_frame->pixels);
    const int left = std::max(box.x1, band.clipBox.x1), right = std::min(box.x2, band.clipBox.x2);
    const int top = std::max(box.y1, band.clipBox.y1), bottom = std::min(box.y2, band.clipBox.y2);
    const unsigned alpha = command.alpha;
    const bool isAdditive = command.op == PIXMAN_OP_ADD;
    constexpr double one = 65536.0;
    const auto stepU = std::int32_t(std::lround(k[0][0] * one));
    const auto stepV = std::int32_t(std::lround(k[1][0] * one));

    for (int y = top; y < bottom; ++y) {
        const double centreY = y + 0.5;
        // Columns whose sample lands within half a pixel of the part: past
        // that every tap of the filter is outside it.
        double from = left, to = right;
        for (int axis = 0; axis < 2; ++axis) {
            const double slope = k[axis][0];
            const double base = k[axis][1] * centreY + k[axis][2] + slope * 0.5;
            const double low = -0.5, high = (axis == 0 ? width : height) + 0.5;
            if (std::fabs(slope) < 1e-12) {
                if (base <= low || base >= high) from = to;
                continue;
            }
            double a = (low - base) / slope, b = (high - base) / slope;
            if (a > b) std::swap(a, b);
            from = std::fmax(from, std::floor(a)), to = std::fmin(to, std::ceil(b) + 1);
        }
        const int first = int(from), last = int(to);
        if (first >= last) continue;

        // Sample positions less half a texel, so the integer part is the first tap.
        const double u0 = k[0][0] * (first + 0.5) + k[0][1] * centreY + k[0][2] - 0.5;
        const double v0 = k[1][0] * (first + 0.5) + k[1][1] * centreY + k[1][2] - 0.5;
        auto u = std::int32_t(std::lround(u0 * one)), v = std::int32_t(std::lround(v0 * one));
        auto* row = reinterpret_cast<std::uint32_t*>(frame + std::ptrdiff_t(y) * _frame->pitch);
        for (int x = first; x < last; ++x, u += stepU, v += stepV) {
            const int tx = u >> 16, ty = v >> 16;
            const unsigned wx = unsigned(u) >> 9 & 0x7f, wy = unsigned(v) >> 9 & 0x7f;
            std::uint32_t tl, tr, bl, br;
            if (tx >= 0 && ty >= 0 && tx + 1 < width && ty + 1 < height) {
                const std::uint32_t* p = pixels + std::ptrdiff_t(ty) * stride + tx;
                tl = p[0], tr = p[1], bl = p[stride], br = p[stride + 1];
            } else {
                tl = texelAt(pixels, stride, width, height, tx, ty);
                tr = texelAt(pixels, stride, width, height, tx + 1, ty);
                bl = texelAt(pixels, stride, width, height, tx, ty + 1);
                br = texelAt(pixels, stride, width, height, tx + 1, ty + 1);
            }
            if ((tl | tr | bl | br) == 0) continue;
            std::uint32_t source = filtered(tl, tr, bl, br, wx, wy);
            if (alpha != 255) {
                const auto scale = [&](std::uint32_t pairs) {
                    const std::uint32_t t = pairs * alpha + 0x00800080;
                    return (t + (t >> 8 & 0x00ff00ff)) >> 8 & 0x00ff00ff;
                };
                source = scale(source >> 8 & 0x00ff00ff) << 8 | scale(source & 0x00ff00ff);
            }
            const unsigned sourceAlpha = source >> 24;
            if (!isAdditive && (sourceAlpha == 0 || sourceAlpha == 255)) {
                if (sourceAlpha == 255) row[x] = source;
                continue;
            }
            const std::uint32_t target = row[x];
            if (isAdditive) {
                std::uint32_t sum = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const unsigned channel = (source >> shift & 0xff) + (target >> shift & 0xff);
                    sum |= std::uint32_t(std::min(channel, 255u)) << shift;
                }
                row[x] = sum;
            } else {
                const unsigned keep = 255 - sourceAlpha;
                const auto under = [&](std::uint32_t pairs) {
                    const std::uint32_t t = pairs * keep + 0x00800080;
                    return (t + (t >> 8 & 0x00ff00ff)) >> 8 & 0x00ff00ff;
                };
                row[x] = source + (under(target >> 8 & 0x00ff00ff) << 8 | under(target & 0x00ff00ff));
            }
        }
    }
}

void SoftwareCompositor::runBand(Band& band)
{
    const pixman_box32_t rows{0, band.top, _frame->w, band.bottom};
    pixman_image_set_clip_region32(band.target, nullptr);
    pixman_image_fill_boxes(PIXMAN_OP_SRC, band.target, &_background, 1, &rows);
    band.clipInForce = -2;
    for (const Command& command : _commands) {
        const pixman_box32_t box{command.box.x1, std::max(command.box.y1, band.top), command.box.x2,
                                 std::min(command.box.y2, band.bottom)};
        if (box.y2 <= box.y1) continue;
        if (command.clip != band.clipInForce) {
            band.clipInForce = command.clip;
            const pixman_box32_t clip = command.clip < 0 ? rows : _clips[std::size_t(command.clip)];
            band.clipBox = {clip.x1, std::max(clip.y1, band.top), clip.x2, std::min(clip.y2, band.bottom)};
            pixman_region32_t region;
            pixman_region32_init_rect(
                &region, clip.x1, std::max(clip.y1, band.top), unsigned(clip.x2 - clip.x1),
                unsigned(std::max(0, std::min(clip.y2, band.bottom) - std::max(clip.y1, band.top))));
            pixman_image_set_clip_region32(band.target, &region);
            pixman_region32_fini(&region);
        }
        runCommand(band, command, box);
    }
    pixman_image_set_clip_region32(band.target, nullptr);
}

void SoftwareCompositor::runWorker(std::size_t bandIndex)
{
    std::uint64_t lastRun = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _frameReady.wait(lock, [&] { return _isStopping || _frameToRun != lastRun; });
            if (_isStopping) return;
            lastRun = _frameToRun;
        }
        runBand(_bands[bandIndex]);
        std::lock_guard<std::mutex> lock(_mutex);
        if (--_bandsLeft == 0) _bandsDone.notify_one();
    }
}

void SoftwareCompositor::draw(const RenderQueue& queue, Color4B background)
{
    ++_frameNumber;
    _background = premultipliedColor(background);
    _commands.clear();
    _clips.clear();

    // Pictures and tinted copies are made here, on the caller's thread; the
    // bands only read them.
    const DrawQuad* clipOwner = nullptr;  // a quad carrying the clip in force
    bool isClipEmpty = false;
    for (const DrawQuad& quad : queue.getQuads()) {
        if (quad.color.a == 0) continue;
        if (!clipOwner || !sameClip(quad, *clipOwner)) {
            clipOwner = &quad;
            isClipEmpty = false;
            if (quad.isClipped) {
                const Rect& clip = quad.clip;
                const pixman_box32_t box{std::max(0, int(std::floor(clip.getMinX()))),
                                         std::max(0, int(std::floor(_frame->h - clip.getMaxY()))),
                                         std::min(_frame->w, int(std::ceil(clip.getMaxX()))),
                                         std::min(_frame->h, int(std::ceil(_frame->h - clip.getMinY())))};
                isClipEmpty = box.x2 <= box.x1 || box.y2 <= box.y1;
                _clips.push_back(box);
            }
        }
        if (isClipEmpty) continue;
        const int clip = quad.isClipped ? int(_clips.size()) - 1 : -1;
        if (quad.texture)
            addPicture(quad, clip);
        else
            addSolid(quad, clip);
    }

    {
        std::lock_guard<std::mutex> lock(_mutex);
        _bandsLeft = _workers.size();
        _frameToRun = _frameNumber;
    }
    _frameReady.notify_all();
    runBand(_bands[0]);
    {
        std::unique_lock<std::mutex> lock(_mutex);
        _bandsDone.wait(lock, [&] { return _bandsLeft == 0; });
    }
    removeUnusedCopies();
}

void SoftwareCompositor::removeUnusedCopies()
{
    for (auto it = _tintedCopies.begin(); it != _tintedCopies.end();) {
        if (it->second.lastUsedFrame != _frameNumber) {
            pixman_image_unref(it->second.image);
            it = _tintedCopies.erase(it);
        } else {
            ++it;
        }
    }
}

void SoftwareCompositor::onTextureDestroyed(std::uint64_t textureId)
{
    const auto found = _pictures.find(textureId);
    if (found != _pictures.end()) {
        pixman_image_unref(found->second.image);
        _pictures.erase(found);
    }
    for (auto it = _tintedCopies.begin(); it != _tintedCopies.end();) {
        if (it->first[0] == textureId) {
            pixman_image_unref(it->second.image);
            it = _tintedCopies.erase(it);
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
    return {straight(pixel >> 16 & 0xff), straight(pixel >> 8 & 0xff), straight(pixel & 0xff),
            std::uint8_t(a)};
}

SDL_Surface* SoftwareCompositor::copyFrame() const
{
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, _frame->w, _frame->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!copy) return nullptr;
    for (int y = 0; y < _frame->h; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(copy->pixels) + y * copy->pitch);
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
