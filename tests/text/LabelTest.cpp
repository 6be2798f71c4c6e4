/*
 * Checks that a label's content size follows its string unless a box fixes it, and that visiting a
 * label queues one quad with its texture, tint and position. Every test opens a pool before it
 * creates a label and releases none itself. Sizes are compared with the texture's own pixels, so
 * measuring and drawing have to agree.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "base/AutoreleasePool.h"
#include "scene/RenderQueue.h"
#include "scene/Texture.h"
#include "text/Label.h"

using namespace engine;

TEST(LabelTest, ContentSizeFollowsTheTextOrTheBox)
{
    AutoreleasePool pool;
    Label* label = Label::create("02:00", "Arial Bold", 28);
    ASSERT_NE(label, nullptr);
    const Size first = label->getContentSize();
    EXPECT_GT(first.width, 50);
    EXPECT_GE(first.height, 28);
    label->setString("02:00:00");
    EXPECT_GT(label->getContentSize().width, first.width);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size());
    EXPECT_EQ(label->getTexture(), nullptr);

    Label* boxed = Label::create("", "KABELU.TTF", 14, {80, 20}, TextAlignment::right);
    EXPECT_EQ(boxed->getContentSize(), Size(80, 20));
    boxed->setString("+12.5s");
    EXPECT_EQ(boxed->getContentSize(), Size(80, 20));
}

TEST(LabelTest, DrawsOneQuadOfItsRenderedTextTintedWithItsColour)
{
    AutoreleasePool pool;
    Label* label = Label::create("Dwell", "Arial", 20);
    label->setColor({255, 197, 12});
    label->setOpacity(128);
    label->setPosition(100, 50);
    RenderQueue queue;
    label->visit(queue, AffineTransform::identity());
    ASSERT_EQ(queue.size(), 1u);
    const DrawQuad& quad = queue.getQuads()[0];
    ASSERT_EQ(quad.texture, label->getTexture());
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(quad.color, (Color4B{255, 197, 12, 128}));
    const Size size = label->getContentSize();
    // The position marks the centre: a 50 x 24 label at (100, 50) has this corner at (75, 38).
    EXPECT_EQ(quad.corners[0], Vec2(100 - size.width / 2, 50 - size.height / 2));
    EXPECT_EQ(quad.texture->getPixelSize(), size);

    int inked = 0;
    SDL_Surface* s = quad.texture->getSurface();
    // Rows are stepped by pitch because they may be padded; byte 3 of each four is alpha.
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            inked += static_cast<const std::uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3] > 128;
    EXPECT_GT(inked, 50);
}

// A text changed between two draws is rendered once, as it stands at the draw.
TEST(LabelTest, ATextChangedBetweenDrawsIsRenderedAsItStandsAtTheDraw)
{
    AutoreleasePool pool;
    Label* label = Label::create("0", "Arial", 20);
    // No draw comes between these strings, so only the last may decide the texture.
    for (const char* text : {"1", "12", "123 passengers"}) label->setString(text);
    RenderQueue queue;
    label->visit(queue, AffineTransform::identity());
    ASSERT_EQ(queue.size(), 1u);
    Texture* texture = label->getTexture();
    ASSERT_EQ(queue.getQuads()[0].texture, texture);
    EXPECT_EQ(texture->getPixelSize(), label->getContentSize());
    EXPECT_EQ(label->getTexture(), texture);
    // Copied now, because the next setString may replace the texture this pointer refers to.
    const float longWidth = texture->getPixelSize().width;
    label->setString("1");
    ASSERT_NE(label->getTexture(), nullptr);
    EXPECT_EQ(label->getTexture()->getPixelSize(), label->getContentSize());
    EXPECT_LT(label->getContentSize().width, longWidth);
}
