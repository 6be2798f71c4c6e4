/*
 * Times two steps of asset loading: turning an atlas list into sprite frames, and decoding a
 * compressed texture held in memory. The inputs are generated here, the picture by encoding a
 * computed surface and the list as XML text. The list benchmark writes both into a scratch
 * directory that replaces the search paths while its helper object lives; the decode benchmark
 * works from bytes in memory and needs no directory.
 */
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/FileUtils.h"
#include "resources/PvrCczImage.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"

namespace {

// A scratch asset directory searched first while it lives.
class ScratchAssets {
public:
    ScratchAssets()
    {
        // mkdtemp overwrites the six X's in place, so the path has to sit in a writable string of
        // its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "dwell-bench-XXXXXX").string();
        // The trailing slash matters: write() joins directory and file name by plain
        // concatenation.
        _dir = std::string(mkdtemp(pattern.data())) + "/";
        _previous = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({_dir});
    }
    ~ScratchAssets()
    {
        // The old paths come back before the directory goes, so the search list never names a
        // deleted one.
        engine::FileUtils::getInstance()->setSearchPaths(_previous);
        std::filesystem::remove_all(_dir);
    }
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before a benchmark loads the file.
        std::ofstream(_dir + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void write(const std::string& name, const std::string& text) const
    {
        write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

private:
    std::string _dir;
    std::vector<std::string> _previous;
};

std::vector<std::uint8_t> encodedPicture(int side)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    // Pixel values vary across the picture, as a flat one would compress to almost nothing. The
    // multiplication is unsigned and wraps; the pitch is in bytes, hence the division by 4.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] =
                0xff000000u | (x * 2654435761u ^ y);
    std::vector<std::uint8_t> bytes = engine::PvrCczImage::encode(s);
    SDL_FreeSurface(s);
    return bytes;
}

// The size of the game's largest lists: 500 trimmed, partly rotated frames
// in the format packers write by default.
std::string atlasList500()
{
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (int i = 0; i < 500; ++i) {
        // A grid of 25 columns with 40-pixel cells: frame 499 lands at (960, 760), so its 38 x 36
        // area still fits the 1024-pixel texture.
        const int x = (i % 25) * 40, y = (i / 25) * 40;
        // Names must be unique as dictionary keys: frame 499 becomes passenger24_walk_20.png.
        // Frames whose index divides by 3 are marked rotated.
        xml += "<key>passenger" + std::to_string(i / 20) + "_walk_" + std::to_string(i % 20 + 1) +
               ".png</key><dict><key>frame</key><string>{{" + std::to_string(x) + "," + std::to_string(y) +
               "},{38,36}}</string><key>offset</key><string>{-1,2}</string><key>rotated</key>" +
               (i % 3 ? "<false/>" : "<true/>") +
               "<key>sourceColorRect</key><string>{{0,0},{38,36}}</string>" +
               "<key>sourceSize</key><string>{40,40}</string></dict>";
    }
    return xml +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
           "<string>big.png</string></dict></dict></plist>";
}

// Loading (and unloading) a 500-frame atlas list whose texture is already in
// the texture cache: reading the XML, checking the frames, making them.
void SpriteFrameCacheLoad500FrameList(benchmark::State& state)
{
    ScratchAssets assets;
    assets.write("big.pvr.ccz", encodedPicture(1024));
    assets.write("big.plist", atlasList500());
    engine::AutoreleasePool pool;
    auto* cache = engine::SpriteFrameCache::getInstance();
    engine::TextureCache::getInstance()->addImage("big.pvr.ccz");
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache->addSpriteFramesWithFile("big.plist"));
        // Unloading within the loop gives the next pass the whole list to load again.
        cache->removeSpriteFramesFromFile("big.plist");
    }
    // The cache is shared by the whole process, so the big texture is dropped for the benchmarks
    // that follow.
    engine::TextureCache::getInstance()->removeAllTextures();
}
BENCHMARK(SpriteFrameCacheLoad500FrameList)->Unit(benchmark::kMillisecond);

// Decoding a 1024 x 1024 .pvr.ccz texture.
void PvrCczDecode1024(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = encodedPicture(1024);
    for (auto _ : state) {
        std::string error;
        SDL_Surface* surface = engine::PvrCczImage::decode(bytes, error);
        // Freeing each surface here keeps memory level over many passes, and its cost is part of
        // the figure.
        benchmark::DoNotOptimize(surface);
        SDL_FreeSurface(surface);
    }
}
BENCHMARK(PvrCczDecode1024)->Unit(benchmark::kMillisecond);

}  // namespace
