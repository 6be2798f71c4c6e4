// The generated pictures: every atlas list reads in the engine, every frame lies inside its
// texture and belongs to one atlas only, every fixed name of the manifest and every name the
// game builds from the authored bundle exists, and each Chinese frame has its English twin.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "ContentBundle.h"
#include "base/AutoreleasePool.h"
#include "base/FileUtils.h"
#include "base/PropertyList.h"
#include "resources/AtlasList.h"
#include "resources/TextureCache.h"

#include <SDL.h>

namespace {

namespace fs = std::filesystem;

// Both roots come from macros set at build time. Generated plists and pictures are looked up under
// kAssets; the manifest and the authored bundle are read from kSource.
const fs::path kAssets = DWELL_ASSET_DIR;
const fs::path kSource = DWELL_SOURCE_DIR;

// PNG width and height from the IHDR chunk; 0 when the file is not a PNG.
std::pair<int, int> pngSize(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    // A file that is missing or shorter than 24 bytes fails this read, and the stream test on the
    // next line turns that into {0, 0}.
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
    // PNG stores its numbers with the highest byte first, so the bytes 00 00 01 00 give 256. Width
    // starts at byte 16 and height at byte 20, which is why 24 bytes are enough.
    auto be = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    return {be(16), be(20)};
}

// Loads the manifest and every atlas list afresh for each test, then indexes the frames by name
// and by atlas. A fatal failure during SetUp, including one inside readAtlas, makes gtest skip the
// test body, so the tests may rely on filled maps.
class ArtAssetTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(kAssets / "common.plist")) << "no generated art in " << kAssets;
        std::ifstream in(kSource / "content/art/manifest");
        // With exceptions turned off, a missing or malformed manifest parses to a discarded value,
        // which the is_object check reports as an ordinary failure instead of a throw.
        manifest = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(manifest.is_object()) << "the manifest is not valid JSON";
        for (const auto& atlas : manifest["atlases"]) {
            std::string stem = atlas["atlas"];
            // A stem with a {field} template stands for several atlases, so it cannot be looked up
            // as one file; only the fixed stems are kept.
            if (stem.find('{') == std::string::npos) stems.push_back(stem);
        }
        for (const auto& entry : fs::directory_iterator(kAssets)) {
            // globalsetting.plist is the content bundle and not an atlas list, so reading it here
            // would fail every test.
            if (entry.path().extension() == ".plist" && entry.path().filename() != "globalsetting.plist") {
                readAtlas(entry.path());
            }
        }
    }

    // Checks one atlas list and files its frames in the maps. An ASSERT leaves just this method,
    // so SetUp goes on to the next plist and one run can report several broken atlases.
    void readAtlas(const fs::path& plist)
    {
        // Declared before the dictionary is created, so the pool covers the whole read and is
        // drained when the method returns. Everything needed later is copied into the fixture's
        // maps.
        engine::AutoreleasePool pool;
        engine::Dictionary* root = engine::PropertyList::createDictionaryFromFile(plist.string());
        ASSERT_NE(root, nullptr) << plist;
        engine::AtlasList list;
        std::string error;
        ASSERT_TRUE(list.read(root, error)) << plist << ": " << error;
        auto [tw, th] = pngSize(kAssets / list.textureFileName);
        ASSERT_GT(tw, 0) << plist << " names the texture " << list.textureFileName;
        std::string stem = plist.stem().string();
        textures[stem] = list.textureFileName;
        frameRects[stem].clear();
        for (const auto& frame : list.frames) frameRects[stem].emplace_back(frame.name, frame.frame);
        frames[stem] = list.frames;
        for (const auto& frame : list.frames) {
            // Origin plus size is the first pixel past the frame, so equality is allowed: a frame
            // at x 200 and 56 wide just fits a texture 256 wide.
            EXPECT_LE(frame.frame.origin.x + frame.frame.size.width, tw) << stem << ": " << frame.name;
            EXPECT_LE(frame.frame.origin.y + frame.frame.size.height, th) << stem << ": " << frame.name;
            // emplace leaves an existing entry alone, so for a duplicate name it->second still
            // holds the atlas read first and the message can name both. Directory order is
            // unspecified, so which atlas counts as the first may vary.
            auto [it, fresh] = owner.emplace(frame.name, stem);
            EXPECT_TRUE(fresh) << frame.name << " is in both " << it->second << " and " << stem;
        }
    }

    nlohmann::json manifest;
    std::vector<std::string> stems;
    std::map<std::string, std::string> owner;  // frame name -> atlas
    std::map<std::string, std::string> textures;  // atlas -> texture file
    // Keyed by atlas stem; each pair is a frame name and its rectangle in the texture.
    std::map<std::string, std::vector<std::pair<std::string, engine::Rect>>> frameRects;
    std::map<std::string, std::vector<engine::AtlasList::Frame>> frames;  // by atlas
};

