/*
 * Converts between SDL surfaces and PVR textures packed in a zlib-compressed CCZ container.
 * Decoding checks the 16-byte CCZ header, inflates the rest into a buffer of the promised length
 * and passes it to decodePvr, which recognises a version 3 or an older header, checks format,
 * sides and data size, and has makeSurface copy the pixels into straight-alpha RGBA. Encoding goes
 * the other way and writes version 3 only. CCZ header numbers are big-endian, PVR ones
 * little-endian.
 */
#include "resources/PvrCczImage.h"

#include <SDL.h>
#include <zlib.h>

#include <cstring>

namespace engine {

namespace {

constexpr std::size_t cczHeaderSize = 16;
constexpr std::size_t pvrHeaderSize = 52;
constexpr std::uint32_t pvr3Version = 0x03525650;              // "PVR\3" read little-endian
constexpr std::uint64_t pvr3Rgba8888 = 0x0808080861626772ull;  // 'r','g','b','a' with 8 bits each
constexpr std::uint64_t pvr3Bgra8888 = 0x0808080861726762ull;  // 'b','g','r','a'
constexpr std::uint32_t pvr3Premultiplied = 0x02;
constexpr std::uint32_t pvr2Rgba8888 = 0x12;
// A decompressed texture larger than this is a corrupt or hostile length field.
constexpr std::uint32_t maxUncompressed =
    4 * pvrHeaderSize + 4u * PvrCczImage::maxSide * PvrCczImage::maxSide;

std::uint32_t readBig32(const std::uint8_t* p)
{
    return (p[0] << 24u) | (p[1] << 16u) | (p[2] << 8u) | p[3];
}
std::uint16_t readBig16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>((p[0] << 8u) | p[1]);
}
std::uint32_t readLittle32(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8u) | (p[2] << 16u) | (std::uint32_t(p[3]) << 24u);
}
std::uint64_t readLittle64(const std::uint8_t* p)
{
    // The upper half is widened before the shift, since shifting a 32-bit value by 32 is
    // undefined.
    return readLittle32(p) | (std::uint64_t(readLittle32(p + 4)) << 32u);
}

void writeBig32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    // Highest byte first: 0x01020304 is appended as 01 02 03 04, and by writeLittle32 as 04 03 02
    // 01.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}
void writeLittle32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Copies width × height 4-byte pixels into a new RGBA surface; `order` gives
// the source byte index of red, green, blue and alpha.
SDL_Surface* makeSurface(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height,
                         const int order[4], bool isPremultiplied, std::string& error)
{
    // RGBA32 means the bytes lie in memory as R, G, B, A on any machine, so dst[0] is red
    // regardless of endianness.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(width), static_cast<int>(height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("cannot allocate the image: ") + SDL_GetError();
        return nullptr;
    }
    const bool isPlainCopy =
        !isPremultiplied && order[0] == 0 && order[1] == 1 && order[2] == 2 && order[3] == 3;
    for (std::uint32_t y = 0; y < height; ++y) {
        // Rows are placed by pitch, as SDL may pad them; the source rows are tightly packed.
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + std::size_t(y) * surface->pitch;
        if (isPlainCopy) {
            std::memcpy(row, pixels + std::size_t(y) * width * 4, std::size_t(width) * 4);
            continue;
        }
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* src = pixels + (std::size_t(y) * width + x) * 4;
            std::uint8_t* dst = row + std::size_t(x) * 4;
            const std::uint8_t a = src[order[3]];
            for (int c = 0; c < 3; ++c) {
                std::uint8_t v = src[order[c]];
                // Undoes the premultiplication: 64 at alpha 128 becomes 64 * 255 / 128 = 127. A
                // colour above its alpha, such as 200 at 100, would give 510 and is capped at 255.
                // Alpha 0 is left out because it would divide by zero, 255 because nothing would
                // change.
                if (isPremultiplied && a != 0 && a != 255)
                    v = static_cast<std::uint8_t>(std::min(255, v * 255 / a));
                dst[c] = v;
            }
            dst[3] = a;
        }
    }
    return surface;
}

