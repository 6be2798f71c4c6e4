/*
 * Checks what a sprite hands to the renderer: the corners, texture coordinates, colour and blend
 * mode of its quad, and the content size behind them. Sprites are built on one blank 200 x 100
 * texture, so expected coordinates can be worked out by dividing pixel positions by those sizes.
 * Other tests cover how a sprite finds its picture, by frame name through a resolver and the frame
 * cache, or by file through the texture cache. The resolver, the caches and the assert reporter
 * are shared state and are reset so that tests do not affect each other.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "base/TempDataDir.h"

#include "base/AssertReporter.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/RenderQueue.h"
#include "scene/SceneTestFixture.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scene/Texture.h"

using namespace engine;

namespace {

class SpriteTest : public scenetest::SceneTestFixture {
protected:
    void SetUp() override
    {
        SceneTestFixture::SetUp();
        texture = Texture::create(SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32));
        // Frames drain the pool, so the fixture holds its own reference until TearDown.
        texture->retain();
    }
    void TearDown() override
    {
        // The resolver is set for all sprites at once, so one left in place would rename frames in
        // later tests.
        Sprite::setFrameNameResolver(nullptr);
        SpriteFrameCache::getInstance()->removeAllSpriteFrames();
        texture->release();
        SceneTestFixture::TearDown();
    }

    // Visits the sprite directly, with an identity transform, so the corners come out in its
    // parent's space without adding it to the scene. The check is an EXPECT, as a fatal one cannot
    // be used in a function that returns a value; hence the empty quad when nothing was drawn.
    DrawQuad drawOne(Sprite* sprite)
    {
        RenderQueue queue;
        sprite->visit(queue, AffineTransform::identity());
        EXPECT_EQ(queue.size(), 1u);
        return queue.size() ? queue.getQuads()[0] : DrawQuad{};
    }

    Texture* texture = nullptr;
};

void expectPoint(Vec2 actual, Vec2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
}

TEST_F(SpriteTest, ContentSizeIsPixelsOverTheScaleFactor)
{
    // One pixel becomes 1 / 0.5 = 2 units, so 200 x 100 pixels measure 400 x 200. The region
    // passed below is in pixels, and its 40 x 20 become 80 x 40.
    Director::getInstance()->setContentScaleFactor(0.5f);
    EXPECT_EQ(texture->getContentSize(), (Size{400, 200}));
    Sprite* sprite = Sprite::createWithTexture(texture, {10, 10, 40, 20});
    EXPECT_EQ(sprite->getContentSize(), (Size{80, 40}));
    EXPECT_EQ(sprite->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
}

TEST_F(SpriteTest, QuadCoversTheTrimmedPictureInsideItsOriginalSize)
{
    // 40 x 20 stored, from an 60 x 40 original, its centre 4 right and 2 up.
    SpriteFrame* frame = SpriteFrame::create(texture, {20, 10, 40, 20}, false, {4, 2}, {60, 40});
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setAnchorPoint({0, 0});
    EXPECT_EQ(sprite->getContentSize(), (Size{60, 40}));
    const DrawQuad quad = drawOne(sprite);
    EXPECT_EQ(quad.texture, texture);
    // The margins are (60 - 40) / 2 + 4 = 14 on the left and (40 - 20) / 2 + 2 = 12 at the bottom;
    // adding 40 x 20 gives the opposite corner.
    expectPoint(quad.corners[0], {14, 12});
    expectPoint(quad.corners[3], {54, 32});
    // The region spans x 20 to 60 of 200 and y 10 to 30 of 100, so both u and v run from 0.1 to
    // 0.3.
    expectPoint(quad.texCoords[0], {0.1f, 0.3f});  // bottom left: v grows downward
    expectPoint(quad.texCoords[3], {0.3f, 0.1f});

    sprite->setFlipX(true);
    const DrawQuad flipped = drawOne(sprite);
    // The flip mirrors within the original width, margins included: the left edge becomes 60 - 54
    // = 6. The u coordinates change sides as well.
    expectPoint(flipped.corners[0], {6, 12});
    expectPoint(flipped.texCoords[0], {0.3f, 0.3f});
}

TEST_F(SpriteTest, RotatedFrameReadsItsRegionTurnedBack)
{
    // Stored turned clockwise: the 40 x 20 picture covers 20 x 40 pixels.
    SpriteFrame* frame = SpriteFrame::create(texture, {100, 0, 40, 20}, true);
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(sprite->getContentSize(), (Size{40, 20}));
    // The region on the texture spans x 100 to 120 of 200 and y 0 to 40 of 100, so u runs from 0.5
    // to 0.6 and v from 0 to 0.4. Going along the picture's bottom edge, from corner 0 to corner
    // 1, therefore changes v and not u.
    const DrawQuad quad = drawOne(sprite);
    expectPoint(quad.texCoords[0], {0.5f, 0.0f});  // bottom left of the picture: top left of the region
    expectPoint(quad.texCoords[1], {0.5f, 0.4f});
    expectPoint(quad.texCoords[2], {0.6f, 0.0f});
    expectPoint(quad.texCoords[3], {0.6f, 0.4f});
}

TEST_F(SpriteTest, BlendTintAndDisplayFrame)
{
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setBlendAdditive(true);
    sprite->setColor({181, 222, 236});
    sprite->setOpacity(128);
    DrawQuad quad = drawOne(sprite);
    EXPECT_EQ(quad.blend, BlendMode::additive);
    // Tint and opacity reach the quad as they were set; the colour is not multiplied by the alpha,
    // even for additive blending.
    EXPECT_EQ(quad.color, (Color4B{181, 222, 236, 128}));

    SpriteFrame* small = SpriteFrame::create(texture, {0, 0, 10, 10});
    sprite->setDisplayFrame(small);
    EXPECT_TRUE(sprite->isFrameDisplayed(small));
    // Showing another frame also gives the sprite that frame's size.
    EXPECT_EQ(sprite->getContentSize(), (Size{10, 10}));
    sprite->setBlendAdditive(false);
    EXPECT_EQ(drawOne(sprite).blend, BlendMode::normal);
}

TEST_F(SpriteTest, FrameNamesGoThroughTheResolverAndMissingOnesAreReported)
{
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(texture, {0, 0, 8, 8}), "a_en.png");
    Sprite::setFrameNameResolver([](const std::string& name) {
        const std::string zh = "_zh.png";
        // The strict comparison leaves a name that consists of the suffix alone unchanged. For
        // "a_zh.png" the 7 characters of the suffix are cut off and "a" becomes "a_en.png", the
        // one name in the cache.
        if (name.size() > zh.size() && name.ends_with(zh))
            return name.substr(0, name.size() - zh.size()) + "_en.png";
        return name;
    });
    // Starts the reporter afresh, so the counts below include only reports made by this test.
    AssertReporter::destroyInstance();
    Sprite* sprite = Sprite::createWithSpriteFrameName("a_zh.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), (Size{8, 8}));
    EXPECT_EQ(AssertReporter::getInstance()->getCount(), 0u);

    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
    ASSERT_EQ(AssertReporter::getInstance()->getCount(), 1u);
    // Searching backwards from position 0 can only match at the start, so this checks the
    // beginning of the message and leaves the rest open.
    EXPECT_EQ(
        AssertReporter::getInstance()->getMessages()[0].rfind("Invalid spriteFrameName: nothing.png", 0), 0u);
    AssertReporter::destroyInstance();
}

TEST_F(SpriteTest, PictureFilesComeThroughTheTextureCache)
{
    TempDataDir dir;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 30, 12, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(picture, (dir.path() + "button.png").c_str()), 0);
    SDL_FreeSurface(picture);

    Sprite* sprite = Sprite::create(dir.path() + "button.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), (Size{30, 12}));
    // The same pointer for the same path shows that the sprite took its texture from the cache and
    // did not load a second copy.
    EXPECT_EQ(sprite->getTexture(), TextureCache::getInstance()->addImage(dir.path() + "button.png"));
    EXPECT_EQ(sprite->getTexture()->getSourcePath(), dir.path() + "button.png");
    EXPECT_EQ(Sprite::create(dir.path() + "missing.png"), nullptr);
    // The cache outlasts the test, so its textures are dropped here.
    TextureCache::getInstance()->removeAllTextures();
}

TEST_F(SpriteTest, TextureReloadBumpsTheGeneration)
{
    const unsigned before = texture->getGeneration();
    // The new surface has 24 bits and no alpha, yet the texture holds RGBA32 afterwards, as
    // checked below: setSurface converts what it is given.
    EXPECT_TRUE(texture->setSurface(SDL_CreateRGBSurface(0, 4, 4, 24, 0xff, 0xff00, 0xff0000, 0)));
    EXPECT_EQ(texture->getGeneration(), before + 1);
    EXPECT_EQ(texture->getPixelSize(), (Size{4, 4}));
    EXPECT_EQ(SDL_PIXELFORMAT_RGBA32, texture->getSurface()->format->format);
    // A null surface is refused and leaves the generation as it was, so a changed number means
    // that new pixels were taken.
    EXPECT_FALSE(texture->setSurface(nullptr));
    EXPECT_EQ(texture->getGeneration(), before + 1);
}

}  // namespace
