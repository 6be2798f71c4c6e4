#include "ui/WebSprite.h"

#include <SDL.h>

#include <vector>

#include "base/Create.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/PlainName.h"
#include "data/FileOperation.h"
#include "http/HttpClient.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"
#include "resources/TextureCache.h"
#include "scene/Texture.h"

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text)
{
    return {text.begin(), text.end()};
}

}  // namespace

WebSprite* WebSprite::create()
{
    return engine::createObject<WebSprite>();
}

bool WebSprite::isPicture(const std::string& bytes)
{
    if (bytes.empty() || bytes.size() > maxPictureBytes) return false;
    std::string error;
    SDL_Surface* surface = engine::TextureCache::decodeData(bytesOf(bytes), error);
    if (!surface) return false;
    const bool isBounded = surface->w > 0 && surface->h > 0 && surface->w <= maxPictureSide &&
                           surface->h <= maxPictureSide;
    SDL_FreeSurface(surface);
    return isBounded;
}

bool WebSprite::initWithUrl(const std::string& url, const std::string& fileName)
{
    // The name becomes a path in the data directory: nothing but a plain name may reach it.
    if (!engine::isPlainName(fileName)) {
        engine::log("WebSprite: refused cache name '%s'", fileName.c_str());
        return false;
    }
    _fileName = fileName;
    if (FileOperation::fileExist(_fileName) && initPicture()) return true;
    if (url.empty()) return false;
    engine::log("load picture:%s", engine::HttpClient::redactUrl(url).c_str());
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(url);
    request->setResponseCallback(this, engine::httpSelector(&WebSprite::onLoaded2));
    engine::HttpClient::getInstance()->send(request);
    return true;
}

void WebSprite::onLoaded2(engine::Ref*, engine::HttpResponse* response)
{
    if (!response || response->getResponseCode() != 200) return;
    const std::string body = response->getResponseText();
    engine::log("%d", static_cast<int>(body.size()));
    // An error page, an empty body or an oversized picture cached here would
    // stand in for the picture for good: only real, bounded pictures are kept.
    if (!isPicture(body)) {
        engine::log("WebSprite: %s is not a picture, not cached", _fileName.c_str());
        return;
    }
    if (!FileOperation::saveFile(_fileName, body.data(), body.size())) return;
    // A sprite whose screen has gone would keep the scheduler's hold on it for good.
    if (!isRunning()) return;
    scheduleOnce(engine::selector(&WebSprite::showCachedPicture), 0.3f);
}

void WebSprite::showCachedPicture(float)
{
    initPicture();
}

bool WebSprite::initPicture()
{
    const std::string path = FileOperation::getFilePath() + _fileName;
    engine::log("load picture:%s", path.c_str());
    // Pictures hold zero bytes, so the whole file is read, not a text.
    const std::vector<std::uint8_t> data = engine::FileUtils::getInstance()->getDataFromFile(path);
    const std::string bytes(data.begin(), data.end());
    engine::Texture* texture = isPicture(bytes) ? engine::TextureCache::createTextureFromData(data, path)
                                                : nullptr;
    if (!texture) {
        engine::log("WebSprite: %s holds no picture", path.c_str());
        return false;
    }
    const bool hasInitialised = Sprite::init(texture);
    engine::log("%f_%f_%d", texture->getContentSize().width, texture->getContentSize().height,
                hasInitialised ? 1 : 0);
    setImageSize(_imageSize);
    setVisible(true);
    return hasInitialised;
}

void WebSprite::setImageSize(engine::Size size)
{
    if (size.width == 0 || size.height == 0) return;
    _imageSize = size;
    const engine::Size content = getContentSize();
    // Until the picture has arrived there is nothing to fit; initPicture fits it then.
    if (content.width <= 0 || content.height <= 0) return;
    setScale(1);
    if (size.width / content.width > size.height / content.height)
        setScale(size.height / content.height);
    else
        setScale(size.width / content.width);
}
