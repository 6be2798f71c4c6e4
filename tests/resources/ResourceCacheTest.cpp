/*
 * Checks how the texture, sprite frame and animation caches load, share, keep and drop what they
 * are given. The tests write small pictures and atlas lists into a temporary directory that is the
 * only search path, then ask the caches for them by bare name. The red value of a picture serves
 * as its mark: it tells which file, or which state of a rewritten file, a texture's pixels came
 * from. The caches are singletons and outlive a test, so the fixture empties them, and a test that
 * changes a setting puts it back. Textures count as unused only once the autorelease pool has been
 * drained.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "actions/Animation.h"
#include "base/AutoreleasePool.h"
#include "base/FileUtils.h"
#include "base/LogCapture.h"
#include "base/TempDataDir.h"
#include "resources/AnimationCache.h"
#include "resources/PvrCczImage.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/PremultipliedPixels.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scene/Texture.h"

using namespace engine;

namespace {

// An asset directory of its own for each test, searched first.
class ResourceCacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The search paths belong to the whole process, so TearDown has to put them back.
        previousPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({dir.path()});
    }
    void TearDown() override
    {
        // Users go before what they use: first the frames and animations, then whatever the pool
        // still holds, and the textures last, when nothing here refers to them any more.
        SpriteFrameCache::getInstance()->removeAllSpriteFrames();
        AnimationCache::getInstance()->removeAllAnimations();
        pool.drain();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setSearchPaths(previousPaths);
    }

    // A w x h picture filled with one colour.
    static SDL_Surface* picture(int w, int h, std::uint8_t red)
    {
        // RGBA32 means the byte order red, green, blue, alpha on any machine, which redOf relies
        // on. The caller frees the surface.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, red, 0, 0, 255));
        return s;
    }
    void writePng(const std::string& name, int w, int h, std::uint8_t red = 200)
    {
        SDL_Surface* s = picture(w, h, red);
        IMG_SavePNG(s, (dir.path() + name).c_str());
        SDL_FreeSurface(s);
    }
    void writePvrCcz(const std::string& name, int w, int h, std::uint8_t red)
    {
        SDL_Surface* s = picture(w, h, red);
        const std::vector<std::uint8_t> bytes = PvrCczImage::encode(s);
        SDL_FreeSurface(s);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before anything reads it.
        std::ofstream(dir.path() + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A format 2 list of frames named "<prefix>0.png"... laid out in a row of 8 x 8 cells.
    void writeAtlas(const std::string& name, const std::string& texture, const std::string& prefix,
                    int frames)
    {
        // Frame i covers x from i * 8 to i * 8 + 7: with prefix "f", frame 1 is "f1.png" at
        // {{8,0},{8,8}}. The texture must therefore be at least frames * 8 wide for the list to be
        // accepted.
        std::string body;
        for (int i = 0; i < frames; ++i) {
            body += "<key>" + prefix + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" +
                    std::to_string(i * 8) +
                    ",0},{8,8}}</string><key>offset</key><string>{0,0}</string>"
                    "<key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict>";
        }
        std::string meta = "<key>format</key><integer>2</integer>";
        // An empty name leaves the key out altogether, which makes the cache look for a texture
        // after the list's own name.
        if (!texture.empty()) meta += "<key>textureFileName</key><string>" + texture + "</string>";
        dir.write(name, "<plist version=\"1.0\"><dict><key>frames</key><dict>" + body +
                            "</dict><key>metadata</key><dict>" + meta + "</dict></dict></plist>");
    }
    // Reads the first byte of the first pixel. getSurface decodes a texture that has no pixels
    // yet, so this call may also be its first ask; the texture must be one that decodes.
    static std::uint8_t redOf(Texture* texture)
    {
        return static_cast<const std::uint8_t*>(texture->getSurface()->pixels)[0];
    }

    AutoreleasePool pool;
    TempDataDir dir;
    std::vector<std::string> previousPaths;
};

}  // namespace

TEST_F(ResourceCacheTest, TextureIsDecodedOnceAndUnusedOnesAreDropped)
{
    writePng("a.png", 4, 2);
    TextureCache* cache = TextureCache::getInstance();
    Texture* texture = cache->addImage("a.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelSize(), Size(4, 2));
    // The same pointer shows that the second request was served from the cache.
    EXPECT_EQ(cache->addImage("a.png"), texture);
    EXPECT_EQ(cache->getTexture("a.png"), texture);

    texture->retain();  // a sprite still shows it
    writePng("b.png", 1, 1);
    cache->addImage("b.png");
    // Takes away the pool's hold on both textures. After it b.png has no owner but the cache,
    // while a.png still has the reference taken above, and that is the difference
    // removeUnusedTextures goes by.
    pool.drain();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTexture("b.png"), nullptr);
    EXPECT_EQ(cache->getTexture("a.png"), texture);
    texture->release();
}

// A screen's atlas dropped as it leaves comes back with the next screen from
// its kept pixels; a file changed meanwhile is decoded again, and beyond the
// budget the pixels kept first go first.
TEST_F(ResourceCacheTest, PixelsOfADroppedPictureComeBackUnlessItsFileChanged)
{
    TextureCache* cache = TextureCache::getInstance();
    writePng("a.png", 4, 4, 10);
    writePng("b.png", 4, 4, 20);
    // Drawn once, so decoded.
    EXPECT_EQ(redOf(cache->addImage("a.png")), 10);
    EXPECT_EQ(redOf(cache->addImage("b.png")), 20);
    pool.drain();
    cache->removeUnusedTextures();
    // Width times height times four bytes per pixel, 64 here; two such pictures make the 128 bytes
    // expected next.
    constexpr std::size_t fourByFour = 4 * 4 * 4;
    EXPECT_EQ(cache->getKeptBytes(), 2 * fourByFour);
    Texture* a = cache->addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(redOf(a), 10);
    // Pixels taken back into a texture leave the kept store, so only b's 64 bytes remain.
    EXPECT_EQ(cache->getKeptBytes(), fourByFour);

    // Another size, so another stamp whatever the grain of the file clock.
    writePng("b.png", 4, 2, 99);
    Texture* b = cache->addImage("b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getPixelSize(), Size(4, 2));
    EXPECT_EQ(redOf(b), 99);
    // The changed file made b's kept pixels useless: they were dropped and not handed out, which
    // leaves nothing in the store.
    EXPECT_EQ(cache->getKeptBytes(), 0u);

    // Room for a's pixels only: b's, kept after them, push them out.
    cache->setKeptBudget(fourByFour);
    pool.drain();
    cache->removeUnusedTextures();
    // a's 64 bytes were kept first; b's 4 * 2 * 4 = 32 would make 96, over the budget of 64. So
    // a's go and 32 stay.
    EXPECT_EQ(cache->getKeptBytes(), fourByFour / 2);
    cache->setKeptBudget(TextureCache::defaultKeptBudget);
    // Nothing is kept for a any more, so this decodes the file, which still has red 10.
    EXPECT_EQ(redOf(cache->addImage("a.png")), 10);
    cache->removeAllTextures();
    EXPECT_EQ(cache->getKeptBytes(), 0u);
}

TEST_F(ResourceCacheTest, ReloadDecodesTheFileAgainIntoTheSameTexture)
{
    writePng("a.png", 2, 2, 10);
    Texture* texture = TextureCache::getInstance()->addImage("a.png");
    ASSERT_NE(texture, nullptr);
    // The texture stays the same object across a reload, so holders keep a valid pointer; the
    // changed generation is how they can tell that the pixels behind it are new.
    const unsigned generation = texture->getGeneration();
    writePng("a.png", 2, 2, 90);
    TextureCache::getInstance()->reloadAllTextures();
    EXPECT_EQ(redOf(texture), 90);
    EXPECT_NE(texture->getGeneration(), generation);
}

TEST_F(ResourceCacheTest, MissingOrBrokenPicturesGiveNullAndOneLine)
{
    LogCapture capture;
    dir.write("broken.png", "not a picture");
    // The four bytes that open a CCZ file with no header behind them.
    dir.write("broken.pvr.ccz", "CCZ!");
    for (const char* name : {"missing.png", "broken.png", "broken.pvr.ccz"}) {
        // Cleared for each name, so the single line counted below belongs to this picture.
        capture.clear();
        EXPECT_EQ(TextureCache::getInstance()->addImage(name), nullptr) << name;
        EXPECT_EQ(capture.getLines().size(), 1u) << name;
        EXPECT_EQ(capture.countContaining(name), 1u) << name;
    }
}

// A PNG's texture takes its size from the header and decodes its pixels on
// the first ask only (a run that draws nothing never does); a body broken
// past a sound header says so once, on that ask, and the texture draws
// nothing. A texture that goes undecoded leaves nothing kept.
TEST_F(ResourceCacheTest, APngIsSizedByItsHeaderAndDecodedWhenFirstAskedFor)
{
    TextureCache* cache = TextureCache::getInstance();
    writePng("a.png", 6, 3, 40);
    Texture* a = cache->addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPixelSize(), Size(6, 3));
    // The size is known by now, yet nothing has been decoded; the redOf call below is the first
    // ask.
    EXPECT_FALSE(a->hasPixels());
    EXPECT_EQ(redOf(a), 40);
    EXPECT_TRUE(a->hasPixels());

    writePng("b.png", 5, 5, 50);
    cache->addImage("b.png");
    pool.drain();
    cache->removeUnusedTextures();
    // 6 * 3 * 4 is 72 bytes. b.png was dropped before anybody asked for its pixels; had it been
    // decoded, its 5 * 5 * 4 = 100 bytes would be in the sum as well.
    EXPECT_EQ(cache->getKeptBytes(), 6u * 3 * 4);  // a's pixels, none of b's

    std::vector<std::uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(dir.path() + "a.png");
    // The first half still contains the whole header, so addImage succeeds with size 6 x 3 and the
    // damage stays hidden until the pixels are wanted.
    bytes.resize(bytes.size() / 2);
    dir.write("cut.png", std::string(bytes.begin(), bytes.end()));
    LogCapture capture;
    Texture* cut = cache->addImage("cut.png");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getPixelSize(), Size(6, 3));
    EXPECT_TRUE(capture.getLines().empty());
    EXPECT_EQ(cut->getSurface(), nullptr);
    // A second ask for the same broken picture: it gives null again, and the log must still hold
    // one line, not two.
    EXPECT_EQ(cut->takePremultiplied(), nullptr);
    EXPECT_EQ(capture.getLines().size(), 1u);
    EXPECT_EQ(capture.countContaining("cut.png"), 1u);
}

// A texture made before its file was decoded ahead takes the loading
// thread's pixels on its first ask; with decoding ahead off nothing is queued.
TEST_F(ResourceCacheTest, ATextureNotYetDecodedTakesThePixelsDecodedAheadForIt)
{
    TextureCache* cache = TextureCache::getInstance();
    writePng("a.png", 4, 2, 30);
    Texture* a = cache->addImage("a.png");
    ASSERT_NE(a, nullptr);
    cache->preloadImage("a.png");
    // Waits for the loading thread for at most about 5 s (500 times 10 ms), so a stuck preload
    // fails the assertion below and does not hang the test.
    for (int i = 0; i < 500 && cache->isPreloading(); ++i) SDL_Delay(10);
    ASSERT_FALSE(cache->isPreloading());
    // Rewritten after the decoding ahead. Red 30 further down thus proves that the texture took
    // the prepared pixels, as reading the file now would give 99.
    writePng("a.png", 4, 2, 99);
    const auto premultiplied = a->takePremultiplied();
    ASSERT_NE(premultiplied, nullptr);
    // Alpha sits in the top byte and red in the next: 255 << 24 | 30 << 16 is 0xff1e0000. At full
    // alpha premultiplying leaves red at 30.
    EXPECT_EQ(premultiplied->getBits()[0], 255u << 24 | 30u << 16);
    EXPECT_EQ(redOf(a), 30);

    cache->setDecodingAhead(false);
    writePng("b.png", 4, 2, 20);
    cache->preloadImage("b.png");
    EXPECT_FALSE(cache->isPreloading());
    // Switched on again because the cache is shared with the tests that follow.
    cache->setDecodingAhead(true);
    Texture* b = cache->addImage("b.png");
    ASSERT_NE(b, nullptr);
    // Nothing was prepared ahead for b, so there is no premultiplied copy to take; its plain
    // pixels are still decoded on demand.
    EXPECT_EQ(b->takePremultiplied(), nullptr);
    EXPECT_EQ(redOf(b), 20);
}

// Pictures decoded ahead on the loading thread are what addImage hands out
// later (the file changed since shows it); a picture that fails there fails
// in addImage as before, and removeAllTextures forgets what nobody took.
TEST_F(ResourceCacheTest, PreloadedPicturesAreTakenAsDecodedAndFailuresStillLogOneLine)
{
    TextureCache* cache = TextureCache::getInstance();
    // Polls for about 5 s at most and returns whether the queue ran empty, so that the caller can
    // assert on it.
    const auto waitForPreloads = [cache] {
        for (int i = 0; i < 500 && cache->isPreloading(); ++i) SDL_Delay(10);
        return !cache->isPreloading();
    };
    writePng("a.png", 4, 2, 30);
    writePvrCcz("c.pvr.ccz", 2, 2, 70);
    dir.write("broken.png", "not a picture");
    // The queue gets sound pictures of both formats, a broken one, a missing one and a.png a
    // second time; none of them may stall it.
    for (const char* name : {"a.png", "c.pvr.ccz", "broken.png", "missing.png", "a.png"})
        cache->preloadImage(name);
    ASSERT_TRUE(waitForPreloads());
    // Decoding ahead prepares pixels only; a texture enters the cache when addImage asks for it.
    EXPECT_EQ(cache->count(), 0u);
    writePng("a.png", 4, 2, 99);
    Texture* a = cache->addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(redOf(a), 30);
    EXPECT_EQ(a->getPixelSize(), Size(4, 2));
    // Made ready for the software compositor on the loading thread, from the pixels the texture has.
    const auto premultiplied = a->takePremultiplied();
    ASSERT_NE(premultiplied, nullptr);
    EXPECT_EQ(premultiplied->getBits()[0], 255u << 24 | 30u << 16);
    ASSERT_NE(cache->addImage("c.pvr.ccz"), nullptr);
    // This second request finds the texture the line above put into the cache.
    EXPECT_EQ(redOf(cache->addImage("c.pvr.ccz")), 70);
    // Capturing starts after the preloads have finished, so the one line counted is written by
    // addImage.
    LogCapture capture;
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    EXPECT_EQ(capture.countContaining("broken.png"), 1u);

    writePng("b.png", 1, 1, 40);
    cache->preloadImage("b.png");
    ASSERT_TRUE(waitForPreloads());
    // The pixels with red 40 are ready but untaken. If they survived this call, the last line
    // would see 40 and not the 5 now in the file.
    cache->removeAllTextures();
    writePng("b.png", 1, 1, 5);
    EXPECT_EQ(redOf(cache->addImage("b.png")), 5);
}

// A downloaded picture is saved under any name, read back as bytes and shown
// by a sprite that was placed before the picture arrived.
TEST_F(ResourceCacheTest, PictureBytesBecomeAnUncachedTextureASpriteCanShowInPlace)
{
    writePng("fb_1.png", 12, 6, 70);
    writePvrCcz("fb_2.png", 10, 4, 80);  // the format comes from the bytes, not the name
    // All three files are named .png, but this one holds JPEG data and the one before it a packed
    // PVR, so the name is of no help to the decoder.
    SDL_Surface* jpeg = picture(8, 8, 250);
    IMG_SaveJPG(jpeg, (dir.path() + "fb_3.png").c_str(), 95);
    SDL_FreeSurface(jpeg);
    struct Case {
        const char* file;
        Size size;
    };
    for (const Case& c : {Case{"fb_1.png", {12, 6}}, Case{"fb_2.png", {10, 4}}, Case{"fb_3.png", {8, 8}}}) {
        Sprite* sprite = Sprite::create();
        Node* child = Node::create();
        // The child, position and scale are set before the texture comes, to show that init with a
        // texture changes the picture and content size and leaves the rest of the node as it was.
        sprite->addChild(child);
        sprite->setPosition(30, 40);
        sprite->setScale(2);
        Texture* texture = TextureCache::createTextureFromData(
            FileUtils::getInstance()->getDataFromFile(dir.path() + c.file), c.file);
        ASSERT_NE(texture, nullptr) << c.file;
        ASSERT_TRUE(sprite->init(texture)) << c.file;
        EXPECT_EQ(sprite->getTexture(), texture);
        EXPECT_EQ(sprite->getContentSize(), c.size) << c.file;
        EXPECT_EQ(sprite->getPosition(), Vec2(30, 40));
        EXPECT_EQ(sprite->getScale(), 2);
        EXPECT_EQ(child->getParent(), sprite);
    }
    // createTextureFromData works past the cache, so three textures later it still holds none.
    EXPECT_EQ(TextureCache::getInstance()->count(), 0u);

    LogCapture capture;
    for (const std::string& bytes : {std::string(), std::string("not a picture"), std::string("CCZ!")}) {
        capture.clear();
        // The name given here has no file behind it; it serves to identify the picture in the log
        // line.
        EXPECT_EQ(TextureCache::createTextureFromData({bytes.begin(), bytes.end()}, "fb_9.png"), nullptr);
        EXPECT_EQ(capture.getLines().size(), 1u);
        EXPECT_EQ(capture.countContaining("fb_9.png"), 1u);
    }
}

TEST_F(ResourceCacheTest, AtlasPrefersThePvrCczOfItsTextureStem)
{
    struct Case {
        const char* textureName;  // as the list names it ("" for none)
        bool hasPvr;
        bool hasPng;
        std::uint8_t expectedRed;  // 30 from the .pvr.ccz, 60 from the .png
    };
    // The third row names a .pvr.ccz that is not there, and the .png of the same stem steps in. In
    // the last two rows the list names no texture, so the stem p4 comes from "p4.plist" itself.
    const Case cases[] = {
        {"p4.png", true, true, 30},      {"p4.png", false, true, 60},
        {"p4.pvr.ccz", false, true, 60}, {"", true, false, 30},  // the list's own stem
        {"", false, true, 60},
    };
    for (const Case& c : cases) {
        // All cases share the same file names, so the frames, the cached textures and the files of
        // the case before have to go, or they would answer for this one.
        SpriteFrameCache::getInstance()->removeAllSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        std::remove((dir.path() + "p4.pvr.ccz").c_str());
        std::remove((dir.path() + "p4.png").c_str());
        if (c.hasPvr) writePvrCcz("p4.pvr.ccz", 16, 8, 30);
        if (c.hasPng) writePng("p4.png", 16, 8, 60);
        writeAtlas("p4.plist", c.textureName, "f", 2);
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("p4.plist")) << c.textureName;
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("f1.png");
        ASSERT_NE(frame, nullptr);
        // The second 8 x 8 cell, which starts at x 8.
        EXPECT_EQ(frame->getRect(), Rect(8, 0, 8, 8));
        EXPECT_EQ(redOf(frame->getTexture()), c.expectedRed) << c.textureName << " pvr=" << c.hasPvr;
    }
}

TEST_F(ResourceCacheTest, RemovingAnAtlasKeepsFramesALaterAtlasTookOver)
{
    writePng("a.png", 32, 8);
    writePng("b.png", 32, 8);
    writeAtlas("a.plist", "a.png", "f", 3);  // f0..f2
    writeAtlas("b.plist", "b.png", "f", 1);  // f0 again
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("a.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("b.plist"));
    EXPECT_TRUE(cache->isAtlasLoaded("a.plist"));
    // Takes f1 and f2 away. f0 was replaced when b.plist came in and now belongs to that atlas, so
    // it must survive with b.png as its texture.
    cache->removeSpriteFramesFromFile("a.plist");
    EXPECT_FALSE(cache->isAtlasLoaded("a.plist"));
    EXPECT_EQ(cache->getSpriteFrameByName("f1.png"), nullptr);
    ASSERT_NE(cache->getSpriteFrameByName("f0.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("f0.png")->getTexture(),
              TextureCache::getInstance()->getTexture("b.png"));
    cache->removeAllSpriteFrames();
    EXPECT_EQ(cache->count(), 0u);
}

TEST_F(ResourceCacheTest, MalformedAtlasAddsNothingAndLogsOneLineNamingTheFile)
{
    // Just one cell wide, so an atlas of a single frame fits and a second frame does not.
    writePng("small.png", 8, 8);
    struct Case {
        const char* name;
        std::string content;
        // A part of the expected log line that tells the reasons for refusal apart.
        const char* problem;
    };
    const Case cases[] = {
        {"notxml.plist", "<plist><dict><key>frames", ""},
        {"noframes.plist", "<plist version=\"1.0\"><dict/></plist>", "no \"frames\""},
        {"notexture.plist", "", "not found"},
        {"outside.plist", "", "outside"},
        {"absolute.plist", "", "is absolute or climbs out"},
        {"climbs.plist", "", "is absolute or climbs out"},
    };
    LogCapture capture;
    for (const Case& c : cases) {
        capture.clear();
        // Lists with a sound structure but a bad texture or frame are built here by name; the
        // other two are written as they stand in the table. In "sub/../../small.png" the first
        // \"..\" only undoes "sub", and the second leaves the atlas directory.
        if (std::string(c.name) == "notexture.plist")
            writeAtlas(c.name, "nothere.png", "n", 1);
        else if (std::string(c.name) == "absolute.plist")
            writeAtlas(c.name, dir.path() + "small.png", "a", 1);
        else if (std::string(c.name) == "climbs.plist")
            writeAtlas(c.name, "sub/../../small.png", "c", 1);
        else if (std::string(c.name) == "outside.plist")
            writeAtlas(c.name, "small.png", "o", 2);  // the second frame starts at x 8
        else
            dir.write(c.name, c.content);
        EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(c.name)) << c.name;
        EXPECT_EQ(capture.getLines().size(), 1u) << c.name;
        EXPECT_EQ(capture.countContaining(c.name), 1u) << c.name;
        EXPECT_EQ(capture.countContaining(c.problem), 1u) << c.name << ": " << capture.getLines()[0];
        // A refused list must not count as loaded, or a later request for it could be taken as
        // already done.
        EXPECT_FALSE(SpriteFrameCache::getInstance()->isAtlasLoaded(c.name));
    }
    // outside.plist has a first frame that fits, so a count of 0 also shows that a list is added
    // whole or not at all.
    EXPECT_EQ(SpriteFrameCache::getInstance()->count(), 0u);
}

TEST_F(ResourceCacheTest, AnimationCacheKeepsAnimationsByName)
{
    Animation* animation = Animation::create();
    AnimationCache::getInstance()->addAnimation(animation, "icon_dot.png");
    pool.drain();
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("icon_dot.png"), animation);
    // The pool has let go of the animation, so the one reference left is the cache's own; it is
    // what keeps the pointer valid for this check.
    EXPECT_EQ(animation->getRetainCount(), 1u);
    AnimationCache::getInstance()->removeAnimation("icon_dot.png");
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("icon_dot.png"), nullptr);
}

TEST_F(ResourceCacheTest, AtlasWhoseTextureFailsToLoadIsNamedInTheLog)
{
    dir.write("broken.png", "not a picture");
    writeAtlas("broken.plist", "broken.png", "b", 1);
    LogCapture capture;
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("broken.plist"));
    // Counts only the line about the atlas, since the picture that cannot be decoded is logged
    // under its own name too.
    EXPECT_EQ(capture.countContaining("broken.plist\": its texture"), 1u);
    EXPECT_EQ(SpriteFrameCache::getInstance()->count(), 0u);
}

// Whatever the file's pixel format, a texture's pixels are what SDL's own
// converter makes of the decoded file (opaque RGB takes a quicker way there).
TEST_F(ResourceCacheTest, DecodedPixelsAreSdlsRgba32OfTheFile)
{
    struct FormatCase {
        const char* name;
        SDL_PixelFormatEnum format;
    };
    const FormatCase cases[] = {{"rgb.png", SDL_PIXELFORMAT_RGB24}, {"rgba.png", SDL_PIXELFORMAT_RGBA32}};
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* drawn = SDL_CreateRGBSurfaceWithFormat(0, 7, 3, 32, c.format);
        auto* bytes = static_cast<std::uint8_t*>(drawn->pixels);
        // Fills the whole buffer, row padding included, with values such as 11, 48 and 85. The
        // factor 37 is odd, so the pattern repeats only after 256 bytes, more than either picture
        // has, and a shifted or swapped channel would show. In the RGBA case the alpha varies as
        // well.
        for (int i = 0; i < drawn->pitch * drawn->h; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
        IMG_SavePNG(drawn, (dir.path() + c.name).c_str());
        SDL_FreeSurface(drawn);

        SDL_Surface* decoded = IMG_Load((dir.path() + c.name).c_str());
        ASSERT_NE(decoded, nullptr);
        // Makes sure the file really decodes to the format under test; if the RGB case came back
        // as RGBA, the quicker way for opaque pictures would go untested.
        EXPECT_EQ(decoded->format->format, c.format);
        SDL_Surface* reference = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
        ASSERT_NE(reference, nullptr);
        Texture* texture = TextureCache::getInstance()->addImage(c.name);
        ASSERT_NE(texture, nullptr);
        SDL_Surface* surface = texture->getSurface();
        ASSERT_NE(surface, nullptr);
        ASSERT_EQ(surface->format->format, SDL_PIXELFORMAT_RGBA32);
        // Compared row by row over 7 * 4 = 28 bytes, because the two surfaces may have different
        // pitches and bytes past the width carry no pixels.
        for (int y = 0; y < reference->h; ++y)
            EXPECT_EQ(std::memcmp(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch,
                                  static_cast<const std::uint8_t*>(reference->pixels) + y * reference->pitch,
                                  std::size_t(reference->w) * 4),
                      0)
                << "row " << y;
        SDL_FreeSurface(reference);
    }
}
