// TextureCache: keeps each picture file's texture (retained) under the
// file's full path. A PNG's texture is made from the size its header
// declares and decodes its pixels when they are first drawn (loadPixels);
// ".pvr.ccz" files (PvrCczImage) and other formats (SDL2_image) are decoded
// at once. Neither needs a display. Callers that keep a texture retain it
// themselves; removeUnusedTextures drops those nobody else holds. Pictures
// that arrive as bytes (a download) become textures of their own, outside
// the cache. Main thread only, except its own loading thread: preloadImage
// decodes there, ahead of need, and the decoded pixels (owned by the cache
// until a texture takes them) become a texture's on the main thread.
//
// Screens unload their atlases when they leave and the next screen often
// loads the same ones again, so the pixels of a file whose texture has gone
// are kept decoded (owned here), up to a budget of bytes, the least recently
// kept going first; adding that file again takes them back instead of
// decoding it, unless the file has changed since.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace engine {

class PremultipliedPixels;
class Texture;

class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a picture file found through FileUtils; null, with one
    // log line, when the file is missing or cannot be decoded (for a PNG:
    // when its header is not sound; a body broken past it is told, once, by
    // the texture when it is first drawn).
    Texture* addImage(const std::string& path);
    // The cached texture of a file, without loading it; null when not cached.
    Texture* getTexture(const std::string& path) const;
    // Queues a picture file for decoding on the loading thread, so that the
    // screen that needs it next finds it decoded. Nothing for a file that is
    // cached, queued or missing; a file that fails there is decoded (and its
    // failure logged) by addImage as before.
    void preloadImage(const std::string& path);
    // Whether the loading thread has queued files it has not decoded yet.
    bool isPreloading() const;
    // Whether preloadImage decodes ahead (the default); a run that draws
    // nothing or little turns it off, as it has no use for the pixels.
    void setDecodingAhead(bool isDecodingAhead) { _isDecodingAhead = isDecodingAhead; }

    // The pixels of a file for its texture, which takes ownership: kept
    // ones, those decoded ahead (waiting for their decoding when it is under
    // way) or decoded now; null with `error` set when it does not decode.
    // `premultiplied` receives the pixels as the software compositor draws
    // them, when the loading thread made them. Works without a cache too.
    static SDL_Surface* loadPixels(const std::string& fullPath,
                                   std::unique_ptr<PremultipliedPixels>& premultiplied, std::string& error);
    // Called by a texture of a file that goes without having loaded its
    // pixels: what was decoded ahead for it is kept as a dropped texture's
    // pixels would be, and a queued decoding is dropped.
    static void removePending(const std::string& fullPath);

    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& path);
    // Drops every texture only the cache retains.
    void removeUnusedTextures();
    // Also forgets the preloaded pictures nobody took.
    void removeAllTextures();
    // Decodes every texture again from its file, in place: sprites keep
    // their textures, whose generation moves on. A file that no longer
    // decodes leaves its texture as it was and logs one line.
    void reloadAllTextures();
    std::size_t count() const { return _textures.size(); }

    // Called by a texture of a file as it goes: takes ownership of its
    // pixels, kept when a cache is alive and they fit the budget.
    static void keepDecoded(const std::string& fullPath, SDL_Surface* surface);
    std::size_t getKeptBytes() const { return _keptBytes; }
    // Bytes of pixels kept at most (128 MiB unless set); less drops the oldest.
    void setKeptBudget(std::size_t bytes);
    static constexpr std::size_t defaultKeptBudget = std::size_t(128) << 20;

    // Decodes a file by its full path into a new RGBA surface the caller
    // owns; null with `error` set when it cannot.
    static SDL_Surface* decodeFile(const std::string& fullPath, std::string& error);
    // Decodes picture bytes, their format told by the data itself (any
    // SDL2_image format, or .pvr.ccz), into a new RGBA surface the caller
    // owns; null with `error` set when they do not decode.
    static SDL_Surface* decodeData(const std::vector<std::uint8_t>& bytes, std::string& error);
    // A new autoreleased texture of picture bytes, not cached; null, with
    // one log line naming `name` (where the bytes came from), when they do
    // not decode.
    static Texture* createTextureFromData(const std::vector<std::uint8_t>& bytes, const std::string& name);

private:
    void runLoader();
    // The preloaded pixels of a file (waiting for its decoding when it is
    // under way, unless `isWaiting` is false), taken from the cache; null
    // when the file was not preloaded, is not done or failed. A file still
    // queued leaves the queue when waiting: the caller decodes it.
    // `premultiplied` receives the pixels as the software compositor draws them.
    SDL_Surface* takePreloaded(const std::string& fullPath,
                               std::unique_ptr<PremultipliedPixels>& premultiplied, bool isWaiting = true);

    void dropPreloaded();

    struct Preloaded {
        SDL_Surface* surface = nullptr;  // owned; null when decoding failed
        std::unique_ptr<PremultipliedPixels> premultiplied;
    };
    struct Kept {
        std::string fullPath;
        SDL_Surface* surface;  // owned
        std::size_t bytes;
        std::uintmax_t fileSize;  // the file's size and change time when kept
        long long fileTime;
    };
    // Kept pixels of `fullPath` if the file is unchanged, handed to the
    // caller; null otherwise.
    SDL_Surface* takeKept(const std::string& fullPath);
    void dropKept(std::size_t budget);
    // Reads and decodes a queued file, on whichever thread decodes ahead.
    static Preloaded decodeAhead(const std::string& fullPath);
    // Under _loadingMutex where there is a loading thread.
    void storeDecoded(const std::string& fullPath, Preloaded loaded);
    // Without threads: the next queued file is decoded on the main thread's next frame.
    void postDecode();

    std::map<std::string, Texture*> _textures;  // retained, by full path
    std::vector<Kept> _kept;                    // oldest first
    std::size_t _keptBytes = 0;
    std::size_t _keptBudget = defaultKeptBudget;
    bool _isDecodingAhead = true;

    mutable std::mutex _loadingMutex;  // guards the four below
    std::condition_variable _loadingChanged;
    std::deque<std::string> _toLoad;  // full paths, oldest first
    std::string _beingLoaded;         // on the loading thread now; empty when idle
    std::map<std::string, Preloaded> _loaded;
    bool _isStopping = false;
    std::thread _loader;           // started by the first preloadImage
    bool _isDecodePosted = false;  // without threads: a decode waits on the main thread's queue
};

}  // namespace engine
