/*
 * Builds property lists as text, parses them with PropertyList and hands the dictionary to
 * AtlasList::read, then checks either the fields that read filled in or the error text it left.
 * Two string helpers put the lists together from a frames part and a metadata part, so a test can
 * spoil one part and keep the other valid. Each scope that parses a list first opens an
 * AutoreleasePool. A failed read is judged by its false result and by a fragment of its message,
 * so rewording a message in AtlasList can break a test here.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/AutoreleasePool.h"
#include "base/Dictionary.h"
#include "base/LogCapture.h"
#include "base/PropertyList.h"
#include "resources/AtlasList.h"

using namespace engine;

namespace {

// Both arguments go in as raw XML with no escaping, so they must be whole key and value pairs.
// Empty frames still give a frames dictionary with nothing in it, which lets a test reach the
// metadata checks without a frame in the way.
std::string plist(const std::string& frames, const std::string& metadata)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\"><dict><key>frames</key><dict>" +
           frames + "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>";
}

// The default texture name is an acceptable one, so meta(7) can be refused for its format alone.
std::string meta(int format, const std::string& texture = "atlas.png")
{
    return "<key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>" + texture + "</string>";
}

}  // namespace

// Each layout describes the same frame: at (2, 3) in the texture, stored
// 10 x 6, trimmed from 14 x 8, its centre 1 right and 1 down of the original's.
TEST(AtlasListTest, ReadsEveryPackerFormat)
{
    // Holds only what differs between layouts: the inside of the frame's dictionary and whether it
    // is turned. The other expected values are shared and stand in the loop.
    struct Case {
        int format;
        std::string frame;
        bool rotated;
    };
    // Two entries carry a quirk that read must cope with: format 0 gives originalWidth as -14 and
    // is expected to yield 14, and format 2 has spaces inside its braces.
    const Case cases[] = {
        {0,
         "<key>x</key><integer>2</integer><key>y</key><integer>3</integer><key>width</key><integer>10</"
         "integer>"
         "<key>height</key><integer>6</integer><key>offsetX</key><real>1</real><key>offsetY</key><real>-1</"
         "real>"
         "<key>originalWidth</key><integer>-14</integer><key>originalHeight</key><integer>8</integer>",
         false},
        {1,
         "<key>frame</key><string>{{2,3},{10,6}}</string><key>offset</key><string>{1,-1}</string>"
         "<key>sourceSize</key><string>{14,8}</string>",
         false},
        {2,
         "<key>frame</key><string>{{2, 3}, {10, 6}}</string><key>offset</key><string>{1,-1}</string>"
         "<key>rotated</key><true/><key>sourceColorRect</key><string>{{3,2},{10,6}}</string>"
         "<key>sourceSize</key><string>{14,8}</string>",
         true},
        {3,
         "<key>aliases</key><array><string>hero_alias.png</string></array>"
         "<key>spriteOffset</key><string>{1,-1}</string><key>spriteSize</key><string>{10,6}</string>"
         "<key>spriteSourceSize</key><string>{14,8}</string><key>textureRect</key><string>{{2,3},{10,6}}</"
         "string>"
         "<key>textureRotated</key><true/>",
         true},
    };
    for (const Case& c : cases) {
        // One pool per format, so objects from one parse do not pile up until the end of the test.
        AutoreleasePool pool;
        Dictionary* root = PropertyList::createDictionaryFromData(
            plist("<key>hero.png</key><dict>" + c.frame + "</dict>", meta(c.format)), "atlas.plist");
        AtlasList atlas;
        std::string error;
        // An assertion, because the lines below index frames[0], which a failed read need not have
        // filled.
        ASSERT_TRUE(atlas.read(root, error)) << c.format << ": " << error;
        EXPECT_EQ(atlas.format, c.format);
        EXPECT_EQ(atlas.textureFileName, "atlas.png");
        ASSERT_EQ(atlas.frames.size(), 1u);
        const AtlasList::Frame& f = atlas.frames[0];
        EXPECT_EQ(f.name, "hero.png");
        // The same 10 x 6 is expected when isRotated is set, so read does not swap the sides for a
        // turned frame.
        EXPECT_EQ(f.frame, Rect(2, 3, 10, 6)) << c.format;
        EXPECT_EQ(f.isRotated, c.rotated) << c.format;
        EXPECT_EQ(f.offset, Vec2(1, -1)) << c.format;
        EXPECT_EQ(f.sourceSize, Size(14, 8)) << c.format;
        // Only format 2 states this rectangle; for the others it has to be worked out from the
        // sizes and the offset. Across, (14 - 10) / 2 + 1 = 3. Down, (8 - 6) / 2 - (-1) = 2, the
        // offset being subtracted because its y points up.
        EXPECT_EQ(f.sourceColorRect, Rect(3, 2, 10, 6)) << c.format;
        EXPECT_EQ(f.aliases.size(), c.format == 3 ? 1u : 0u);
    }
}

// The names are neither in ascending nor in descending order, so sorting them would show. With no
// metadata there is no format number either, and the frames are read by the x, y, width and height
// keys that format 0 uses.
TEST(AtlasListTest, FramesKeepFileOrderAndAListWithoutMetadataNamesNoTexture)
{
    AutoreleasePool pool;
    std::string frames;
    for (const char* name : {"b.png", "a.png", "c.png"})
        frames += std::string("<key>") + name +
                  "</key><dict><key>x</key><integer>0</integer><key>y</key>"
                  "<integer>0</integer><key>width</key><integer>1</integer><key>height</key><integer>1</"
                  "integer></dict>";
    Dictionary* root = PropertyList::createDictionaryFromData(
        "<plist><dict><key>frames</key><dict>" + frames + "</dict></dict></plist>", "t");
    AtlasList atlas;
    std::string error;
    ASSERT_TRUE(atlas.read(root, error)) << error;
    EXPECT_TRUE(atlas.textureFileName.empty());
    ASSERT_EQ(atlas.frames.size(), 3u);
    EXPECT_EQ(atlas.frames[0].name, "b.png");
    EXPECT_EQ(atlas.frames[2].name, "c.png");
    // No original size is given, so the source size falls back to the stored 1 x 1.
    EXPECT_EQ(atlas.frames[1].sourceSize, Size(1, 1));
}

// Each list is meant to fail for one reason, and the message must contain the fragment beside it.
TEST(AtlasListTest, MalformedListsAreRefusedWithTheProblem)
{
    // A valid offset and source size for formats 1 and 2, so that only the frame string of a case
    // can be at fault.
    const std::string good1 =
        "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{4,4}</string>";
    struct Case {
        std::string data;
        const char* problem;
    };
    // The brace strings fail for a missing number, a value that is not finite, one number too many
    // and a negative origin. In the offsetX case the other four values are strings such as 4 and
    // get past their check, so numeric text is accepted while left and 4px are not. The path
    // art/../../x.png starts inside the directory, but its second step up leaves it.
    const Case cases[] = {
        {"<plist><dict><key>metadata</key><dict/></dict></plist>", "no \"frames\""},
        {plist("", meta(7)), "unsupported format 7"},
        {plist("<key>f</key><string>x</string>", meta(1)), "frame \"f\": not a dictionary"},
        {plist("<key>f</key><dict><key>frame</key><string>{{1,2},{3}}</string>" + good1 + "</dict>", meta(1)),
         "\"frame\""},
        {plist("<key>f</key><dict><key>frame</key><string>{{1,2},{3,nan}}</string>" + good1 + "</dict>",
               meta(2)),
         "\"frame\""},
        {plist("<key>f</key><dict><key>frame</key><string>{{1,2},{3,4,5}}</string>" + good1 + "</dict>",
               meta(2)),
         "\"frame\""},
        {plist("<key>f</key><dict><key>frame</key><string>{{-1,2},{3,4}}</string>" + good1 + "</dict>",
               meta(1)),
         "negative"},
        {plist("<key>f</key><dict><key>x</key><string>1</string></dict>", meta(0)), "x, y, width or height"},
        {plist("<key>f</key><dict><key>x</key><string>left</string><key>y</key><string>0</string><key>width</"
               "key><string>4</string><key>height</key><string>4</string></dict>",
               meta(0)),
         "x, y, width or height"},
        {plist("<key>f</key><dict><key>x</key><string>0</string><key>y</key><string>0</string><key>width</"
               "key><string>4px</string><key>height</key><string>4</string></dict>",
               meta(0)),
         "x, y, width or height"},
        {plist("<key>f</key><dict><key>x</key><string>0</string><key>y</key><string>0</string><key>width</"
               "key><string>4</string><key>height</key><string>4</string><key>offsetX</key><string>one</"
               "string></dict>",
               meta(0)),
         "offsetX"},
        {plist("", meta(2, "/usr/share/pixmaps/x.png")), "absolute or climbs out"},
        {plist("", meta(2, "../x.png")), "absolute or climbs out"},
        {plist("", meta(2, "art/../../x.png")), "absolute or climbs out"},
        {plist("<key>f</key><dict><key>spriteSize</key><string>{1,1}</string></dict>", meta(3)),
         "spriteSize"},
    };
    for (const Case& c : cases) {
        AutoreleasePool pool;
        // Collects what is logged during the read; its lines are not looked at.
        LogCapture quiet;
        AtlasList atlas;
        std::string error;
        EXPECT_FALSE(atlas.read(PropertyList::createDictionaryFromData(c.data, "t"), error)) << c.problem;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
    // A null root has to be refused too, without a crash; only the result is checked, not the
    // text.
    AtlasList atlas;
    std::string error;
    EXPECT_FALSE(atlas.read(nullptr, error));
}
