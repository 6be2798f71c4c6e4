/*
 * Keeps one texture per full path and finds its pixels in the cheapest place: pixels kept from an
 * earlier texture, pixels decoded ahead, or the file itself. preloadImage() queues paths that a
 * loader thread, or the main thread's queue where there are no threads, decodes into _loaded;
 * addImage() and loadPixels() take them from there. The queue, the path under way and the finished
 * pictures are shared with the loader under _loadingMutex. The textures and kept pixels have no
 * lock, so they must stay on one thread. Surfaces are handed over by raw pointer, and whoever
 * takes one must free it or pass it on.
 */
#include "resources/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "base/Threads.h"
#include "resources/ImageHeader.h"
#include "resources/PvrCczImage.h"
#include "scene/PremultipliedPixels.h"
#include "scene/Texture.h"

namespace engine {

namespace {

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// An RGB24 surface without a colour key as RGBA32, every pixel opaque: what
// SDL's converter makes of it, in a fifth of its time (it goes through a
// generic per-pixel blit), which is much of a background's first draw.
SDL_Surface* opaqueRgba(SDL_Surface* rgb)
{
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, rgb->w, rgb->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!rgba) return nullptr;
    // A surface that cannot be locked goes the slower way through SDL's converter, so the caller
    // still gets its pixels.
    if (SDL_LockSurface(rgb) != 0) {
        SDL_FreeSurface(rgba);
        return SDL_ConvertSurfaceFormat(rgb, SDL_PIXELFORMAT_RGBA32, 0);
    }
    for (int y = 0; y < rgb->h; ++y) {
        const auto* from = static_cast<const std::uint8_t*>(rgb->pixels) + std::size_t(y) * rgb->pitch;
        auto* to = static_cast<std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch;
        int x = 0;
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
        // A pixel's three bytes and the next one's first as one word, its
        // top byte (in memory the fourth) made the alpha; the row's last
        // pixel goes byte by byte, not to read past the row.
        for (; x + 1 < rgb->w; ++x, from += 3, to += 4) {
            // The bytes 10 20 30 40 (hex) load as 0x40302010, become 0xff302010 and are stored as
            // 10 20 30 ff. In a row of 3 pixels this loop does two and the one below does the
            // last.
            std::uint32_t word;
            std::memcpy(&word, from, 4);
            word |= 0xff000000u;
            std::memcpy(to, &word, 4);
        }
#endif
        // On a big-endian machine this loop does the whole row.
        for (; x < rgb->w; ++x, from += 3, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 255;
        }
    }
    SDL_UnlockSurface(rgb);
    return rgba;
}

// SDL2_image gives surfaces in the file's own format; textures want RGBA32.
SDL_Surface* toRgba(SDL_Surface* decoded, std::string& error)
{
    if (!decoded) {
        error = IMG_GetError();
        return nullptr;
    }
    // The surface passed in is used up: it is either returned as it is or freed after the
    // conversion, so the caller must not touch it again.
    if (decoded->format->format == SDL_PIXELFORMAT_RGBA32) return decoded;
    SDL_Surface* rgba = decoded->format->format == SDL_PIXELFORMAT_RGB24 && !SDL_HasColorKey(decoded)
                            ? opaqueRgba(decoded)
                            : SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) error = SDL_GetError();
    return rgba;
}

// A file's size and change time: kept pixels are only as good as the file
// they came from. Nothing when the file cannot be read.
std::optional<std::pair<std::uintmax_t, long long>> fileStamp(const std::string& fullPath)
{
    // The overloads with an error code are used so that a missing file gives an empty result
    // instead of an exception.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fullPath, error);
    if (error) return std::nullopt;
    const auto changed = std::filesystem::last_write_time(fullPath, error);
    if (error) return std::nullopt;
    return std::make_pair(size, static_cast<long long>(changed.time_since_epoch().count()));
}

