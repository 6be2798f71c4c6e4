// WebSprite: a sprite that shows a picture downloaded from a URL (a profile
// picture), keeping a copy in the data directory under a cache name so that
// each picture is downloaded once. Only a body that decodes as a picture of
// bounded size is kept; anything else leaves the sprite empty. Main thread
// only; the HTTP request retains the sprite until its answer has come back.
#pragma once

#include <cstddef>
#include <string>

#include "scene/Sprite.h"

namespace engine {
class HttpResponse;
}

class WebSprite : public engine::Sprite {
public:
    // Larger bodies or pictures are never cached or shown.
    static constexpr std::size_t maxPictureBytes = 1u << 20;
    static constexpr int maxPictureSide = 1024;

    // An empty sprite with no cache name and no image size.
    static WebSprite* create();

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

    // Whether the bytes decode as a picture no larger than the bounds above.
    static bool isPicture(const std::string& bytes);

    const std::string& getFileName() const { return _fileName; }
    engine::Size getImageSize() const { return _imageSize; }

private:
    void showCachedPicture(float dt);

    std::string _fileName;
    engine::Size _imageSize;
};