// Packing one frame must not wipe the frames packed before it.
TEST_F(ArtAssetTest, EveryFrameHasPixelsInItsTexture)
{
    for (const auto& [stem, file] : textures) {
        std::string error;
        SDL_Surface* surface = engine::TextureCache::decodeFile((kAssets / file).string(), error);
        ASSERT_NE(surface, nullptr) << file << ": " << error;
        const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
        for (const auto& [name, rect] : frameRects[stem]) {
            bool isPainted = false;
            // Stops at the first pixel with any alpha at all, so a full frame costs little and
            // only a blank one is scanned to its end. The surface bounds keep the reads inside the
            // decoded picture.
            for (int y = int(rect.origin.y); y < int(rect.getMaxY()) && y < surface->h && !isPainted; ++y)
                for (int x = int(rect.origin.x); x < int(rect.getMaxX()) && x < surface->w && !isPainted; ++x)
                    isPainted = pixels[y * surface->pitch + x * 4 + 3] != 0;
            EXPECT_TRUE(isPainted) << stem << ": " << name << " is blank";
        }
        // Each decoded texture is released before the next one is loaded, so just one is held at a
        // time.
        SDL_FreeSurface(surface);
    }
}

TEST_F(ArtAssetTest, EveryFixedNameOfTheManifestExistsWithItsTwin)
{
    for (const std::string& stem : stems) {
        EXPECT_TRUE(fs::exists(kAssets / (stem + ".plist"))) << stem;
    }
    for (const auto& atlas : manifest["atlases"]) {
        std::string stem = atlas["atlas"];
        for (const auto& entry : atlas["frames"]) {
            std::string name = entry["name"];
            // Templated names have no single frame to look up; the names built from the bundle are
            // checked in a test of their own.
            if (name.find('{') != std::string::npos || stem.find('{') != std::string::npos) continue;
            // For an unknown frame, operator[] adds an empty owner, which differs from the stem
            // and so fails the comparison. The frame has to be in the very atlas the manifest
            // gives, not just in some atlas.
            EXPECT_EQ(owner[name], stem) << name;
            std::size_t zh = name.find("_zh.png");
            if (zh != std::string::npos) {
                // The twin must share the atlas as well: "txt_a_zh.png" is cut at 5 to "txt_a" and
                // looked up as "txt_a_en.png".
                EXPECT_EQ(owner[name.substr(0, zh) + "_en.png"], stem) << name;
            }
        }
    }
    for (const auto& entry : manifest["pictures"]) {
        std::string file = entry["file"];
        if (file.find('{') != std::string::npos) continue;
        // Reading the header proves more than existence: an empty file or one that is not a PNG
        // gives width 0 and fails.
        EXPECT_GT(pngSize(kAssets / file).first, 0) << file;
        std::size_t zh = file.find("_zh.png");
        if (zh != std::string::npos) {
            EXPECT_TRUE(fs::exists(kAssets / (file.substr(0, zh) + "_en.png"))) << file;
        }
    }
}

// Pictures for both languages that carry words in both: English shows their English-first twin
// (the frames through the sprite factory, the files where a screen loads them).
TEST_F(ArtAssetTest, BilingualPicturesHaveEnglishFirstTwins)
{
    for (const char* frame : {"main_box_black.png", "main_start.png", "txt_title_collection.png",
                              "trainstatus1.png", "trainstatus1a.png"}) {
        const std::string name = frame;
        EXPECT_FALSE(owner[name].empty()) << name;
        EXPECT_EQ(owner[name.substr(0, name.size() - 4) + "_en.png"], owner[name]) << name;
    }
    for (const char* file : {"bg_android.png", "startgame.png", "android_bg_customer_service.png",
                             "platform/wall1.png", "platform/toptext11.png"}) {
        const std::string name = file;
        EXPECT_EQ(pngSize(kAssets / (name.substr(0, name.size() - 4) + "_en.png")), pngSize(kAssets / name))
            << name;
        EXPECT_GT(pngSize(kAssets / name).first, 0) << name;
    }
}