bool isPvrCcz(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char magic[] = {'C', 'C', 'Z', '!'};
    // The size is tested first, since std::equal would read past the end of shorter data.
    return bytes.size() >= sizeof magic && std::equal(std::begin(magic), std::end(magic), bytes.begin());
}

}  // namespace

namespace {
TextureCache* instance = nullptr;
}  // namespace

TextureCache* TextureCache::getInstance()
{
    // Made on first use and without a lock, so two threads must not call this at the same time.
    if (!instance) instance = new TextureCache();
    return instance;
}

void TextureCache::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

TextureCache::~TextureCache()
{
    {
        // The flag is set under the mutex: otherwise the loader could test it, miss the
        // notification and then sleep for good, and the join below would never return.
        std::lock_guard<std::mutex> lock(_loadingMutex);
        _isStopping = true;
    }
    _loadingChanged.notify_all();
    if (_loader.joinable()) _loader.join();
    // Comes after the join, so the loader can no longer add a picture behind the clean-up.
    removeAllTextures();
    // Textures going after this point free their own pixels.
    if (instance == this) instance = nullptr;
    // Releasing the textures may have put pixels back into the kept list while the instance was
    // still set, so it is emptied once more.
    dropKept(0);
}

void TextureCache::preloadImage(const std::string& path)
{
    if (!_isDecodingAhead) return;
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) return;
    // A texture that exists but has no pixels yet is still worth decoding ahead; only one that
    // holds its pixels is skipped.
    if (auto cached = _textures.find(fullPath); cached != _textures.end() && cached->second->hasPixels())
        return;
    if (std::any_of(_kept.begin(), _kept.end(), [&](const Kept& kept) { return kept.fullPath == fullPath; }))
        return;
    {
        // A path is queued once: not while it waits, is being decoded, or lies finished and not
        // yet taken.
        std::lock_guard<std::mutex> lock(_loadingMutex);
        if (_beingLoaded == fullPath || _loaded.count(fullPath) ||
            std::find(_toLoad.begin(), _toLoad.end(), fullPath) != _toLoad.end())
            return;
        _toLoad.push_back(fullPath);
    }
    if (!hasThreads) {
        // One picture a frame from the main thread's queue, so a screen that
        // preloads many still keeps its frames short.
        if (!_isDecodePosted) postDecode();
        return;
    }
    // The thread starts with the first preload and then serves all later ones until the destructor
    // joins it.
    if (!_loader.joinable()) {
        // SDL2_image sets its decoders up on first use; here, not on two threads at once.
        IMG_Init(IMG_INIT_PNG);
        _loader = std::thread([this] { runLoader(); });
    }
    _loadingChanged.notify_all();
}

void TextureCache::postDecode()
{
    // Marks that a callback is waiting, so preloadImage() does not post a second one. Each
    // callback decodes one path and posts the next while any are left.
    _isDecodePosted = true;
    MainThreadQueue::getInstance()->post([] {
        // The cache may have ended (and another begun) since.
        if (!instance || !instance->_isDecodePosted) return;
        instance->_isDecodePosted = false;
        // The queue can have been emptied between the post and this call.
        if (instance->_toLoad.empty()) return;
        const std::string path = instance->_toLoad.front();
        instance->_toLoad.pop_front();
        instance->storeDecoded(path, decodeAhead(path));
        if (!instance->_toLoad.empty()) instance->postDecode();
    });
}

TextureCache::Preloaded TextureCache::decodeAhead(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    Preloaded loaded;
    // A failed read or decode gives a null surface and its error text is dropped. The caller that
    // later finds no pixels here decodes the file itself and gets the reason then.
    loaded.surface = FileUtils::readFileAtPath(path, bytes) == 0 ? decodeData(bytes, error) : nullptr;
    // The compositor's first draw of the picture would premultiply it on the main thread.
    loaded.premultiplied = PremultipliedPixels::of(loaded.surface);
    return loaded;
}

void TextureCache::storeDecoded(const std::string& path, Preloaded loaded)
{
    // An entry owns its surface, so an older one for the same path must be freed before it is
    // overwritten.
    if (auto old = _loaded.find(path); old != _loaded.end()) SDL_FreeSurface(old->second.surface);
    _loaded[path] = std::move(loaded);
}

