/*
 * Checks that ImageHeader finds a picture's width and height in the leading bytes of a PNG or JPEG
 * without decoding it. Sound pictures are written by SDL2_image into a temporary directory; bad
 * ones are a good PNG with one change, or JPEG bytes spelled out by hand. A refusal shows as an
 * empty optional.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "base/FileUtils.h"
#include "base/TempDataDir.h"
#include "resources/ImageHeader.h"

using namespace engine;

namespace {

// The bytes of a w x h PNG as SDL2_image writes it.
std::vector<std::uint8_t> pngBytes(const TempDataDir& dir, int w, int h)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    IMG_SavePNG(s, (dir.path() + "p.png").c_str());
    SDL_FreeSurface(s);
    return FileUtils::getInstance()->getDataFromFile(dir.path() + "p.png");
}

}  // namespace

TEST(ImageHeaderTest, ReadsThePngSizeAndRefusesWhatIsNotASoundHeader)
{
    TempDataDir dir;
    // 300 is 0x012c, so it needs two bytes and a wrong byte order would show; the unlike height 7
    // would reveal swapped sides.
    const std::vector<std::uint8_t> png = pngBytes(dir, 300, 7);
    const auto header = ImageHeader::read(png.data(), png.size());
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->getWidth(), 300);
    EXPECT_EQ(header->getHeight(), 7);
    // The header alone is enough: nothing past it is read.
    EXPECT_TRUE(ImageHeader::read(png.data(), ImageHeader::pngHeaderSize).has_value());

    struct Case {
        const char* what;
        std::size_t at;  // the byte changed, or the length kept when `value` is negative
        int value;
    };
    for (const Case& c : {Case{"cut short", ImageHeader::pngHeaderSize - 1, -1}, Case{"signature", 1, 'Q'},
                          Case{"chunk type", 12, 'i'}, Case{"width changed under its CRC", 18, 0x01},
                          Case{"CRC", 30, 0x00}, Case{"colour type", 25, 5}}) {
        std::vector<std::uint8_t> bytes = png;
        // A byte that already has the wanted value gets the next one, so something really changes.
        // Byte 18 of this PNG is the 0x01 of width 300 (00 00 01 2c), so it becomes 2 and the
        // width would read 556, which the CRC no longer matches.
        if (c.value < 0)
            bytes.resize(c.at);
        else
            bytes[c.at] = static_cast<std::uint8_t>(c.value == bytes[c.at] ? c.value + 1 : c.value);
        EXPECT_FALSE(ImageHeader::read(bytes.data(), bytes.size()).has_value()) << c.what;
    }
    EXPECT_FALSE(ImageHeader::read(nullptr, 0).has_value());
}

TEST(ImageHeaderTest, ReadsAFileFromItsFirstBytes)
{
    TempDataDir dir;
    // Called for the file it leaves behind; the returned bytes are not needed.
    pngBytes(dir, 12, 34);
    const auto header = ImageHeader::readFile(dir.path() + "p.png");
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->getWidth(), 12);
    EXPECT_EQ(header->getHeight(), 34);
    dir.write("text.png", "not a picture");
    EXPECT_FALSE(ImageHeader::readFile(dir.path() + "text.png").has_value());
    EXPECT_FALSE(ImageHeader::readFile(dir.path() + "missing.png").has_value());
}

TEST(ImageHeaderTest, ReadsTheJpegFrameSizeBehindItsOtherSegments)
{
    TempDataDir dir;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 320, 48, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SaveJPG(s, (dir.path() + "p.jpg").c_str(), 80), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    const std::vector<std::uint8_t> jpeg = FileUtils::getInstance()->getDataFromFile(dir.path() + "p.jpg");
    const auto header = ImageHeader::readJpeg(jpeg.data(), jpeg.size());
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->getWidth(), 320);
    EXPECT_EQ(header->getHeight(), 48);

    // A frame header claiming 60000 x 60000 behind an application segment: read, not decoded.
    const std::vector<std::uint8_t> claim = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x04, 'J',  'F',  0xff, 0xc2, 0x00,
                                             0x0b, 0x08, 0xea, 0x60, 0xea, 0x60, 0x01, 0x01, 0x11, 0x00};
    // The first segment's length 4 counts its own two bytes, so skipping it lands on the ff c2
    // marker. There, after length 11 and precision 8, come height and width, both 0xea60 = 234 *
    // 256 + 96 = 60000.
    const auto claimed = ImageHeader::readJpeg(claim.data(), claim.size());
    ASSERT_TRUE(claimed.has_value());
    EXPECT_EQ(claimed->getWidth(), 60000);
    EXPECT_EQ(claimed->getHeight(), 60000);

    const std::vector<std::vector<std::uint8_t>> refused = {
        {},
        {0xff, 0xd8},
        {0x89, 'P', 'N', 'G'},
        {0xff, 0xd8, 0xff, 0xe0, 0x40, 0x00, 0x00},        // a segment longer than the bytes
        {0xff, 0xd8, 0xff, 0xda, 0x00, 0x02, 0xff, 0xd9},  // image data before any frame header
        {0xff, 0xd8, 0xff, 0xc0, 0x00, 0x0b, 0x08, 0x00, 0x00, 0x00, 0x10, 0x01, 0, 0, 0},  // no height
    };
    // The cases are 0, 2, 4, 7, 8 and 15 bytes long, so the size printed on failure tells which
    // one it was.
    for (const auto& bytes : refused)
        EXPECT_FALSE(ImageHeader::readJpeg(bytes.data(), bytes.size()).has_value()) << bytes.size();
}
