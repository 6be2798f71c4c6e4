/*
 * Checks which font file a name resolves to, and how text is laid out and turned into pixels. The
 * style helper resolves the font and fills a Style, render returns a surface that the test must
 * free, and inkOf scans its alpha to find where the glyphs landed. Bounds are loose where they
 * depend on glyph shapes and exact where a box sets the size. The last tests hold measure to the
 * size and error that render gives for the same text and style.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "base/FileUtils.h"
#include "base/TempDataDir.h"
#include "text/FontResolver.h"
#include "text/TextRenderer.h"

using namespace engine;

namespace {

std::string baseName(const std::string& path)
{
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path comes back.
    return path.substr(path.rfind('/') + 1);
}

// Columns and rows of the surface that hold any glyph coverage.
struct Ink {
    // The minimums start above and the maximums below any real coordinate, so the first inked
    // pixel sets all four. A blank surface leaves maxX and maxY at -1.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    int pixels = 0;
};

Ink inkOf(SDL_Surface* s)
{
    Ink ink;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            // Pixels under half coverage are dropped, so faint smoothed edges don't widen the
            // bounds.
            if (p[3] < 128) continue;
            ++ink.pixels;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
}

// A zero side in the box leaves that side to the text: {} sets one unwrapped line, {50, 0} wraps
// at 50 pixels and lets the height grow.
TextRenderer::Style style(const std::string& font, int size, Size box = {},
                          TextAlignment h = TextAlignment::left,
                          VerticalTextAlignment v = VerticalTextAlignment::top)
{
    TextRenderer::Style s;
    s.fontFile = FontResolver::getInstance()->resolve(font);
    s.pixelSize = size;
    s.box = box;
    s.hAlign = h;
    s.vAlign = v;
    return s;
}

}  // namespace

TEST(FontResolverTest, ContentFontNamesResolveToInstalledStandIns)
{
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"Arial", "LiberationSans-Regular.ttf"},
        {"Arial Bold", "LiberationSans-Bold.ttf"},
        {"KABELU.TTF", "URWGothic-Demi.otf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(baseName(FontResolver::getInstance()->resolve(c.name)), c.file) << c.name;
    const std::string cjk = FontResolver::getInstance()->resolveFallback(U'站');
    EXPECT_NE(cjk.find("wqy"), std::string::npos) << cjk;
}

TEST(FontResolverTest, AFontShippedWithTheAssetsWinsOverInstalledFaces)
{
    TempDataDir assets;
    // Resolved before the search paths change, as this installed file is the source of the copy
    // below.
    const std::string installed = FontResolver::getInstance()->resolve("Arial Bold");
    std::filesystem::create_directory(assets.path() + "fonts");
    std::filesystem::copy_file(installed, assets.path() + "fonts/ShippedFace.ttf");
    // The search paths belong to a shared instance. If they weren't put back, later tests would
    // look for fonts in this test's directory.
    const std::vector<std::string> previous = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->setSearchPaths({assets.path()});
    // An EXPECT rather than an ASSERT, so that a failure still reaches the line that restores the
    // paths.
    EXPECT_EQ(FontResolver::getInstance()->resolve("ShippedFace.ttf"),
              assets.path() + "fonts/ShippedFace.ttf");
    FileUtils::getInstance()->setSearchPaths(previous);
}

TEST(TextRendererTest, TextIsMeasuredAndDrawnWhite)
{
    Size size;
    std::string error;
    SDL_Surface* s = TextRenderer::render("Dwell", style("Arial", 20), size, error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(size.width, s->w);
    EXPECT_GT(size.width, 40);
    EXPECT_LT(size.width, 70);
    EXPECT_GE(size.height, 20);
    EXPECT_LE(size.height, 26);
    EXPECT_GT(inkOf(s).pixels, 50);
    const auto* p = static_cast<const std::uint8_t*>(s->pixels);
    EXPECT_EQ(p[0], 255);  // colour comes from the tint, not the pixels
    SDL_FreeSurface(s);
}

TEST(TextRendererTest, BoxWrapsWordsAndAlignsTheBlock)
{
    struct Case {
        TextAlignment h;
        VerticalTextAlignment v;
    };
    // Each horizontal and each vertical alignment appears once, paired, rather than in all nine
    // combinations.
    const Case cases[] = {{TextAlignment::left, VerticalTextAlignment::top},
                          {TextAlignment::center, VerticalTextAlignment::center},
                          {TextAlignment::right, VerticalTextAlignment::bottom}};
    const Size box(120, 200);
    for (const Case& c : cases) {
        Size size;
        std::string error;
        SDL_Surface* s = TextRenderer::render("platform doors close now please",
                                              style("Arial", 16, box, c.h, c.v), size, error);
        ASSERT_NE(s, nullptr) << error;
        EXPECT_EQ(size, box);
        const Ink ink = inkOf(s);
        // One line of 16 pixel text stays well under 40 rows of ink, so a larger span proves that
        // the text wrapped.
        const int textHeight = ink.maxY - ink.minY;
        EXPECT_GT(textHeight, 40) << "wrapped onto several lines";
        EXPECT_LT(ink.maxX, 120);
        if (c.h == TextAlignment::left) {
            EXPECT_LT(ink.minX, 4);
        }
        if (c.h == TextAlignment::right) {
            // Columns run from 0 to 119, so the ink must end within the last seven; the slack
            // allows for the space beside a glyph.
            EXPECT_GT(ink.maxX, 112);
        }
        if (c.v == VerticalTextAlignment::top) {
            EXPECT_LT(ink.minY, 8);
        }
        if (c.v == VerticalTextAlignment::bottom) {
            EXPECT_GT(ink.maxY, 190);
        }
        if (c.v == VerticalTextAlignment::center) {
            // The midpoint of the ink is compared with half of the box height of 200: ink from row
            // 72 to 126 gives 99, which passes.
            EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 100, 8);
        }
        SDL_FreeSurface(s);
    }
}

TEST(TextRendererTest, ChineseTextIsDrawnWithAFallbackAndWrapsBetweenCharacters)
{
    Size wide, narrow;
    std::string error;
    SDL_Surface* line = TextRenderer::render("月台乘客请排队", style("Arial", 20), wide, error);
    ASSERT_NE(line, nullptr) << error;
    // Liberation Sans has no ideographs: a box per character would be thin.
    EXPECT_GT(inkOf(line).pixels, 7 * 40);
    // An ideograph is about as wide as the font size, so two take 40 of the 50 pixels and a third
    // would need 60. Seven characters therefore need four lines though the text has no spaces; the
    // check asks for the height of three.
    SDL_Surface* wrapped = TextRenderer::render("月台乘客请排队", style("Arial", 20, {50, 0}), narrow, error);
    ASSERT_NE(wrapped, nullptr) << error;
    EXPECT_EQ(narrow.width, 50);
    EXPECT_GE(narrow.height, 3 * wide.height);
    SDL_FreeSurface(line);
    SDL_FreeSurface(wrapped);
}

TEST(TextRendererTest, AWordWiderThanTheBoxIsBrokenAndMissingFontsAreReported)
{
    Size size;
    std::string error;
    SDL_Surface* s =
        TextRenderer::render("Superlongwordwithoutspaces", style("Arial", 16, {40, 0}), size, error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_LE(inkOf(s).maxX, 40);
    // The zero box height lets the text grow downwards, and more than 48 pixels means that the
    // word was split over several lines.
    EXPECT_GT(size.height, 3 * 16);
    SDL_FreeSurface(s);

    TextRenderer::Style missing;
    missing.fontFile = "/nonexistent/font.ttf";
    // Failure is a null surface plus a message in error, so there is nothing to free here.
    EXPECT_EQ(TextRenderer::render("x", missing, size, error), nullptr);
    EXPECT_NE(error.find("cannot open font"), std::string::npos);
}

// Labels take their size from measure() and render only when drawn: both
// must lay a text out the same way.
TEST(TextRendererTest, MeasureGivesTheSizeRenderGives)
{
    struct Case {
        const char* text;
        TextRenderer::Style style;
    };
    // The cases cover empty text without and with a box, wrapping at words, wrapping with mixed
    // scripts, and a line break in the text itself with no box to align in.
    for (const Case& c : {Case{"Dwell", style("Arial", 20)}, Case{"", style("Arial", 20)},
                          Case{"", style("KABELU.TTF", 14, {80, 20})},
                          Case{"platform doors close now please", style("Arial", 18, {90, 0})},
                          Case{"月台乘客请排队 queue", style("Arial Bold", 20, {50, 0})},
                          Case{"two\nlines", style("Arial", 16, {0, 0}, TextAlignment::right)}}) {
        Size rendered;
        std::string renderError, measureError;
        SDL_Surface* s = TextRenderer::render(c.text, c.style, rendered, renderError);
        EXPECT_EQ(TextRenderer::measure(c.text, c.style, measureError), rendered) << c.text;
        EXPECT_EQ(measureError, renderError) << c.text;
        // SDL_FreeSurface ignores null, so a case that yields no surface needs no check of its
        // own.
        SDL_FreeSurface(s);
    }
    TextRenderer::Style missing;
    missing.fontFile = "/nonexistent/font.ttf";
    std::string error;
    EXPECT_EQ(TextRenderer::measure("x", missing, error), Size());
    EXPECT_NE(error.find("cannot open font"), std::string::npos);
}

// Sizes are kept per text, font, size and box: asked again, and asked for the
// same text in a style that differs in one of them, measure still gives what
// render lays out; a font that cannot be opened fails every time.
TEST(TextRendererTest, KeptSizesAnswerOnlyForTheSameTextAndStyle)
{
    const std::string text = "platform doors close now please";
    // The second to fourth styles differ from the first in size, font and box width; the fifth
    // differs from the fourth only in box height. A kept size looked up without one of these would
    // answer for the wrong style.
    const TextRenderer::Style styles[] = {style("Arial", 18), style("Arial", 24), style("Arial Bold", 18),
                                          style("Arial", 18, {90, 0}), style("Arial", 18, {90, 40})};
    // By the second pass every style has been measured, so a kept answer is compared with a fresh
    // render.
    for (int pass = 0; pass < 2; ++pass) {
        for (const TextRenderer::Style& s : styles) {
            Size rendered;
            std::string error;
            SDL_FreeSurface(TextRenderer::render(text, s, rendered, error));
            EXPECT_EQ(TextRenderer::measure(text, s, error), rendered)
                << "pass " << pass << ", " << s.fontFile << " " << s.pixelSize << " " << s.box.width << "x"
                << s.box.height;
        }
    }
    TextRenderer::Style missing;
    missing.fontFile = "/nonexistent/font.ttf";
    for (int pass = 0; pass < 2; ++pass) {
        // A new string each pass: a failure remembered without its message would leave it empty
        // the second time.
        std::string error;
        EXPECT_EQ(TextRenderer::measure("x", missing, error), Size());
        EXPECT_NE(error.find("cannot open font"), std::string::npos);
    }
}
