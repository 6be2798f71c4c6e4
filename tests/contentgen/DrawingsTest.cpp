/*
 * Checks picture manifests and the icons, plates and texts they name. The first test writes small
 * manifests to a fresh directory, loads them and compares the complaint on stderr letter for
 * letter with the expected line. The second reads the shipped manifest, gathers its icon names and
 * compares each drawing with the one an unknown name gives. The last follows one text through the
 * manifest to the pictures made for the two languages. The bundle is loaded before the manifest
 * throughout, since loading a manifest takes the bundle as an argument.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/TempDataDir.h"
#include "contentgen/Drawings.h"
#include "contentgen/Shapes.h"

namespace {

// Loads a manifest of the given pictures and checks their recipes; `log` gets what was said.
bool checkPictures(const std::string& pictures, std::string& log)
{
    TempDataDir dir;
    // The caller's text is spliced in as it stands, so it must be a complete JSON array. The
    // palette holds the single colour ink.
    dir.write("manifest", R"({"palette": {"ink": "#101820"}, "pictures": )" + pictures + "}");
    contentgen::Bundle bundle;
    contentgen::Manifest manifest;
    // Capture starts before loading, so that what load says lands in the log too. GoogleTest
    // allows one stderr capture at a time, so the path from here must reach GetCapturedStderr; an
    // early return in between would break the next call. A failed load skips checkRecipes through
    // the &&.
    testing::internal::CaptureStderr();
    const bool ok = bundle.load("") && manifest.load(dir.path() + "manifest", bundle) &&
                    contentgen::checkRecipes(manifest);
    log = testing::internal::GetCapturedStderr();
    return ok;
}

TEST(DrawingsTest, KnownVariantsPassAndAMisspeltOneFailsNamingTheEntry)
{
    std::string log;
    // The third picture has no plate at all: leaving the choice out is accepted, unlike
    // misspelling it.
    EXPECT_TRUE(checkPictures(R"([{"file": "a.png", "kind": "text", "size": [8, 8], "plate": "ribbon"},
                                  {"file": "b.png", "kind": "leaf", "size": [8, 8], "side": "right"},
                                  {"file": "c.png", "kind": "text", "size": [8, 8]}])",
                              log))
        << log;

    struct Case {
        const char* pictures;
        const char* line;
    };
    // The expected text is the whole of stderr, so a second complaint or other wording fails the
    // case. The passenger case is named after its pattern is filled in: action wlak with a count
    // of 1 turns p_{action}{frame}.png into p_wlak1.png.
    const Case cases[] = {
        {R"([{"file": "title.png", "kind": "text", "size": [8, 8], "plate": "ribon"}])",
         "contentgen: manifest entry title.png (text) has an unknown plate \"ribon\"; known: board, none, "
         "pill, "
         "ribbon\n"},
        {R"([{"file": "door.png", "kind": "traindoor", "size": [8, 8], "side": "rigth"}])",
         "contentgen: manifest entry door.png (traindoor) has an unknown side \"rigth\"; known: left, "
         "right\n"},
        {R"([{"file": "staff.png", "kind": "stafffigure", "size": [8, 8], "mood": "glad"}])",
         "contentgen: manifest entry staff.png (stafffigure) has an unknown mood \"glad\"; known: camera, "
         "cheer, fail, greet, "
         "happy, rest, sad, smile, tired\n"},
        {R"([{"file": "crown.png", "kind": "icon", "size": [8, 8], "icon": "crown:platinum"}])",
         "contentgen: manifest entry crown.png (icon) names an unknown icon \"crown:platinum\"\n"},
        {R"([{"file": "face.png", "kind": "icon", "size": [8, 8], "icon": "face:grumpy"}])",
         "contentgen: manifest entry face.png (icon) names an unknown icon \"face:grumpy\"\n"},
        {R"([{"file": "card.png", "kind": "panel", "size": [8, 8], "rows": [{"icon": "clock"}, {"icon": "clok"}]}])",
         "contentgen: manifest entry card.png (panel) names an unknown icon \"clok\"\n"},
        {R"([{"file": "p_{action}{frame}.png", "kind": "passenger", "size": [8, 8], "actions": {"wlak": 1}}])",
         "contentgen: manifest entry p_wlak1.png (passenger) is drawn from the action \"wlak\", which "
         "looks.actions "
         "lacks\n"},
        {R"([{"file": "x.png", "kind": "txet", "size": [8, 8]}])",
         "contentgen: manifest entry x.png has an unknown drawing kind \"txet\"\n"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(checkPictures(c.pictures, log)) << c.pictures;
        EXPECT_EQ(log, c.line) << c.pictures;
    }
}

// The icon names the shipped manifest uses are ones drawIcon draws: none comes out as the
// question mark disc of an unknown name.
TEST(DrawingsTest, EveryIconTheManifestNamesIsDrawn)
{
    contentgen::Bundle bundle;
    contentgen::Manifest manifest;
    ASSERT_TRUE(bundle.load(DWELL_SOURCE_DIR "/content/bundle/globalsetting.plist"));
    ASSERT_TRUE(manifest.load(DWELL_SOURCE_DIR "/content/art/manifest", bundle));
    std::set<std::string> icons;
    // An icon can be named by the picture itself or by its rows; a missing rows list reads as an
    // empty array. The set keeps a repeated name once.
    auto collect = [&](const contentgen::Item& item) {
        if (item.params.contains("icon")) icons.insert(item.params["icon"].get<std::string>());
        for (const contentgen::Json& row : item.params.value("rows", contentgen::Json::array()))
            if (row.contains("icon")) icons.insert(row["icon"].get<std::string>());
    };
    for (const contentgen::AtlasRecipe& atlas : manifest.atlases())
        for (const contentgen::Item& item : atlas.frames) collect(item);
    for (const contentgen::Item& item : manifest.pictures()) collect(item);
    // Guards the loop below, which would pass without checking anything if no names had been
    // gathered.
    ASSERT_GT(icons.size(), 40u);

    const contentgen::Palette palette(manifest.palette());
    const contentgen::Item item;
    auto pixels = [&](const std::string& name) {
        contentgen::Canvas canvas(32, 32);
        const contentgen::DrawContext context{item, item.params, "", palette, manifest.looks()};
        contentgen::drawIcon(canvas, context, name, 0, 0, 32, 32);
        // Cairo may hold drawing back, so the surface is flushed before its bytes are read
        // directly.
        cairo_surface_flush(canvas.surface());
        const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
        // Rows lie stride bytes apart, which can be more than the pixels need, so the buffer is
        // stride times the 32 rows. The bytes are copied because the canvas ends with this call.
        return std::vector<unsigned char>(data, data + cairo_image_surface_get_stride(canvas.surface()) * 32);
    };
    const std::vector<unsigned char> unknown = pixels("no such icon");
    for (const std::string& name : icons) {
        // Both checks are needed: a name could be accepted by isIconName and still be drawn as the
        // unknown one.
        EXPECT_TRUE(contentgen::isIconName(name)) << name;
        EXPECT_NE(pixels(name), unknown) << name;
    }
}

// A text for both languages "joined" on one line: the sign reads Chinese first, its English twin
// English first, and a picture for one language has its own text alone.
TEST(DrawingsTest, AJoinedTextReadsOnOneLineTheReadingLanguageFirst)
{
    TempDataDir dir;
    dir.write("manifest", R"({"palette": {"ink": "#101820"}, "pictures": [
        {"file": "sign.png", "kind": "text", "size": [8, 8], "text": {"zh": "月台", "en": "Platform", "joined": " · "}}]})");
    contentgen::Bundle bundle;
    contentgen::Manifest manifest;
    ASSERT_TRUE(bundle.load("") && manifest.load(dir.path() + "manifest", bundle));
    std::vector<std::string> shown;
    for (const contentgen::Item& item : manifest.pictures())
        shown.push_back(item.name + ": " + contentgen::textFor(item.params["text"], item.params["lang"]));
    // The single entry yields two items, the second with _en before the extension.
    EXPECT_EQ(shown, (std::vector<std::string>{"sign.png: 月台 · Platform", "sign_en.png: Platform · 月台"}));
    const contentgen::Json text = manifest.pictures().front().params["text"];
    // The same text asked for in plain "en" or "zh" drops the other language, so the joined line
    // above depends on the lang value the item carries.
    EXPECT_EQ(contentgen::textFor(text, "en"), "Platform");
    EXPECT_EQ(contentgen::textFor(text, "zh"), "月台");
}

}  // namespace
