/*
 * Tests PvrCczImage, which turns SDL surfaces into PVR data packed as CCZ, a 16-byte header
 * followed by a zlib stream, and back. Valid input comes from encode or is laid out by hand; to
 * damage the inner PVR data a test unpacks it, changes a field and packs it again with wrapCcz, so
 * that the outer layer stays valid. decode returns a surface that the test must free, or null with
 * the reason in the error string.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "resources/PvrCczImage.h"

using namespace engine;

namespace {

// Red follows x, green follows y, and alpha differs by column, so swapped axes, shifted rows or
// mixed-up channels change some pixel. Red wraps past 255 from x = 7 and green from y = 5; the
// images used here stay below that. The caller frees the surface.
SDL_Surface* makeCheckerboard(int w, int h)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are stepped by pitch, not by w * 4, because SDL may pad them.
            auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = static_cast<std::uint8_t>(x * 40);
            p[1] = static_cast<std::uint8_t>(y * 60);
            p[2] = (x + y) % 2 ? 255 : 0;
            p[3] = static_cast<std::uint8_t>(100 + x);
        }
    return s;
}

// Copies the four bytes out, which avoids an unaligned or wrongly typed read. The number depends
// on the machine's byte order, so compare it only with another result of this function.
std::uint32_t pixelAt(SDL_Surface* s, int x, int y)
{
    std::uint32_t v;
    std::memcpy(&v, static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
    return v;
}

// Wraps raw PVR bytes in a CCZ header.
std::vector<std::uint8_t> wrapCcz(const std::vector<std::uint8_t>& pvr)
{
    // compressBound gives the largest possible size to reserve; compress then overwrites size with
    // the real one, so the final resize has to come after it.
    uLongf size = compressBound(pvr.size());
    std::vector<std::uint8_t> out(16 + size);
    compress(out.data() + 16, &size, pvr.data(), pvr.size());
    out.resize(16 + size);
    // Bytes 4 and 5 are the compression method, with 0 for zlib. The last four bytes are the
    // unpacked length, high byte first: 60 bytes of PVR give 0, 0, 0, 60.
    const std::uint8_t header[16] = {'C',
                                     'C',
                                     'Z',
                                     '!',
                                     0,
                                     0,
                                     0,
                                     2,
                                     0,
                                     0,
                                     0,
                                     0,
                                     std::uint8_t(pvr.size() >> 24),
                                     std::uint8_t(pvr.size() >> 16),
                                     std::uint8_t(pvr.size() >> 8),
                                     std::uint8_t(pvr.size())};
    std::memcpy(out.data(), header, 16);
    return out;
}

// Writes the low byte first whatever the machine, so 100000 (0x186A0) becomes A0 86 01 00. It
// overwrites in place and does not grow the vector: at + 4 must not exceed its size.
void putLittle32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x)
{
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<std::uint8_t>(x >> (8 * i));
}

}  // namespace

// The sides are odd and unequal, so an exchange of width and height would show. Alpha lies between
// 100 and 104, so a colour scaled by alpha on the way would show as well.
TEST(PvrCczImageTest, EncodedImageDecodesToTheSamePixels)
{
    SDL_Surface* original = makeCheckerboard(5, 3);
    std::string error;
    SDL_Surface* decoded = PvrCczImage::decode(PvrCczImage::encode(original), error);
    ASSERT_NE(decoded, nullptr) << error;
    EXPECT_EQ(decoded->w, 5);
    EXPECT_EQ(decoded->h, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(pixelAt(decoded, x, y), pixelAt(original, x, y)) << x << "," << y;
    SDL_FreeSurface(decoded);
    SDL_FreeSurface(original);
}

TEST(PvrCczImageTest, ReadsLegacyVersion2Rgba)
{
    // 52-byte version 2 header: header length, height, width, mipmaps, flags
    // (0x12: RGBA 8888), data length, bpp, four masks, "PVR!", surfaces.
    std::vector<std::uint8_t> pvr(52 + 2 * 1 * 4, 0);
    // Fields not written here stay zero: the mipmap count at 12, the masks from 28 to 43 and the
    // surface count at 48. The pixel layout therefore has to come from the flags, not from the
    // masks.
    putLittle32(pvr, 0, 52);
    putLittle32(pvr, 4, 1);  // height
    putLittle32(pvr, 8, 2);  // width
    putLittle32(pvr, 16, 0x12);
    // 2 x 1 pixels of 4 bytes each.
    putLittle32(pvr, 20, 8);
    putLittle32(pvr, 24, 32);
    std::memcpy(pvr.data() + 44, "PVR!", 4);
    // The second pixel is half transparent and must come back as it is, with no division by alpha.
    const std::uint8_t pixels[8] = {10, 20, 30, 255, 40, 50, 60, 128};
    std::memcpy(pvr.data() + 52, pixels, 8);
    std::string error;
    SDL_Surface* decoded = PvrCczImage::decode(wrapCcz(pvr), error);
    ASSERT_NE(decoded, nullptr) << error;
    const auto* p = static_cast<const std::uint8_t*>(decoded->pixels);
    EXPECT_EQ(std::vector<std::uint8_t>(p, p + 8), std::vector<std::uint8_t>(pixels, pixels + 8));
    SDL_FreeSurface(decoded);
}

// The first group of cases damages the CCZ layer of a good file directly, the second changes one
// PVR field under an intact CCZ layer. Each must be stopped by its own check, as the expected
// reason shows.
TEST(PvrCczImageTest, BrokenFilesAreRefusedWithAReason)
{
    SDL_Surface* image = makeCheckerboard(4, 4);
    const std::vector<std::uint8_t> good = PvrCczImage::encode(image);
    SDL_FreeSurface(image);
    // A 52-byte header and 4 x 4 pixels of 4 bytes, 116 in all. uncompress fails if encode
    // produced more than that.
    std::vector<std::uint8_t> rawPvr(52 + 4 * 4 * 4);
    uLongf rawSize = rawPvr.size();
    ASSERT_EQ(uncompress(rawPvr.data(), &rawSize, good.data() + 16, good.size() - 16), Z_OK);

    // Takes the vector by value, so good stays intact for the next case.
    auto withByte = [](std::vector<std::uint8_t> v, std::size_t at, std::uint8_t b) {
        v[at] = b;
        return v;
    };
    // Offsets used below: 0 is the mark at the start, 8 the pixel format, 28 the width and 48 the
    // metadata size.
    auto withPvr = [&](std::size_t at, std::uint32_t value) {
        std::vector<std::uint8_t> v = rawPvr;
        putLittle32(v, at, value);
        return wrapCcz(v);
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // The last length byte goes from 116 to 120, which promises 4 bytes more than the stream
    // holds. The cut at 30 leaves 14 bytes of zlib data after the header. A width of 8 needs 8 x 4
    // x 4 = 128 bytes of pixels where only 64 follow, and 1000 bytes of metadata run past the
    // whole 116.
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"not ccz", withByte(good, 0, 'X'), "not a CCZ"},
        {"encrypted", withByte(good, 3, 'p'), "encrypted"},
        {"bzip2 method", withByte(good, 5, 1), "compression method"},
        {"huge length", withByte(good, 12, 0xff), "out of range"},
        {"truncated stream", std::vector<std::uint8_t>(good.begin(), good.begin() + 30), "zlib"},
        {"length too long", withByte(good, 15, std::uint8_t(good[15] + 4)), "shorter"},
        {"compressed pixels", withPvr(8, 2), "not uncompressed"},
        {"huge width", withPvr(28, 100000), "out of range"},
        {"width past data", withPvr(28, 8), "truncated"},
        {"metadata past data", withPvr(48, 1000), "truncated"},
        {"not pvr", withPvr(0, 7), "not a PVR"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(PvrCczImage::decode(c.bytes, error), nullptr) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(PvrCczImageTest, PremultipliedPixelsComeOutStraight)
{
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    const std::uint8_t premultiplied[4] = {100, 50, 0, 128};
    std::memcpy(image->pixels, premultiplied, 4);
    const std::vector<std::uint8_t> encoded = PvrCczImage::encode(image);
    SDL_FreeSurface(image);
    std::vector<std::uint8_t> pvr(52 + 4);
    uLongf size = pvr.size();
    ASSERT_EQ(uncompress(pvr.data(), &size, encoded.data() + 16, encoded.size() - 16), Z_OK);
    // Set by hand in the unpacked header, then packed again, so decode treats the stored colours
    // as already multiplied by alpha.
    putLittle32(pvr, 4, 0x02);  // premultiplied flag
    std::string error;
    SDL_Surface* decoded = PvrCczImage::decode(wrapCcz(pvr), error);
    ASSERT_NE(decoded, nullptr) << error;
    const auto* p = static_cast<const std::uint8_t*>(decoded->pixels);
    // Each colour is divided by alpha and rounded down: 100 * 255 / 128 = 199.2 gives 199, and 50
    // * 255 / 128 = 99.6 gives 99. Alpha itself is unchanged.
    EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{199, 99, 0, 128}));
    SDL_FreeSurface(decoded);
}