bool TextureCache::isPreloading() const
{
    std::lock_guard<std::mutex> lock(_loadingMutex);
    // Finished pictures that nobody has taken yet do not count as preloading.
    return !_toLoad.empty() || !_beingLoaded.empty();
}

void TextureCache::runLoader()
{
#ifdef __linux__
    // Decoding ahead must not take a frame's time from the main thread on a
    // machine of one or two CPUs: this thread runs at a lower priority.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
    std::unique_lock<std::mutex> lock(_loadingMutex);
    while (true) {
        // Stopping is tested before the queue is touched, so paths still waiting at the end are
        // not decoded.
        _loadingChanged.wait(lock, [this] { return _isStopping || !_toLoad.empty(); });
        if (_isStopping) return;
        _beingLoaded = _toLoad.front();
        _toLoad.pop_front();
        // The lock is given up during the slow decoding so the main thread can go on queueing and
        // taking pictures. The path being decoded stays in _beingLoaded, where others can see it.
        const std::string path = _beingLoaded;
        lock.unlock();
        Preloaded loaded = decodeAhead(path);
        lock.lock();
        // Storing the result and clearing _beingLoaded happen under one hold of the lock, so a
        // thread waiting in takePreloaded() finds the picture as soon as the path is no longer
        // under way.
        storeDecoded(path, std::move(loaded));
        _beingLoaded.clear();
        _loadingChanged.notify_all();
    }
}

// Hands the finished surface and its premultiplied copy to the caller and forgets the entry. Null
// means the caller has to get the pixels some other way.
SDL_Surface* TextureCache::takePreloaded(const std::string& fullPath,
                                         std::unique_ptr<PremultipliedPixels>& premultiplied, bool isWaiting)
{
    std::unique_lock<std::mutex> lock(_loadingMutex);
    if (!isWaiting && _beingLoaded == fullPath) return nullptr;
    // Decoding has not begun, so waiting would gain nothing. A caller that needs the pixels now
    // will decode them itself, and the path leaves the queue to avoid doing the work twice; a
    // caller that does not wait leaves it queued.
    if (auto queued = std::find(_toLoad.begin(), _toLoad.end(), fullPath); queued != _toLoad.end()) {
        if (isWaiting) _toLoad.erase(queued);
        return nullptr;
    }
    // Returns at once unless the loader is busy with this very path.
    _loadingChanged.wait(lock, [&] { return _beingLoaded != fullPath; });
    const auto loaded = _loaded.find(fullPath);
    // A failed decoding did leave an entry, with a null surface; it is removed below like any
    // other, so the path can be queued again.
    if (loaded == _loaded.end()) return nullptr;
    SDL_Surface* surface = loaded->second.surface;
    premultiplied = std::move(loaded->second.premultiplied);
    _loaded.erase(loaded);
    return surface;
}

void TextureCache::dropPreloaded()
{
    std::lock_guard<std::mutex> lock(_loadingMutex);
    _toLoad.clear();
    for (auto& [path, loaded] : _loaded) SDL_FreeSurface(loaded.surface);
    _loaded.clear();
}

SDL_Surface* TextureCache::decodeFile(const std::string& fullPath, std::string& error)
{
    // This format is told by the file name here, while decodeData() goes by the first bytes, as it
    // has no name to look at.
    if (endsWith(fullPath, ".pvr.ccz")) {
        const std::vector<std::uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
        if (bytes.empty()) {
            error = "cannot read the file";
            return nullptr;
        }
        return PvrCczImage::decode(bytes, error);
    }
    return toRgba(IMG_Load(fullPath.c_str()), error);
}

