#include "ui/WebSprite.h"

#include <SDL.h>

#include <chrono>
#include <optional>
#include <system_error>
#include <vector>

#include "base/Create.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/PlainName.h"
#include "data/FileOperation.h"
#include "http/HttpClient.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"
#include "resources/ImageHeader.h"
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

WebSprite::~WebSprite()
{
    if (_decoding.valid()) SDL_FreeSurface(_decoding.get());
}

bool WebSprite::isPicture(const std::string& bytes)
{
    if (bytes.empty() || bytes.size() > maxPictureBytes) return false;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::optional<engine::ImageHeader> header = engine::ImageHeader::read(data, bytes.size());
    if (!header) header = engine::ImageHeader::readJpeg(data, bytes.size());
    if (!header) return false;
    const int w = header->getWidth();
    const int h = header->getHeight();
    return w > 0 && h > 0 && w <= maxPictureSide && h <= maxPictureSide && long(w) * h <= maxPicturePixels;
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
    if (!isRunning() || _decoding.valid()) return;
    try {
        _decoding = std::async(std::launch::async, [bytes = bytesOf(body)] {
            std::string error;
            return engine::TextureCache::decodeData(bytes, error);
        });
    } catch (const std::system_error& error) {
        engine::log("WebSprite: cannot decode %s on a thread of its own: %s", _fileName.c_str(),
                    error.what());
        return;
    }
    schedule(engine::selector(&WebSprite::showDownloadedPicture), 0, engine::Node::repeatForever, 0.3f);
}

void WebSprite::showDownloadedPicture(float)
{
    if (_decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    unschedule(engine::selector(&WebSprite::showDownloadedPicture));
    SDL_Surface* surface = _decoding.get();
    const std::string path = FileOperation::getFilePath() + _fileName;
    if (!showTexture(surface ? engine::Texture::create(surface) : nullptr)) {
        // Sound up to its header only: the next visit asks for it again.
        engine::log("WebSprite: %s holds no picture", path.c_str());
        engine::FileUtils::getInstance()->removeFile(path);
    }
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
    return showTexture(texture);
}

bool WebSprite::showTexture(engine::Texture* texture)
{
    if (!texture) return false;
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
