// Texture: a decoded picture held as an RGBA32 SDL_Surface that the texture
// owns. Its content size, in window units, is its pixel size divided by the
// director's content scale factor. Renderers keep their own uploaded copy
// and upload again when the generation changes; they add themselves as
// holders, and the texture tells them when it is destroyed (holders borrowed).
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
    ~Texture() override;

    // Replaces the pixels (a reload from the source file) and bumps the
    // generation. Takes ownership of `surface`; false, keeping the old
    // pixels, when it is null or cannot be converted.
    bool setSurface(SDL_Surface* surface);

    SDL_Surface* getSurface() const { return _surface; }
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
    std::unique_ptr<PremultipliedPixels> takePremultiplied();

private:
    SDL_Surface* _surface = nullptr;  // owned
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    std::string _sourcePath;
    unsigned _generation = 0;
    std::vector<TextureHolder*> _holders;  // borrowed
    std::unique_ptr<PremultipliedPixels> _premultiplied;
};

}  // namespace engine
