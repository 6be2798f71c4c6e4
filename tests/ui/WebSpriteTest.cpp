// The web sprite against a real picture server on 127.0.0.1: what it shows,
// what it keeps in the data directory and what it asks for.
#include <gtest/gtest.h>

#include <httplib.h>

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "base/TempDataDir.h"
#include "http/HttpClient.h"
#include "http/HttpLimits.h"
#include "scene/SceneTestFixture.h"
#include "scene/Texture.h"
#include "ui/WebSprite.h"

namespace {

// A w x h PNG as bytes.
std::string pngOf(int w, int h)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 40, 120, 200, 255));
    std::string bytes;
    // Raw pixel size plus 64 KiB leaves room for headers and for data that doesn't compress: 100 x
    // 50 gets 65536 + 20000 = 85536 bytes.
    const std::size_t capacity = 64 * 1024 + std::size_t(w) * h * 4;
    std::string buffer(capacity, '\0');
    SDL_RWops* memory = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    // After saving, the stream position is the encoded length, and the unused rest of the buffer
    // is cut off. A failed save leaves the result empty. The 0 keeps the stream open for the close
    // below.
    if (IMG_SavePNG_RW(surface, memory, 0) == 0) bytes = buffer.substr(0, std::size_t(SDL_RWtell(memory)));
    SDL_RWclose(memory);
    SDL_FreeSurface(surface);
    return bytes;
}

// The first bytes of a PNG whose header claims w x h pixels (its CRC right),
// then its end: a few bytes standing for gigabytes once decoded.
std::string pngClaiming(std::uint32_t w, std::uint32_t h)
{
    std::string bytes = pngOf(1, 1);
    // Width sits at byte 16 and height at byte 20, highest byte first: 60000 is written as 00 00
    // EA 60.
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = char(w >> (24 - 8 * i));
        bytes[20 + i] = char(h >> (24 - 8 * i));
    }
    // The checksum covers the chunk's type and its 13 data bytes, 17 from byte 12 on, so it has to
    // be computed after both sides are written. A stale one would get the file refused for the
    // wrong reason.
    const auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17));
    for (int i = 0; i < 4; ++i) bytes[29 + i] = char(crc >> (24 - 8 * i));
    // The first 33 bytes are the signature and the header chunk; the end chunk follows with no
    // pixel data between, 45 bytes in all. The explicit 12 is needed because the literal begins
    // with zero bytes, where a plain C string would stop.
    return bytes.substr(0, 33) + std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
}

std::string jpegOf(int w, int h)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    std::string buffer(64 * 1024 + std::size_t(w) * h * 4, '\0');
    SDL_RWops* memory = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    std::string bytes;
    if (IMG_SaveJPG_RW(surface, memory, 0, 80) == 0)
        bytes = buffer.substr(0, std::size_t(SDL_RWtell(memory)));
    SDL_RWclose(memory);
    SDL_FreeSurface(surface);
    return bytes;
}

