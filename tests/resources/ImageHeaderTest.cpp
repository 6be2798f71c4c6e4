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
    pngBytes(dir, 12, 34);
    const auto header = ImageHeader::readFile(dir.path() + "p.png");
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->getWidth(), 12);
    EXPECT_EQ(header->getHeight(), 34);
    dir.write("text.png", "not a picture");
    EXPECT_FALSE(ImageHeader::readFile(dir.path() + "text.png").has_value());
    EXPECT_FALSE(ImageHeader::readFile(dir.path() + "missing.png").has_value());
}