TEST_F(ArtAssetTest, EveryNameBuiltFromTheBundleExists)
{
    ContentBundle bundle;
    std::string error;
    ASSERT_TRUE(bundle.load((kSource / "content/bundle/globalsetting.plist").string(), error)) << error;
    using Kind = ContentBundle::DataName::Kind;
    std::size_t checked = 0;
    for (const auto& n : bundle.dataDrivenNames()) {
        ++checked;
        // Frames are looked up among the atlas frames just read, while atlas and picture names are
        // paths relative to the asset folder.
        bool found = n.kind == Kind::Frame ? owner.count(n.name) > 0 : fs::exists(kAssets / n.name);
        EXPECT_TRUE(found) << n.name << " (" << n.origin << ")";
    }
    // Guards against passing for want of work: a bundle that loads but yields few names would
    // otherwise satisfy the loop without testing much.
    EXPECT_GT(checked, 100u);
}

TEST_F(ArtAssetTest, GeneratedContentStaysCompact)
{
    std::uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
        if (entry.is_regular_file()) total += entry.file_size();
    }
    // The limit is 60 MiB, or 62,914,560 bytes, and counts every regular file in the asset folder
    // and its subfolders, not just pictures.
    EXPECT_LT(total, 60u * 1024 * 1024);
}

// A figure cut flat at its canvas edge (a hand, a foot, a briefcase) is a drawing that does not
// fit its frame. Only pictures meant to run on into their neighbours (tiles, bands, backgrounds)
// may touch it; the manifest says which.
TEST_F(ArtAssetTest, NoFrameTouchesItsCanvasEdgeUnlessTheManifestSaysSo)
{
    // Entries marked "edges" name their frames with {field} templates: each becomes a wildcard.
    std::vector<std::string> allowed;
    for (const auto& atlas : manifest["atlases"])
        for (const auto& entry : atlas["frames"])
            if (entry.value("edges", false)) {
                std::string pattern = entry["name"];
                for (std::size_t open; (open = pattern.find('{')) != std::string::npos;)
                    pattern.replace(open, pattern.find('}', open) - open + 1, "*");
                allowed.push_back(pattern);
                // Its English twin, when it has one.
                allowed.push_back(pattern.substr(0, pattern.size() - 4) + "_en.png");
            }
    const auto matches = [](const std::string& name, const std::string& pattern) {
        std::size_t at = 0, from = 0;
        for (std::size_t star; (star = pattern.find('*', from)) != std::string::npos; from = star + 1) {
            const std::string piece = pattern.substr(from, star - from);
            if (from == 0 ? name.compare(0, piece.size(), piece) != 0 : name.find(piece, at) == std::string::npos)
                return false;
            at = (from == 0 ? 0 : name.find(piece, at)) + piece.size();
        }
        const std::string tail = pattern.substr(from);
        return name.size() >= at + tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    const auto isAllowed = [&](const std::string& name) {
        return std::any_of(allowed.begin(), allowed.end(),
                           [&](const std::string& pattern) { return matches(name, pattern); });
    };
    std::size_t checked = 0;
    for (const auto& [stem, list] : frames) {
        std::string error;
        SDL_Surface* rgba = engine::TextureCache::decodeFile((kAssets / textures[stem]).string(), error);
        ASSERT_NE(rgba, nullptr) << textures[stem] << ": " << error;
        const auto alphaAt = [&](int x, int y) {
            return static_cast<const std::uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3];
        };
        for (const engine::AtlasList::Frame& frame : list) {
            if (isAllowed(frame.name)) continue;
            ++checked;
            const int x0 = int(frame.frame.origin.x), y0 = int(frame.frame.origin.y);
            const int w = int(frame.isRotated ? frame.frame.size.height : frame.frame.size.width);
            const int h = int(frame.isRotated ? frame.frame.size.width : frame.frame.size.height);
            std::string touched;
            for (int x = 0; x < w; ++x) {
                if (alphaAt(x0 + x, y0) > 128 && touched.find("top") == std::string::npos) touched += " top";
                if (alphaAt(x0 + x, y0 + h - 1) > 128 && touched.find("bottom") == std::string::npos)
                    touched += " bottom";
            }
            for (int y = 0; y < h; ++y) {
                if (alphaAt(x0, y0 + y) > 128 && touched.find("left") == std::string::npos) touched += " left";
                if (alphaAt(x0 + w - 1, y0 + y) > 128 && touched.find("right") == std::string::npos)
                    touched += " right";
            }
            EXPECT_TRUE(touched.empty()) << stem << ": " << frame.name << " touches its edge at" << touched;
        }
        SDL_FreeSurface(rgba);
    }
    EXPECT_GT(checked, 500u);
}

