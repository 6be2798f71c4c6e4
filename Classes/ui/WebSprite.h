// WebSprite: a sprite that shows a picture downloaded from a URL (a profile
// picture), keeping a copy in the data directory under a cache name so that
// each picture is downloaded once. Only a PNG or JPEG body whose header
// declares a bounded size is kept, and it is decoded on a thread of its own;
// anything else leaves the sprite empty. Main thread only, but for that
// decoding, which owns a copy of the bytes and which the sprite waits for
// when it goes. The HTTP request retains the sprite until its answer has
// come back.
#pragma once

#include <cstddef>
#include <future>
#include <string>

#include "scene/Sprite.h"

struct SDL_Surface;

namespace engine {
class HttpResponse;
class Texture;
}  // namespace engine

class WebSprite : public engine::Sprite {
public:
    // Larger bodies or pictures are never cached or shown.
    static constexpr std::size_t maxPictureBytes = 1u << 20;
    static constexpr int maxPictureSide = 1024;
    static constexpr long maxPicturePixels = 1024L * 1024;

    // An empty sprite with no cache name and no image size.
    static WebSprite* create();
    ~WebSprite() override;

    // Shows the cached copy at once when it holds a picture; otherwise asks
    // for the URL. A cache name that is not a plain file name, or an empty
    // URL, shows nothing and asks for nothing. True when it shows or asks.
    bool initWithUrl(const std::string& url, const std::string& fileName);
    void onLoaded2(engine::Ref* sender, engine::HttpResponse* response);
    // Builds the picture from the cache file; false when that holds none.
    bool initPicture();
    // Fits the picture into `size`, keeping its proportions; a zero size,
    // or a sprite without a picture yet, only remembers nothing.
    void setImageSize(engine::Size size);

    // Whether the bytes begin with a PNG or JPEG header declaring a picture
    // within the bounds above. Nothing is decoded: a few compressed bytes can
    // claim gigabytes of pixels.
    static bool isPicture(const std::string& bytes);

    // True from a download's arrival until its decoded picture is shown (or
    // found to be none).
    bool isDecoding() const { return _decoding.valid(); }
    const std::string& getFileName() const { return _fileName; }
    engine::Size getImageSize() const { return _imageSize; }

private:
    // Every frame from 0.3 s after a download, until its decoding has ended.
    void showDownloadedPicture(float dt);
    // Shows the texture (null: nothing to show); true when the sprite took it.
    bool showTexture(engine::Texture* texture);

    std::future<SDL_Surface*> _decoding;  // the downloaded picture's pixels, the caller's to free

    std::string _fileName;
    engine::Size _imageSize;
};