SDL_Surface* TextureCache::decodeData(const std::vector<std::uint8_t>& bytes, std::string& error)
{
    // SDL takes the length as an int, so larger data must be refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = bytes.empty() ? "no data" : "too large";
        return nullptr;
    }
    if (isPvrCcz(bytes)) return PvrCczImage::decode(bytes, error);
    // The stream reads the bytes where they lie, without a copy, so they must outlive the
    // decoding. The 1 passed to IMG_Load_RW makes it close the stream, also on failure.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) {
        error = SDL_GetError();
        return nullptr;
    }
    return toRgba(IMG_Load_RW(stream, 1), error);
}

Texture* TextureCache::createTextureFromData(const std::vector<std::uint8_t>& bytes, const std::string& name)
{
    std::string error;
    // The result does not enter _textures, so a second call with the same data decodes it again.
    SDL_Surface* surface = decodeData(bytes, error);
    Texture* texture = surface ? Texture::create(surface) : nullptr;
    if (!texture)
        log("TextureCache: cannot decode the picture \"%s\": %s", name.c_str(),
            error.empty() ? "bad image" : error.c_str());
    return texture;
}

Texture* TextureCache::addImage(const std::string& path)
{
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        log("TextureCache: cannot load \"%s\": file not found", path.c_str());
        return nullptr;
    }
    if (auto it = _textures.find(fullPath); it != _textures.end()) return it->second;
    std::string error;
    std::unique_ptr<PremultipliedPixels> premultiplied;
    // Pixels already in memory are taken now; a decoding under way is not waited for.
    SDL_Surface* surface = takeKept(fullPath);
    if (!surface) surface = takePreloaded(fullPath, premultiplied, false);
    Texture* texture = nullptr;
    // Pixels at hand make a full texture. Otherwise a PNG header is enough to make one that knows
    // its size and its file, and only a file without such a header is decoded on the spot.
    if (surface) {
        texture = Texture::create(surface, fullPath);
    } else if (const auto header = ImageHeader::readFile(fullPath)) {
        texture = Texture::createOfFile(header->getWidth(), header->getHeight(), fullPath);
    } else {
        surface = decodeFile(fullPath, error);
        texture = surface ? Texture::create(surface, fullPath) : nullptr;
    }
    if (!texture) {
        log("TextureCache: cannot load \"%s\": %s", fullPath.c_str(),
            error.empty() ? "bad image" : error.c_str());
        return nullptr;
    }
    texture->setPremultiplied(std::move(premultiplied));
    // The cache holds its own reference, so the texture lives until one of the remove methods lets
    // it go, even when no one else uses it.
    _textures[fullPath] = retained(texture);
    return texture;
}

Texture* TextureCache::getTexture(const std::string& path) const
{
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    // The keys are full paths. When the file can no longer be found, the path is tried as given,
    // so a texture can still be reached by its full path.
    auto it = _textures.find(fullPath.empty() ? path : fullPath);
    return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture* texture)
{
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        // Found by pointer, not by path, so a null or unknown texture matches nothing and the call
        // has no effect.
        if (it->second != texture) continue;
        it->second->release();
        _textures.erase(it);
        return;
    }
}