// Rows and columns holding opaque pixels of one frame, as [first, last] in frame pixels.
struct PaintedBox {
    // Both ends are inclusive, so a height is bottom - top + 1. A right or bottom of -1 means that
    // nothing was measured.
    int left = -1, top = -1, right = -1, bottom = -1;
};

// Adds a measurement of what is really drawn inside a frame, so layout tests do not depend on the
// empty margin around a picture.
class PaintedFrames : public ArtAssetTest {
protected:
    PaintedBox painted(const std::string& name)
    {
        PaintedBox box;
        // An unknown name yields an empty stem with no frames, so the loop does not run and the
        // box stays at -1. Callers must check right or bottom before using the result.
        const std::string& stem = owner[name];
        for (const engine::AtlasList::Frame& frame : frames[stem]) {
            if (frame.name != name) continue;
            std::string error;
            SDL_Surface* rgba = engine::TextureCache::decodeFile((kAssets / textures[stem]).string(), error);
            if (!rgba) return box;
            const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
            // Starts inside out, with the minimums at the frame size and the maximums at -1, so
            // the first opaque pixel sets all four sides. A frame without one keeps right and
            // bottom at -1.
            box = {int(frame.frame.size.width), int(frame.frame.size.height), -1, -1};
            for (int y = 0; y < int(frame.frame.size.height); ++y)
                for (int x = 0; x < int(frame.frame.size.width); ++x) {
                    const int at = (int(frame.frame.origin.y) + y) * rgba->pitch + (int(frame.frame.origin.x) + x) * 4;
                    if (pixels[at + 3] <= 128) continue;
                    box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                }
            SDL_FreeSurface(rgba);
        }
        return box;
    }
};

// The result board places each FAIL mark by its centre 192 design units (2.4 px each on the
// 768-pixel screen the pictures are drawn for) right of the board's left edge.
TEST_F(PaintedFrames, FailMarksSitInsideTheResultBoard)
{
    const PaintedBox board = painted("box_result_zh.png");
    const PaintedBox mark = painted("txt_fail_en.png");
    ASSERT_GE(board.right, 0);
    ASSERT_GE(mark.right, 0);
    // The centre lies at 192 * 2.4 = 460.8 pixels; taking off half of an 80-pixel mark puts its
    // left edge at 420.8.
    const double markLeft = 192 * 2.4 - 80 / 2.0;
    // Leaves a margin of 10 pixels: a mark painted up to column 79 ends at 499.8, so the board
    // must be painted at least to column 510.
    EXPECT_LE(markLeft + mark.right, board.right - 10) << "the mark reaches past the board's body";
}

// Each language's line of a picture is read at the same distance: the English one may not be
// shrunk to a fraction of the Chinese one to fit its frame.
TEST_F(PaintedFrames, EnglishLinesAreAsLegibleAsTheirChineseTwins)
{
    for (const char* stem : {"txt_pauseandrest"}) {
        const PaintedBox zh = painted(std::string(stem) + "_zh.png");
        const PaintedBox en = painted(std::string(stem) + "_en.png");
        ASSERT_GE(zh.bottom, 0) << stem;
        ASSERT_GE(en.bottom, 0) << stem;
        // Compares painted rows, not frame sizes: a Chinese line on rows 10 to 59 is 50 high, so
        // the English one needs at least 40.
        EXPECT_GE(en.bottom - en.top + 1, 0.8 * (zh.bottom - zh.top + 1)) << stem;
    }
}

}  // namespace
