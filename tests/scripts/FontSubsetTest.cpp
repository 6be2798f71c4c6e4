// The Chinese font the browser build ships is cut down to the game's characters by
// scripts/web-font-subset: every character of the texts the game reads that the whole font
// draws, the cut draws too, and a character no text holds is left out.
#include <gtest/gtest.h>

#include <SDL_ttf.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/TempDataDir.h"

namespace {

namespace fs = std::filesystem;

// The code points of `bytes`, or nothing where they are not UTF-8 (pictures, sounds).
std::optional<std::vector<char32_t>> decodeUtf8(const std::string& bytes)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char lead = bytes[i];
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xe  ? 2
                          : (lead >> 3) == 0x1e ? 3
                                                : -1;
        if (extra < 0 || i + extra >= bytes.size()) return std::nullopt;
        char32_t cp = extra == 0 ? lead : lead & (0x3f >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = bytes[i + k];
            if ((next & 0xc0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (next & 0x3f);
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

bool isShown(char32_t cp)
{
    return cp >= 0x20 && !(cp >= 0x7f && cp <= 0x9f);
}

// Every character the files under `roots` can show, and printable ASCII.
std::set<char32_t> charactersOf(const std::vector<fs::path>& roots)
{
    std::set<char32_t> found;
    for (char32_t cp = 0x20; cp < 0x7f; ++cp) found.insert(cp);
    for (const fs::path& root : roots) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            if (const auto text = decodeUtf8(bytes.str()))
                for (char32_t cp : *text)
                    if (isShown(cp)) found.insert(cp);
        }
    }
    return found;
}

struct Fonts {
    TTF_Font* whole;
    TTF_Font* subset;
    Fonts(const std::string& subsetFile)
    {
        TTF_Init();
        whole = TTF_OpenFontIndex(DWELL_CJK_FONT, 16, DWELL_CJK_FONT_NUMBER);
        subset = TTF_OpenFont(subsetFile.c_str(), 16);
    }
    ~Fonts()
    {
        if (whole) TTF_CloseFont(whole);
        if (subset) TTF_CloseFont(subset);
        TTF_Quit();
    }
};

TEST(FontSubsetTest, HoldsEveryCharacterOfTheGamesTexts)
{
    const std::set<char32_t> shown = charactersOf({DWELL_ASSET_DIR, DWELL_SOURCE_DIR "/Classes"});
    Fonts fonts(DWELL_FONT_SUBSET);
    ASSERT_NE(fonts.whole, nullptr) << TTF_GetError();
    ASSERT_NE(fonts.subset, nullptr) << TTF_GetError();
    std::string missing;
    int chinese = 0;
    for (char32_t cp : shown) {
        if (!TTF_GlyphIsProvided32(fonts.whole, cp)) continue;
        if (cp >= 0x4e00 && cp <= 0x9fff) ++chinese;
        if (!TTF_GlyphIsProvided32(fonts.subset, cp)) {
            char name[16];
            std::snprintf(name, sizeof name, " U+%04X", static_cast<unsigned>(cp));
            missing += name;
        }
    }
    EXPECT_EQ(missing, "");
    // The bundle's Chinese texts were among those read, and the cut is a small part of the font.
    EXPECT_GT(chinese, 500);
    EXPECT_LT(fs::file_size(DWELL_FONT_SUBSET), fs::file_size(DWELL_CJK_FONT) / 10);
}

TEST(FontSubsetTest, FollowsTheTextsItIsGiven)
{
    TempDataDir dir;
    std::ofstream(dir.path() + "texts") << "鬱 A";
    const std::string command = "'" DWELL_SOURCE_DIR "/scripts/web-font-subset' --font '" DWELL_CJK_FONT
                                "' --font-number " +
                                std::to_string(DWELL_CJK_FONT_NUMBER) + " --output '" + dir.path() +
                                "cut.ttf' '" + dir.path() + "texts' > '" + dir.path() + "out' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << dir.read("out");
    Fonts fonts(dir.path() + "cut.ttf");
    ASSERT_NE(fonts.subset, nullptr) << TTF_GetError();
    const std::pair<char32_t, bool> cases[] = {{U'鬱', true}, {U'A', true}, {U'~', true}, {U'站', false}};
    for (const auto& [cp, held] : cases) {
        ASSERT_TRUE(TTF_GlyphIsProvided32(fonts.whole, cp));
        EXPECT_EQ(TTF_GlyphIsProvided32(fonts.subset, cp) != 0, held) << static_cast<unsigned>(cp);
    }
}

}  // namespace