void TextureCache::removeTextureForKey(const std::string& path)
{
    removeTexture(getTexture(path));
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the cache's own reference, so nobody else holds the texture. erase()
        // returns the next entry, as the old iterator is no longer valid.
        if (it->second->getRetainCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures()
{
    for (auto& [path, texture] : _textures) texture->release();
    _textures.clear();
    dropPreloaded();
    // Asked to let go of everything (a memory warning, a test's fresh start).
    dropKept(0);
}

SDL_Surface* TextureCache::loadPixels(const std::string& fullPath,
                                      std::unique_ptr<PremultipliedPixels>& premultiplied, std::string& error)
{
    SDL_Surface* surface = nullptr;
    // Without a cache there is nothing kept or preloaded, and the file is decoded directly. Kept
    // pixels come first, then preloaded ones; error is filled only when the decoding is reached
    // and fails.
    if (instance) {
        surface = instance->takeKept(fullPath);
        if (!surface) surface = instance->takePreloaded(fullPath, premultiplied);
    }
    return surface ? surface : decodeFile(fullPath, error);
}

void TextureCache::removePending(const std::string& fullPath)
{
    if (!instance) return;
    std::unique_ptr<PremultipliedPixels> premultiplied;
    SDL_Surface* surface = nullptr;
    {
        std::lock_guard<std::mutex> lock(instance->_loadingMutex);
        // Takes the path out of the queue and its finished pixels out of _loaded, so neither stays
        // behind for a picture no longer wanted.
        std::erase(instance->_toLoad, fullPath);
        if (auto loaded = instance->_loaded.find(fullPath); loaded != instance->_loaded.end()) {
            surface = loaded->second.surface;
            instance->_loaded.erase(loaded);
        }
    }
    // Called after the lock is released, because it asks the file system for the file's stamp and
    // the loader should not wait for that. A null surface is ignored.
    keepDecoded(fullPath, surface);
}

void TextureCache::keepDecoded(const std::string& fullPath, SDL_Surface* surface)
{
    if (!surface) return;
    // Counted by pitch, so padding at the end of rows is part of the budget.
    const std::size_t bytes = std::size_t(surface->pitch) * std::size_t(surface->h);
    const auto stamp = instance ? fileStamp(fullPath) : std::nullopt;
    // Ownership has passed to this function, so a surface that cannot be kept is freed here: there
    // is no cache, the file cannot be checked, or the picture alone exceeds the budget.
    if (!instance || !stamp || bytes > instance->_keptBudget) {
        SDL_FreeSurface(surface);
        return;
    }
    // Removes an earlier entry for the path, so each path is kept at most once and its bytes are
    // not counted twice.
    if (SDL_Surface* older = instance->takeKept(fullPath)) SDL_FreeSurface(older);
    // Room is made before adding. With a budget of 100 and a picture of 30, older ones go until at
    // most 70 remain. The test above ensures that the subtraction cannot wrap below zero.
    instance->dropKept(instance->_keptBudget - bytes);
    instance->_kept.push_back({fullPath, surface, bytes, stamp->first, stamp->second});
    instance->_keptBytes += bytes;
}

void TextureCache::setKeptBudget(std::size_t bytes)
{
    _keptBudget = bytes;
    // A smaller budget takes effect at once, not with the next picture kept.
    dropKept(bytes);
}

SDL_Surface* TextureCache::takeKept(const std::string& fullPath)
{
    const auto it =
        std::find_if(_kept.begin(), _kept.end(), [&](const Kept& kept) { return kept.fullPath == fullPath; });
    if (it == _kept.end()) return nullptr;
    SDL_Surface* surface = it->surface;
    // The entry leaves the list in either case, but its pixels are returned only if the file still
    // has the size and change time noted when they were kept; otherwise they are freed and the
    // caller must decode anew.
    const auto stamp = fileStamp(fullPath);
    const bool isCurrent = stamp && stamp->first == it->fileSize && stamp->second == it->fileTime;
    _keptBytes -= it->bytes;
    _kept.erase(it);
    if (isCurrent) return surface;
    SDL_FreeSurface(surface);
    return nullptr;
}

void TextureCache::dropKept(std::size_t budget)
{
    // New entries are added at the back, so the front is the one kept longest and goes first. A
    // budget of 0 empties the list of all pictures that take up bytes.
    while (_keptBytes > budget && !_kept.empty()) {
        SDL_FreeSurface(_kept.front().surface);
        _keptBytes -= _kept.front().bytes;
        _kept.erase(_kept.begin());
    }
}

void TextureCache::reloadAllTextures()
{
    // Decodes from the file each time, passing over kept and preloaded pixels. The texture objects
    // stay the same, so those who hold them need not fetch them again, and one failure does not
    // stop the rest.
    for (auto& [path, texture] : _textures) {
        std::string error;
        SDL_Surface* surface = decodeFile(path, error);
        if (!surface || !texture->setSurface(surface))
            log("TextureCache: cannot reload \"%s\": %s", path.c_str(),
                error.empty() ? "bad image" : error.c_str());
    }
}

}  // namespace engine