// Runs a picture server on its own thread and drives sprites against it from the test thread. Each
// handler counts its request in _hits before it replies, so a test can tell a cached answer from a
// fetched one. Tests add a sprite with addSprite, let answerAll run frames until requests and
// decoding are done, then look at the texture and at the files in _data.
class WebSpriteTest : public scenetest::SceneTestFixture {
protected:
    void SetUp() override
    {
        SceneTestFixture::SetUp();
        _server.Get("/picture", [this](const httplib::Request&, httplib::Response& reply) {
            ++_hits;
            reply.set_content(pngOf(100, 50), "image/png");
        });
        // The body is a good picture, so only the status can be the reason to refuse it.
        _server.Get("/missing", [this](const httplib::Request&, httplib::Response& reply) {
            ++_hits;
            reply.status = 404;
            reply.set_content(pngOf(8, 8), "image/png");
        });
        _server.Get("/html", [this](const httplib::Request&, httplib::Response& reply) {
            ++_hits;
            reply.set_content("<html><body>Sorry, this content isn't available</body></html>", "text/html");
        });
        _server.Get("/empty", [this](const httplib::Request&, httplib::Response& reply) {
            ++_hits;
            reply.set_content("", "image/png");
        });
        _server.Get("/huge", [this](const httplib::Request&, httplib::Response& reply) {
            ++_hits;
            // Starts as a good picture and is padded to exactly maxBodyBytes, so the beginning of
            // the body gives no ground for refusal.
            std::string body = pngOf(4, 4);
            body.resize(engine::HttpLimits::maxBodyBytes, '\x5a');
            reply.set_content(body, "image/png");
        });
        _server.Get("/giant", [this](const httplib::Request&, httplib::Response& reply) {
            ++_hits;
            // One pixel over the permitted side but only two rows high: few bytes, and the picture
            // itself is intact.
            reply.set_content(pngOf(WebSprite::maxPictureSide + 1, 2), "image/png");
        });
        _server.Get("/bomb", [this](const httplib::Request&, httplib::Response& reply) {
            ++_hits;
            // At four bytes a pixel this claims 14.4 GB once decoded, from a reply of 45 bytes.
            reply.set_content(pngClaiming(60000, 60000), "image/png");
        });
        _server.Get("/tall", [this](const httplib::Request&, httplib::Response& reply) {
            ++_hits;
            // Here the height is the extreme side, where /giant exceeds the width.
            reply.set_content(pngClaiming(1000, 1000000), "image/png");
        });
        _server.Get("/broken", [this](const httplib::Request&, httplib::Response& reply) {
            ++_hits;
            // The claimed size is modest, so the picture can fail only because its pixel data is
            // absent.
            reply.set_content(pngClaiming(16, 16), "image/png");
        });
        _server.Get("/jpeg", [this](const httplib::Request&, httplib::Response& reply) {
            ++_hits;
            reply.set_content(jpegOf(64, 32), "image/jpeg");
        });
        // Any free port will do, so runs side by side don't collide. Binding before the thread
        // starts means that the port is known to url from here on.
        _port = _server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(_port, 0);
        // listen_after_bind blocks until the server is stopped, hence the thread.
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // A stop before the server listens would be lost and the join would wait for ever.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!_server.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(_server.is_running());
    }
    void TearDown() override
    {
        engine::HttpClient::destroyInstance();
        _server.stop();
        // The join must follow the stop, which ends the listening loop, and must come before the
        // fixture is destroyed: destroying a thread that is still joinable terminates the program.
        _thread.join();
        SceneTestFixture::TearDown();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

    // Frames until every request has been answered, then the 0.3 s until a
    // kept picture shows, and until the sprite's picture has been decoded.
    static bool answerAll(const WebSprite* sprite = nullptr)
    {
        // One limit of ten real seconds covers both loops, so a reply or a decode that never comes
        // fails the test instead of hanging it.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (engine::HttpClient::getInstance()->getPendingCount() > 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // 0.3 s is some twenty frames, so thirty leave a margin.
        frames(30);
        // Without a sprite this wait is skipped, and only the requests and the frames above count.
        while (sprite && sprite->isDecoding()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Placed in the running scene, as a ranking row places it.
    WebSprite* addSprite(const std::string& path, const std::string& fileName)
    {
        WebSprite* sprite = WebSprite::create();
        scene->addChild(sprite);
        sprite->initWithUrl(url(path), fileName);
        return sprite;
    }

    TempDataDir _data;
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    // Atomic because the server's threads add to it while the test thread reads it.
    std::atomic<int> _hits{0};
};

TEST_F(WebSpriteTest, KeepsAndShowsOnlyBoundedPictures)
{
    struct Case {
        const char* path;
        bool isShown;
    };
    const Case cases[] = {
        {"/picture", true}, {"/missing", false}, {"/html", false}, {"/empty", false},  {"/huge", false},
        {"/giant", false},  {"/bomb", false},    {"/tall", false}, {"/broken", false}, {"/jpeg", true},
    };
    for (const Case& c : cases) {
        // A file name per path, so that no case is answered by a picture an earlier one kept.
        // Skipping the slash turns /jpeg into fb_jpeg.png, which also shows that a JPEG is
        // accepted under a .png name.
        const std::string fileName = std::string("fb_") + (c.path + 1) + ".png";
        WebSprite* sprite = addSprite(c.path, fileName);
        ASSERT_TRUE(answerAll(sprite)) << c.path;
        // Keeping and showing go together: a refused reply must leave no file behind for a later
        // sprite to find.
        EXPECT_EQ(_data.exists(fileName), c.isShown) << c.path;
        EXPECT_EQ(sprite->getTexture() != nullptr, c.isShown) << c.path;
    }
}

TEST_F(WebSpriteTest, SecondSpriteShowsTheCachedCopyWithoutAsking)
{
    // The first sprite has to be finished before the second is added, or there would be no file to
    // reuse yet.
    ASSERT_TRUE(answerAll(addSprite("/picture", "fb_42.png")));
    ASSERT_EQ(_hits, 1);
    WebSprite* second = addSprite("/picture", "fb_42.png");
    EXPECT_EQ(engine::HttpClient::getInstance()->getPendingCount(), 0u);
    // No frame has run since the sprite was added, so a cached picture must be there as soon as
    // initWithUrl returns.
    ASSERT_NE(second->getTexture(), nullptr);
    EXPECT_EQ(second->getTexture()->getPixelsWide(), 100);
    EXPECT_EQ(_hits, 1);
}

TEST_F(WebSpriteTest, CachedErrorPageIsAskedForAgain)
{
    // A kept file that holds no picture must not count as a cached copy; exactly one request
    // replaces it.
    _data.write("fb_7.png", "<html>old error page</html>");
    WebSprite* sprite = addSprite("/picture", "fb_7.png");
    ASSERT_TRUE(answerAll(sprite));
    EXPECT_EQ(_hits, 1);
    EXPECT_NE(sprite->getTexture(), nullptr);
}

TEST_F(WebSpriteTest, UnsafeCacheNameAsksForNothing)
{
    // These names climb out of the directory, reach into a subdirectory, or name no file at all.
    for (const char* name : {"../fb_1.png", "a/b.png", "", ".."}) {
        WebSprite* sprite = addSprite("/picture", name);
        EXPECT_EQ(sprite->getTexture(), nullptr) << name;
    }
    EXPECT_EQ(engine::HttpClient::getInstance()->getPendingCount(), 0u);
}

TEST_F(WebSpriteTest, FitsThePictureOnlyOnceItHasASize)
{
    WebSprite* sprite = addSprite("/picture", "fb_fit.png");
    sprite->setScale(3);
    // The wanted size is given before the picture arrives and has to be remembered until then.
    sprite->setImageSize({40, 40});
    EXPECT_FLOAT_EQ(sprite->getScale(), 3) << "no picture yet: nothing to fit";
    ASSERT_TRUE(answerAll(sprite));
    // 100 x 50 pixels at a content scale factor of 1 into 40 x 40.
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.4f);
}

TEST_F(WebSpriteTest, SpriteWhoseScreenIsGoneIsLetGo)
{
    // The test holds its own reference, so the sprite can still be examined after its parent has
    // let go of it.
    WebSprite* sprite = engine::retained(addSprite("/picture", "fb_gone.png"));
    sprite->removeFromParent();
    ASSERT_TRUE(answerAll());
    EXPECT_TRUE(_data.exists("fb_gone.png")) << "the picture is still kept for the next screen";
    // The one reference left is the test's own, given back below; a request still holding the
    // sprite would make it two.
    EXPECT_EQ(sprite->getRetainCount(), 1u) << "nothing holds on to the sprite";
    EXPECT_EQ(sprite->getTexture(), nullptr);
    sprite->release();
}

}  // namespace
