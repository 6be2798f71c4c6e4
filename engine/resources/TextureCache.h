// TextureCache: decodes each picture file once and keeps the texture
// (retained) under the file's full path. ".pvr.ccz" files are read by
// PvrCczImage, everything else by SDL2_image; neither needs a display.
// Callers that keep a texture retain it themselves; removeUnusedTextures
// drops those nobody else holds. Pictures that arrive as bytes (a download)
// become textures of their own, outside the cache. Main thread only.
//
// Screens unload their atlases when they leave and the next screen often
// loads the same ones again, so the pixels of a file whose texture has gone
// are kept decoded (owned here), up to a budget of bytes, the least recently
// kept going first; adding that file again takes them back instead of
// decoding it, unless the file has changed since.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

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
    // log line, when the file is missing or cannot be decoded.
    Texture* addImage(const std::string& path);
    // The cached texture of a file, without loading it; null when not cached.
    Texture* getTexture(const std::string& path) const;

    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& path);
    // Drops every texture only the cache retains.
    void removeUnusedTextures();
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

    std::map<std::string, Texture*> _textures;  // retained, by full path
    std::vector<Kept> _kept;                    // oldest first
    std::size_t _keptBytes = 0;
    std::size_t _keptBudget = defaultKeptBudget;
};

}  // namespace engine
