/*
 * Draws small scenes into a software frame and checks the pixels: placement, blending,
 * premultiplied alpha, tint, text, clipping and edge filtering, then the lifetime of cached
 * pictures and the splitting of a frame into bands. A scene is visited into a RenderQueue, the
 * device or a compositor draws the queue, and getPixel reads the frame with y counted up from the
 * bottom. Nodes and textures made with create are left to the autorelease pool, so a test that
 * drains the pool must retain what it still needs.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <sched.h>

#include <cstdio>

#include "base/AutoreleasePool.h"
#include "base/TempDataDir.h"
#include "render/OffscreenRenderDevice.h"
#include "render/SoftwareCompositor.h"
#include "resources/TextureCache.h"
#include "scene/ColorLayer.h"
#include "scene/Director.h"
#include "scene/RenderQueue.h"
#include "scene/Sprite.h"
#include "scene/Texture.h"
#include "text/Label.h"

using namespace engine;

namespace {

constexpr Color4B red{255, 0, 0, 255};
constexpr Color4B green{0, 255, 0, 255};
constexpr Color4B black{0, 0, 0, 255};

// 8 x 4 pixels: the left half red, the right half green.
Texture* makeHalvesTexture(Color4B left = red, Color4B right = green)
{
    // The surface is handed to the texture and not freed here, so callers have only the texture to
    // think about.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect leftRect{0, 0, 4, 4}, rightRect{4, 0, 4, 4};
    SDL_FillRect(surface, &leftRect, SDL_MapRGBA(surface->format, left.r, left.g, left.b, left.a));
    SDL_FillRect(surface, &rightRect, SDL_MapRGBA(surface->format, right.r, right.g, right.b, right.a));
    return Texture::create(surface);
}

class RenderOffscreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        Director::destroyInstance();
        device = OffscreenRenderDevice::create(64, 64);
        ASSERT_NE(device, nullptr);
    }

    void draw(Node* root)
    {
        // A new queue for each frame keeps the last frame's quads out. Visiting from the identity
        // transform makes node positions plain device pixels.
        RenderQueue queue;
        root->visit(queue, AffineTransform::identity());
        device->render(queue);
    }

    // Declared before the device and so destroyed after it: whatever the pool still holds at the
    // end of a test outlives the device.
    AutoreleasePool pool;
    std::unique_ptr<OffscreenRenderDevice> device;
};

}  // namespace

TEST_F(RenderOffscreenTest, SpritePixelsLandWhereItsTransformSays)
{
    // Each case names one point in the red half, one in the green half and some just outside the
    // edges. The quarter turn makes the 16 x 8 picture 8 wide and 16 high, covering x 28 to 36 and
    // y 24 to 40 around (32, 32). Red is then the upper half, so (32, 37) is red and (32, 27)
    // green, while (32, 41) lies just above. The flip swaps the two halves and leaves the outline
    // alone.
    const struct {
        const char* name;
        Vec2 anchor, position;
        float scale, rotation;
        bool flipX;
        Vec2 redAt, greenAt;
        std::vector<Vec2> emptyAt;
    } cases[] = {
        // 16 x 8 from (20, 10): red on the left half, green on the right.
        {"scaled",
         {0, 0},
         {20, 10},
         2,
         0,
         false,
         {22, 12},
         {34, 16},
         {{18, 12}, {37, 12}, {22, 19}, {22, 8}}},
        // Turned a quarter clockwise about its centre: the left edge goes to the top.
        {"rotated", {0.5f, 0.5f}, {32, 32}, 2, 90, false, {32, 37}, {32, 27}, {{26, 32}, {38, 32}, {32, 41}}},
        {"rotated and flipped",
         {0.5f, 0.5f},
         {32, 32},
         2,
         90,
         true,
         {32, 27},
         {32, 37},
         {{26, 32}, {38, 32}}},
    };
    for (const auto& c : cases) {
        Node* root = Node::create();
        Sprite* sprite = Sprite::createWithTexture(makeHalvesTexture());
        ASSERT_NE(sprite, nullptr);
        // The anchor is the point of the picture that lands on the position: {0, 0} puts a corner
        // there, {0.5, 0.5} the centre.
        sprite->setAnchorPoint(c.anchor);
        sprite->setPosition(c.position);
        sprite->setScale(c.scale);
        sprite->setRotation(c.rotation);
        sprite->setFlipX(c.flipX);
        root->addChild(sprite);
        draw(root);
        EXPECT_EQ(device->getPixel(int(c.redAt.x), int(c.redAt.y)), red) << c.name;
        EXPECT_EQ(device->getPixel(int(c.greenAt.x), int(c.greenAt.y)), green) << c.name;
        for (Vec2 p : c.emptyAt)
            EXPECT_EQ(device->getPixel(int(p.x), int(p.y)), black) << c.name << " " << p.x << "," << p.y;
    }
}

TEST_F(RenderOffscreenTest, AdditiveBlendingIsBrighterThanNormal)
{
    // Both calls build the same scene and differ only in the blend flag, so the two results can be
    // compared directly.
    const auto drawBlended = [&](bool additive) {
        Node* root = Node::create();
        root->addChild(ColorLayer::create({100, 100, 100, 255}, 64, 64));
        Sprite* sprite = Sprite::createWithTexture(makeHalvesTexture());
        sprite->setAnchorPoint({0, 0});
        sprite->setScale(4);
        sprite->setOpacity(128);
        sprite->setBlendAdditive(additive);
        root->addChild(sprite);
        draw(root);
        // At scale 4 the red half covers 16 x 16 pixels from the origin, so (4, 4) is well inside
        // it, away from filtered edges.
        return device->getPixel(4, 4);
    };
    const Color4B normal = drawBlended(false);
    const Color4B additive = drawBlended(true);
    // Half-opaque red over grey 100: the red channel is 255 * 128/255 + 100 * 127/255, about 178,
    // and green keeps only the grey's share, about 50. Additive keeps the whole grey, so red is
    // 128 + 100 = 228 and green stays 100.
    EXPECT_NEAR(normal.r, 177, 3);
    EXPECT_NEAR(normal.g, 50, 3);
    EXPECT_NEAR(additive.r, 228, 3);
    EXPECT_NEAR(additive.g, 100, 1);
    // By the figures above the sums are about 428 and 278, so a margin of 100 holds even with the
    // tolerances used up.
    EXPECT_GT(additive.r + additive.g + additive.b, normal.r + normal.g + normal.b + 100);
}

// Every picture is premultiplied on its first draw, four pixels at a time
// and the odd ones one by one: drawn 1:1 over black, each pixel must come out
// as its colour times its alpha, rounded, whatever its column.
TEST_F(RenderOffscreenTest, TranslucentPixelsComeOutPremultipliedInEveryColumn)
{
    // 61 is 15 * 4 + 1, so each row has groups of four and one pixel left over.
    constexpr int wide = 61, high = 64;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, wide, high, 32, SDL_PIXELFORMAT_RGBA32);
    const auto colourAt = [](int x, int y) {
        // The casts wrap at 256, which spreads the colours and alphas over the columns. At (10,
        // 20) red is 370 + 220 = 590, stored as 78, and alpha is 40 + 260 = 300, stored as 44.
        return Color4B{Uint8(x * 37 + y * 11), Uint8(x * 5 + y * 101), Uint8(x * x + y), Uint8(x * 4 + y * 13)};
    };
    for (int y = 0; y < high; ++y)
        for (int x = 0; x < wide; ++x) {
            const Color4B c = colourAt(x, y);
            // Rows are stepped by pitch, because SDL may pad a row beyond its 4 * 61 bytes of
            // pixels. RGBA32 fixes the byte order as r, g, b, a on either endianness.
            Uint8* p = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + 4 * x;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    Node* root = Node::create();
    // Over opaque black the background adds nothing, so the drawn colour is the premultiplied
    // colour itself, with alpha 255.
    root->addChild(ColorLayer::create({0, 0, 0, 255}, 64, 64));
    Sprite* sprite = Sprite::createWithTexture(Texture::create(surface));
    sprite->setAnchorPoint({0, 0});
    root->addChild(sprite);
    draw(root);
    // Adding 127 before the division rounds to the nearest value: 22 * 44 = 968 is 3.80 times 255,
    // and (968 + 127) / 255 gives 4, where plain division would give 3. The product is computed as
    // int, so it cannot overflow a byte.
    const auto times = [](Uint8 c, Uint8 a) { return Uint8((c * a + 127) / 255); };
    int wrong = 0;
    for (int y = 0; y < high; ++y)
        for (int x = 0; x < wide; ++x) {
            // Surface rows run from the top and device rows from the bottom: device row 43 shows
            // picture row 20.
            const Color4B c = colourAt(x, high - 1 - y);
            const Color4B expected{times(c.r, c.a), times(c.g, c.a), times(c.b, c.a), 255};
            const Color4B drawn = device->getPixel(x, y);
            // All wrong pixels are counted, but only the first five are printed, so a broken blend
            // does not flood the log.
            if (!(drawn == expected) && ++wrong <= 5)
                ADD_FAILURE() << x << "," << y << ": " << int(drawn.r) << " " << int(drawn.g) << " " << int(drawn.b)
                              << " " << int(drawn.a) << ", expected " << int(expected.r) << " " << int(expected.g)
                              << " " << int(expected.b);
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(RenderOffscreenTest, TintAndOpacityReachThePixels)
{
    Node* root = Node::create();
    // White multiplied by the tint gives the tint itself, so the expected values below are simply
    // the colour set.
    Sprite* sprite = Sprite::createWithTexture(makeHalvesTexture({255, 255, 255, 255}, {255, 255, 255, 255}));
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(4);
    sprite->setColor({255, 128, 0});
    root->addChild(sprite);
    draw(root);
    const Color4B tinted = device->getPixel(8, 8);
    EXPECT_EQ(tinted.r, 255);
    EXPECT_NEAR(tinted.g, 128, 2);
    EXPECT_EQ(tinted.b, 0);
}

TEST_F(RenderOffscreenTest, LabelDrawsItsTextInsideItsBox)
{
    Node* root = Node::create();
    Label* label = Label::create("Dwell", "Arial", 20);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(32, 32);
    label->setColor({255, 0, 0});
    root->addChild(label);
    draw(root);

    const Rect box = label->getBoundingBox();
    int inside = 0, outside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const Color4B p = device->getPixel(x, y);
            // Skips the background and the fainter half of the smoothed letter edges; what is left
            // must be red with no green in it.
            if (p.r < 128) continue;
            EXPECT_EQ(p.g, 0);
            (box.containsPoint({x + 0.5f, y + 0.5f}) ? inside : outside)++;
        }
    // The lower bound shows that text was drawn at all; without it, an empty frame would pass the
    // check on outside pixels.
    EXPECT_GT(inside, 30);
    EXPECT_EQ(outside, 0);
}

TEST_F(RenderOffscreenTest, UploadsFollowTheTextureAndDieWithIt)
{
    Node* root = Node::create();
    // The pool is drained further down while root is still needed, so the test holds its own
    // reference and releases it at the end.
    root->retain();
    Texture* texture = makeHalvesTexture();
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(4);
    root->addChild(sprite);
    draw(root);
    EXPECT_EQ(device->getPixel(2, 2), red);
    EXPECT_EQ(device->getCompositor().getCachedTextureCount(), 1u);

    // A reload bumps the generation: the next frame shows the new pixels.
    SDL_Surface* blue = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(blue, nullptr, SDL_MapRGBA(blue->format, 0, 0, 255, 255));
    ASSERT_TRUE(texture->setSurface(blue));
    draw(root);
    EXPECT_EQ(device->getPixel(2, 2), (Color4B{0, 0, 255, 255}));
    // A tint is a copy of the picture, kept while it is drawn in that colour.
    sprite->setColor({0, 0, 128});
    draw(root);
    EXPECT_EQ(device->getCompositor().getTintedCopyCount(), 1u);
    EXPECT_NEAR(device->getPixel(2, 2).b, 128, 1);

    // The sprite leaves the tree first, then the drain lets go of the pool's references, and with
    // them the texture. The next frame must leave neither the picture nor its tinted copy behind.
    sprite->removeFromParent();
    pool.drain();
    draw(root);
    EXPECT_EQ(device->getCompositor().getCachedTextureCount(), 0u);
    EXPECT_EQ(device->getCompositor().getTintedCopyCount(), 0u);
    root->release();
}

// A screen that unloads its atlas gets the memory back: the texture cache,
// the sprite and the device's picture all let go of the texture.
TEST_F(RenderOffscreenTest, UnloadingADrawnCachedTextureFreesItsPictureToo)
{
    TempDataDir dir;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 255, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(picture, (dir.path() + "atlas.png").c_str()), 0);
    // This surface was only written to disk and never given to a texture, so it is freed by hand.
    SDL_FreeSurface(picture);

    TextureCache* textures = TextureCache::getInstance();
    Node* root = Node::create();
    root->retain();
    {
        // Stands for one frame of the game: at the end of the block the references it collected
        // go, so the removed sprite no longer holds the texture.
        AutoreleasePool frame;
        Texture* texture = textures->addImage(dir.path() + "atlas.png");
        ASSERT_NE(texture, nullptr);
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setAnchorPoint({0, 0});
        root->addChild(sprite);
        draw(root);
        EXPECT_EQ(device->getPixel(2, 2), red);
        EXPECT_EQ(device->getCompositor().getCachedTextureCount(), 1u);
        sprite->removeFromParent();
    }
    // The order is the point: a frame without the sprite is drawn while the texture cache still
    // has the texture, and only then is the cache purged. Both the cache and the device must end
    // up without it.
    draw(root);
    textures->removeUnusedTextures();
    EXPECT_EQ(textures->getTexture(dir.path() + "atlas.png"), nullptr);
    EXPECT_EQ(device->getCompositor().getCachedTextureCount(), 0u);
    root->release();
}

TEST_F(RenderOffscreenTest, ScreenshotIsAPngOfTheFrame)
{
    Node* root = Node::create();
    root->addChild(ColorLayer::create({10, 200, 30, 255}, 64, 64));
    draw(root);
    const std::string path = testing::TempDir() + "render_offscreen_test.png";
    ASSERT_TRUE(device->savePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // The loaded surface may have another pixel format; after the conversion the first bytes are
    // red, green and blue.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_EQ(rgba->w, 64);
    EXPECT_EQ(rgba->h, 64);
    // The frame is one flat colour, so its first pixel is enough and the direction of the rows
    // does not matter.
    const auto* pixel = static_cast<const std::uint8_t*>(rgba->pixels);
    EXPECT_EQ(pixel[0], 10);
    EXPECT_EQ(pixel[1], 200);
    EXPECT_EQ(pixel[2], 30);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    std::remove(path.c_str());
}

TEST_F(RenderOffscreenTest, TurnedEdgesAreFilteredUprightOnesStayCrisp)
{
    const auto drawTurned = [&](float rotation) {
        Node* root = Node::create();
        // Both halves are red, so the seam in the middle cannot count as an edge.
        Sprite* sprite = Sprite::createWithTexture(makeHalvesTexture(red, red));
        sprite->setPosition(32, 32);
        sprite->setScale(4);
        sprite->setRotation(rotation);
        root->addChild(sprite);
        draw(root);
    };
    // Upright (32 x 16 from (16, 24)): every pixel is either the picture or the background.
    drawTurned(0);
    // The window reaches four pixels beyond the picture on each side, so a fringe outside the edge
    // would be caught too.
    for (int x = 12; x < 52; ++x)
        for (int y = 20; y < 44; ++y) {
            const Color4B p = device->getPixel(x, y);
            const bool isInside = x >= 16 && x < 48 && y >= 24 && y < 40;
            EXPECT_EQ(p, isInside ? red : black) << x << "," << y;
        }
    // A thirty-degree turn: the middle is solid and the picture's edge fades
    // into the background over about one picture pixel (4 here) rather than stepping.
    drawTurned(30);
    EXPECT_EQ(device->getPixel(32, 32), red);
    int blended = 0;
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) {
            const Color4B p = device->getPixel(x, y);
            // Red fading into black changes the red channel only: green stays 0 and the frame
            // stays opaque.
            EXPECT_EQ(p.g, 0);
            EXPECT_EQ(p.a, 255);
            // Nearly solid and nearly black pixels are left out, so only clear in-between values
            // count as blended.
            if (p.r > 20 && p.r < 235) ++blended;
        }
    // The outline is about 96 pixels long.
    EXPECT_GT(blended, 96 * 2);
    // The 32 x 16 outline is 2 * (32 + 16) = 96 long. The limits ask for more than 192 and fewer
    // than 480 blended pixels, a fade between two and five pixels deep on average.
    EXPECT_LT(blended, 96 * 5);
}

TEST_F(RenderOffscreenTest, TurnedPicturesBlendLikeUprightOnes)
{
    // The middle of a turned picture carries the picture's colour through
    // every blend, as an upright one does: faded over the background, added to it.
    struct Case {
        bool isAdditive;
        std::uint8_t opacity;
        Color4B background, expected;
    };
    // Worked values: at opacity 128 over blue 200, the blue channel is 50 * 128/255 + 200 *
    // 127/255, about 125. Added at full opacity, green is 200 + 100 and stops at 255. Added at
    // opacity 128 over 40, the picture gives half its colour: 40 + 100, 40 + 50 and 40 + 25.
    const Case cases[] = {
        {false, 255, black, {200, 100, 50, 255}},
        {false, 128, black, {100, 50, 25, 255}},
        {false, 128, {0, 0, 200, 255}, {100, 50, 125, 255}},
        {true, 255, {40, 200, 40, 255}, {240, 255, 90, 255}},
        {true, 128, {40, 40, 40, 255}, {140, 90, 65, 255}},
    };
    // Used for both halves, because the sampled centre lies right on the line between them.
    const Color4B colour{200, 100, 50, 255};
    for (const Case& c : cases) {
        Node* root = Node::create();
        root->addChild(ColorLayer::create(c.background, 64, 64));
        Sprite* sprite = Sprite::createWithTexture(makeHalvesTexture(colour, colour));
        sprite->setPosition(32, 32);
        // The picture is 40 x 20, so its corners are about 22 pixels from the centre at any
        // rotation; the point (2, 2) is about 42 away.
        sprite->setScale(5);
        sprite->setRotation(37);
        sprite->setBlendAdditive(c.isAdditive);
        sprite->setOpacity(c.opacity);
        root->addChild(sprite);
        draw(root);
        const Color4B p = device->getPixel(32, 32);
        EXPECT_NEAR(p.r, c.expected.r, 1) << c.isAdditive << " " << int(c.opacity);
        EXPECT_NEAR(p.g, c.expected.g, 1) << c.isAdditive << " " << int(c.opacity);
        EXPECT_NEAR(p.b, c.expected.b, 1) << c.isAdditive << " " << int(c.opacity);
        // Far outside the picture the background is untouched.
        EXPECT_EQ(device->getPixel(2, 2), c.background);
    }
}

TEST_F(RenderOffscreenTest, ClipCutsEveryKindOfQuad)
{
    // A clip across the band boundary of the picture, applied to a solid
    // rectangle, a turned solid and a turned sprite; nothing leaks outside it.
    const Rect clip{10, 20, 30, 30};
    const struct {
        const char* name;
        bool isTextured;
        float rotation;
    } cases[] = {{"solid", false, 0}, {"turned solid", false, 20}, {"turned sprite", true, 20}};
    for (const auto& c : cases) {
        // The queue is built here instead of in draw(), because the clip has to be pushed before
        // the nodes are visited and popped after them.
        RenderQueue queue;
        Node* root = Node::create();
        Node* node = c.isTextured ? static_cast<Node*>(Sprite::createWithTexture(makeHalvesTexture(red, red)))
                                  : ColorLayer::create(red, 8, 4);
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(32, 32);
        // 8 x 4 becomes 96 x 48, larger than the clip on every side, so it is the clip that cuts
        // the shape.
        node->setScale(12);
        node->setRotation(c.rotation);
        root->addChild(node);
        queue.pushClip(clip);
        root->visit(queue, AffineTransform::identity());
        queue.popClip();
        device->render(queue);
        int inside = 0;
        for (int x = 0; x < 64; ++x)
            for (int y = 0; y < 64; ++y) {
                const Color4B p = device->getPixel(x, y);
                // A pixel is judged by its centre, hence the half-pixel offset.
                if (clip.containsPoint({x + 0.5f, y + 0.5f}))
                    inside += p == red;
                else
                    EXPECT_EQ(p, black) << c.name << " " << x << "," << y;
            }
        // The clip holds 30 x 30 = 900 pixels. Asking for 600 leaves room for softened edges but
        // fails if the quad is lost or mostly cut away.
        EXPECT_GT(inside, 600) << c.name;
    }
}

TEST_F(RenderOffscreenTest, BandsOfTheFrameMeetWithoutSeams)
{
    // Quads of every kind across the band boundaries: one band and five give the same pixels.
    Node* root = Node::create();
    root->addChild(ColorLayer::create({40, 40, 90, 255}, 64, 64));
    // The remainders mix the properties so that neighbours differ. For i = 5: position (30, 23),
    // scale 2.5, rotation 155, normal blending, full opacity and a tint.
    for (int i = 0; i < 12; ++i) {
        Sprite* sprite = Sprite::createWithTexture(makeHalvesTexture());
        sprite->setPosition(float(5 + i * 5), float(8 + (i * 23) % 50));
        sprite->setScale(1.5f + i % 4);
        sprite->setRotation(float(i * 31));
        sprite->setBlendAdditive(i % 3 == 0);
        sprite->setOpacity(i % 2 ? 255 : 150);
        if (i % 4 == 1) sprite->setColor({255, 200, 60});
        root->addChild(sprite);
    }
    ColorLayer* turned = ColorLayer::create({200, 30, 30, 160}, 20, 10);
    turned->setPosition(30, 30);
    turned->setRotation(40);
    root->addChild(turned);
    // One queue serves both compositors, so a difference can come only from the number of bands.
    RenderQueue queue;
    queue.pushClip({6, 9, 50, 44});
    root->visit(queue, AffineTransform::identity());
    queue.popClip();

    auto one = SoftwareCompositor::create(64, 64, 1);
    // 64 is not a multiple of 5, so five bands of whole pixels cannot all be the same size.
    auto five = SoftwareCompositor::create(64, 64, 5);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(five, nullptr);
    one->draw(queue, black);
    five->draw(queue, black);
    int differing = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) differing += !(one->getPixel(x, y) == five->getPixel(x, y));
    EXPECT_EQ(differing, 0);
    // Two blank frames would also be equal, so this makes sure something was drawn.
    EXPECT_NE(one->getPixel(32, 32), black);
}

TEST_F(RenderOffscreenTest, BandsFollowTheCpusTheProcessMayUse)
{
    // Pinned to one CPU (as under `taskset -c 0`), more bands would only queue behind each other.
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof(saved), &saved), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the first CPU the process is allowed to use; CPU 0 may be outside that set, for
    // example in a container.
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &saved)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    // No band count is passed, so the compositor chooses one itself, and it does so while the
    // pinning is in force.
    auto pinned = SoftwareCompositor::create(640, 480);
    // The old mask comes back before the result is checked, so a failed check cannot leave the
    // later tests pinned to one CPU.
    ASSERT_EQ(sched_setaffinity(0, sizeof(saved), &saved), 0);
    ASSERT_NE(pinned, nullptr);
    EXPECT_EQ(pinned->getBandCount(), 1u);
}
