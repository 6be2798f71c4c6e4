// TextureCache: decodes each picture file once and keeps the texture
// (retained) under the file's full path. ".pvr.ccz" files are read by
// PvrCczImage, everything else by SDL2_image; neither needs a display.
// Callers that keep a texture retain it themselves; removeUnusedTextures
// drops those nobody else holds. Pictures that arrive as bytes (a download)
// become textures of their own, outside the cache. Main thread only.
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
    std::map<std::string, Texture*> _textures;  // retained, by full path
};

}  // namespace engine