bool checkSides(std::uint32_t width, std::uint32_t height, std::string& error)
{
    // Has to pass before the sides are multiplied: two arbitrary 32-bit sides times 4 can overflow
    // even 64 bits.
    if (width == 0 || height == 0 || width > PvrCczImage::maxSide || height > PvrCczImage::maxSide) {
        error = "image size " + std::to_string(width) + "x" + std::to_string(height) + " out of range";
        return false;
    }
    return true;
}

}  // namespace

SDL_Surface* PvrCczImage::decode(const std::vector<std::uint8_t>& bytes, std::string& error)
{
    if (bytes.size() < cczHeaderSize) {
        error = "file too short for a CCZ header";
        return nullptr;
    }
    const std::uint8_t* header = bytes.data();
    // Both endings get through here so that an encrypted file, "CCZp", receives its own message
    // below.
    if (std::memcmp(header, "CCZ", 3) != 0 || (header[3] != '!' && header[3] != 'p')) {
        error = "not a CCZ file";
        return nullptr;
    }
    if (header[3] == 'p') {
        error = "encrypted CCZ files are not supported";
        return nullptr;
    }
    if (readBig16(header + 4) != 0) {
        error = "unsupported CCZ compression method " + std::to_string(readBig16(header + 4));
        return nullptr;
    }
    // The length comes from the file, so it is bounded before that much memory is allocated.
    // Anything shorter than a PVR header could not be decoded anyway.
    const std::uint32_t length = readBig32(header + 12);
    if (length < pvrHeaderSize || length > maxUncompressed) {
        error = "CCZ uncompressed length " + std::to_string(length) + " out of range";
        return nullptr;
    }
    std::vector<std::uint8_t> pvr(length);
    // Goes in as the room available and comes out as the bytes written. Data that inflates to more
    // than `length` makes uncompress fail; data that gives less is caught by the comparison after
    // it.
    uLongf produced = length;
    const int status =
        uncompress(pvr.data(), &produced, bytes.data() + cczHeaderSize, bytes.size() - cczHeaderSize);
    if (status != Z_OK) {
        error = std::string("zlib: ") + zError(status);
        return nullptr;
    }
    if (produced != length) {
        error = "CCZ data shorter than its header says";
        return nullptr;
    }
    // The buffer dies on return, which is fine because makeSurface copies the pixels.
    return decodePvr(pvr.data(), pvr.size(), error);
}

// Tells the two layouts apart by their first four bytes: version 3 starts with its magic number,
// the older one with its header size, confirmed by the "PVR!" tag at byte 44. The caller owns the
// returned surface; null comes with `error` set.
SDL_Surface* PvrCczImage::decodePvr(const std::uint8_t* data, std::size_t size, std::string& error)
{
    if (size < pvrHeaderSize) {
        error = "data too short for a PVR header";
        return nullptr;
    }
    if (readLittle32(data) == pvr3Version) {
        const std::uint32_t flags = readLittle32(data + 4);
        const std::uint64_t format = readLittle64(data + 8);
        // Height is stored before width, here and in the older header.
        const std::uint32_t height = readLittle32(data + 24);
        const std::uint32_t width = readLittle32(data + 28);
        const std::uint32_t metaDataSize = readLittle32(data + 48);
        static constexpr int rgba[4] = {0, 1, 2, 3};
        static constexpr int bgra[4] = {2, 1, 0, 3};
        const int* order = format == pvr3Rgba8888 ? rgba : format == pvr3Bgra8888 ? bgra : nullptr;
        if (!order) {
            error = "PVR pixel format is not uncompressed 32-bit RGBA";
            return nullptr;
        }
        if (!checkSides(width, height, error)) return nullptr;
        // Added up in 64 bits so a huge metadata size cannot wrap around. A 2x2 image without
        // metadata needs 52 + 0 + 16 = 68 bytes. Extra bytes after the first image are allowed and
        // ignored.
        const std::uint64_t need =
            std::uint64_t(pvrHeaderSize) + metaDataSize + std::uint64_t(width) * height * 4;
        if (need > size) {
            error = "PVR pixel data truncated";
            return nullptr;
        }
        return makeSurface(data + pvrHeaderSize + metaDataSize, width, height, order,
                           (flags & pvr3Premultiplied) != 0, error);
    }
    if (readLittle32(data) == pvrHeaderSize && std::memcmp(data + 44, "PVR!", 4) == 0) {
        const std::uint32_t height = readLittle32(data + 4);
        const std::uint32_t width = readLittle32(data + 8);
        const std::uint32_t flags = readLittle32(data + 16);
        // The low byte of the flags holds the pixel format; the bits above it are not looked at.
        if ((flags & 0xff) != pvr2Rgba8888) {
            error = "PVR pixel format is not uncompressed 32-bit RGBA";
            return nullptr;
        }
        if (!checkSides(width, height, error)) return nullptr;
        if (std::uint64_t(pvrHeaderSize) + std::uint64_t(width) * height * 4 > size) {
            error = "PVR pixel data truncated";
            return nullptr;
        }
        static constexpr int rgba[4] = {0, 1, 2, 3};
        // Pixels under the older header are taken as straight alpha, hence the false.
        return makeSurface(data + pvrHeaderSize, width, height, rgba, false, error);
    }
    error = "not a PVR image";
    return nullptr;
}

