// Texture: a picture held as an RGBA32 SDL_Surface that the texture owns.
// Its content size, in window units, is its pixel size divided by the
// director's content scale factor. A texture of a file may be made from the
// size its header declares and load its pixels when a renderer first asks
// for them (a headless run that draws nothing never decodes a pixel).
// Renderers keep their own uploaded copy and upload again when the generation
// changes; they add themselves as holders, and the texture tells them when it
// is destroyed (holders borrowed).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"

struct SDL_Surface;

namespace engine {

class PremultipliedPixels;
class TextureHolder;

class Texture : public Ref {
public:
    // Takes ownership of `surface` (converted to RGBA32 when it is in another
    // format). `sourcePath` is the file it was decoded from, "" when made in
    // memory. Null when the surface is null or cannot be converted.
    static Texture* create(SDL_Surface* surface, const std::string& sourcePath = "");
    bool init(SDL_Surface* surface, const std::string& sourcePath);
    // A texture of the picture file `sourcePath` (a full path) whose header
    // declares `pixelsWide` x `pixelsHigh`: its pixels are loaded on the first
    // getSurface(), through the texture cache (kept, decoded ahead or decoded
    // then). Null when a side is not positive.
    static Texture* createOfFile(int pixelsWide, int pixelsHigh, const std::string& sourcePath);
    bool initOfFile(int pixelsWide, int pixelsHigh, const std::string& sourcePath);
    ~Texture() override;

    // Replaces the pixels (a reload from the source file) and bumps the
    // generation. Takes ownership of `surface`; false, keeping the old
    // pixels, when it is null or cannot be converted.
    bool setSurface(SDL_Surface* surface);

    // The pixels, loaded first when they are not yet; null when they cannot
    // be (one log line, the first time; the texture then draws nothing).
    SDL_Surface* getSurface();
    // Whether the pixels are in memory (made so, or loaded).
    bool hasPixels() const { return _surface != nullptr; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    Size getPixelSize() const { return {float(_pixelsWide), float(_pixelsHigh)}; }
    Size getContentSize() const;
    const std::string& getSourcePath() const { return _sourcePath; }
    unsigned getGeneration() const { return _generation; }

    // Each holder added (once, however often it is added) is told just
    // before this texture is destroyed, unless it was removed first.
    void addHolder(TextureHolder* holder);
    void removeHolder(TextureHolder* holder);

    // Pixels premultiplied ahead (by the loading thread) for the software
    // compositor, which takes them on its first draw; they belong to the
    // current pixels only, so replacing the surface drops them.
    void setPremultiplied(std::unique_ptr<PremultipliedPixels> pixels);
    // Loads the pixels first, as getSurface() does.
    std::unique_ptr<PremultipliedPixels> takePremultiplied();

private:
    void loadPixels();

    SDL_Surface* _surface = nullptr;  // owned; null until loaded for a texture of a file
    bool _isLoadPending = false;      // a texture of a file whose pixels were not asked for yet
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    std::string _sourcePath;
    unsigned _generation = 0;
    std::vector<TextureHolder*> _holders;  // borrowed
    std::unique_ptr<PremultipliedPixels> _premultiplied;
};

}  // namespace engine
