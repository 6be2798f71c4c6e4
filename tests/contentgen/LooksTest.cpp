/*
 * Checks how the looks section of the art manifest is parsed into outfits, props, poses and
 * effects. The shipped manifest must load without a word on stderr, and two of its entries are
 * looked up to see that their names became the right enum values. Small hand-written sections with
 * one wrong name each must then fail, with exactly one message giving the path of the entry.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "contentgen/Looks.h"

namespace {

using contentgen::Json;

// The colours the hand-written looks may use. "navy" and "blu" are absent, which is what makes the
// chef and staff colour cases fail.
const Json palette = {{"ink", "#101820"}, {"blue", "#2a6fdb"}, {"skin1", "#f2c9a0"}};

// Returns the result of the load and puts all it wrote to stderr in `log`; the capture is closed
// before returning, so calls can follow one another.
bool loadLooks(const Json& looks, std::string& log)
{
    contentgen::Looks parsed;
    testing::internal::CaptureStderr();
    const bool ok = parsed.load(looks, contentgen::Palette(palette));
    log = testing::internal::GetCapturedStderr();
    return ok;
}

TEST(LooksTest, TheShippedManifestNamesOnlyWhatTheFigureDraws)
{
    std::ifstream in(DWELL_SOURCE_DIR "/content/art/manifest");
    // The arguments after the stream are no callback, no exceptions and comments allowed. A syntax
    // error therefore gives a discarded value, which the is_object check below turns into a test
    // failure.
    const Json manifest = Json::parse(in, nullptr, false, true);
    ASSERT_TRUE(manifest.is_object());
    contentgen::Looks looks;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(looks.load(manifest["looks"], contentgen::Palette(manifest["palette"])));
    // Success alone is not enough: a load that returns true but still prints something fails here.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    const contentgen::TypeLook* busker = looks.type("busker");
    ASSERT_NE(busker, nullptr);
    EXPECT_EQ(busker->outfit, contentgen::Outfit::coat);
    EXPECT_EQ(busker->props, std::vector<contentgen::Prop>{contentgen::Prop::guitar});
    const contentgen::PoseRecipe* rush = looks.action("rush");
    ASSERT_NE(rush, nullptr);
    EXPECT_EQ(rush->legs, contentgen::LegPose::sprint);
    EXPECT_EQ(rush->effect, contentgen::Effect::dash);
}

// A misspelt name must stop the generator with the entry it stands in, not draw a default.
TEST(LooksTest, AnUnknownNameFailsNamingItsEntry)
{
    struct Case {
        const char* looks;
        const char* line;
    };
    // The cases cover types, actions, behaviours and staff. Valid names beside the wrong one must
    // stay unmentioned: the tourist's "camera" is accepted and only "sutcase" is reported.
    const Case cases[] = {
        {R"({"types": {"busker": {"outfit": "coatt"}}})",
         "contentgen: manifest looks.types.busker names an unknown outfit \"coatt\"\n"},
        {R"({"types": {"tourist": {"props": ["camera", "sutcase"]}}})",
         "contentgen: manifest looks.types.tourist names an unknown prop \"sutcase\"\n"},
        {R"({"types": {"elder": {"hairStyle": "grey"}}})",
         "contentgen: manifest looks.types.elder names an unknown hair style \"grey\"\n"},
        {R"({"types": {"chef": {"top": "navy"}}})",
         "contentgen: manifest looks.types.chef names an unknown colour \"navy\" in \"top\"\n"},
        {R"({"types": {"runner": {"hat": "cap", "outfits": "jersey"}}})",
         "contentgen: manifest looks.types.runner has an unknown field \"outfits\"\n"},
        {R"({"types": {"dozer": {"bad": "snore"}}})",
         "contentgen: manifest looks.types.dozer names an unknown behaviour \"snore\"\n"},
        {R"({"actions": {"walk": {"legs": "walk", "arms": "swimg"}}})",
         "contentgen: manifest looks.actions.walk names an unknown arm pose \"swimg\"\n"},
        {R"({"behaviours": {"sleep": {"standLegs": "sit", "face": "sleep"}}})",
         "contentgen: manifest looks.behaviours.sleep names an unknown leg pose \"sit\"\n"},
        {R"({"behaviours": {"phone": {"hold": "tablet", "effect": "glow"}}})",
         "contentgen: manifest looks.behaviours.phone names an unknown hold \"tablet\"\n"},
        {R"({"actions": {"hurt": {"effect": "star", "face": "dizzy"}}})",
         "contentgen: manifest looks.actions.hurt names an unknown effect \"star\"\n"},
        {R"({"actions": {"stay": {"face": "grin"}}})",
         "contentgen: manifest looks.actions.stay names an unknown face \"grin\"\n"},
        {R"({"staff": {"1": {"outfit": "vests"}}})",
         "contentgen: manifest looks.staff.1 names an unknown outfit \"vests\"\n"},
        {R"({"staff": {"colours": {"b": "blu"}}})",
         "contentgen: manifest looks.staff.colours.b names an unknown colour \"blu\"\n"},
    };
    for (const Case& c : cases) {
        // A fresh log for each case, so a message can't be carried over from the one before.
        std::string log;
        EXPECT_FALSE(loadLooks(Json::parse(c.looks), log)) << c.looks;
        EXPECT_EQ(log, c.line) << c.looks;
    }
}

}  // namespace