// Works on a converted copy, so the source may have another pixel format and is not altered. An
// empty result means the conversion or the compression failed.
std::vector<std::uint8_t> PvrCczImage::encode(SDL_Surface* surface)
{
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return {};
    const auto width = static_cast<std::uint32_t>(rgba->w);
    const auto height = static_cast<std::uint32_t>(rgba->h);

    std::vector<std::uint8_t> pvr;
    pvr.reserve(pvrHeaderSize + std::size_t(width) * height * 4);
    // The field order has to match the offsets decodePvr reads: height lands at byte 24, width at
    // 28 and the metadata size at 48, which completes the 52 bytes.
    writeLittle32(pvr, pvr3Version);
    writeLittle32(pvr, 0);  // flags: straight alpha
    writeLittle32(pvr, static_cast<std::uint32_t>(pvr3Rgba8888));
    writeLittle32(pvr, static_cast<std::uint32_t>(pvr3Rgba8888 >> 32));
    writeLittle32(pvr, 0);  // colour space: linear
    writeLittle32(pvr, 0);  // channel type: unsigned byte, normalised
    writeLittle32(pvr, height);
    writeLittle32(pvr, width);
    for (int field = 0; field < 4; ++field) writeLittle32(pvr, 1);  // depth, surfaces, faces, mipmaps
    writeLittle32(pvr, 0);                                          // metadata size
    for (std::uint32_t y = 0; y < height; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch;
        // Takes only the pixels of each row, leaving out any padding, because the decoder expects
        // packed rows.
        pvr.insert(pvr.end(), row, row + std::size_t(width) * 4);
    }
    SDL_FreeSurface(rgba);

    // compressBound gives the worst case, so the output cannot run out of room. compress2 then
    // replaces it with the real size, to which `out` is cut below.
    uLongf packedSize = compressBound(pvr.size());
    std::vector<std::uint8_t> out(cczHeaderSize + packedSize);
    if (compress2(out.data() + cczHeaderSize, &packedSize, pvr.data(), pvr.size(), Z_BEST_COMPRESSION) !=
        Z_OK)
        return {};
    out.resize(cczHeaderSize + packedSize);
    // These twelve bytes and the four of the length make up cczHeaderSize. Bytes 4 and 5 are the
    // zero compression method decode insists on, and the uncompressed length falls at byte 12,
    // where decode reads it.
    std::vector<std::uint8_t> header = {'C', 'C', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0};
    writeBig32(header, static_cast<std::uint32_t>(pvr.size()));
    std::copy(header.begin(), header.end(), out.begin());
    return out;
}

}  // namespace engine
