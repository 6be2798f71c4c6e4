#include <gtest/gtest.h>

#include <string>

#include "base/TempDataDir.h"
#include "contentgen/Drawings.h"

namespace {

// Loads a manifest of the given pictures and checks their recipes; `log` gets what was said.
bool checkPictures(const std::string& pictures, std::string& log)
{
    TempDataDir dir;
    dir.write("manifest", R"({"palette": {"ink": "#101820"}, "pictures": )" + pictures + "}");
    contentgen::Bundle bundle;
    contentgen::Manifest manifest;
    testing::internal::CaptureStderr();
    const bool ok = bundle.load("") && manifest.load(dir.path() + "manifest", bundle) &&
                    contentgen::checkRecipes(manifest);
    log = testing::internal::GetCapturedStderr();
    return ok;
}

TEST(DrawingsTest, KnownVariantsPassAndAMisspeltOneFailsNamingTheEntry)
{
    std::string log;
    EXPECT_TRUE(checkPictures(R"([{"file": "a.png", "kind": "text", "size": [8, 8], "plate": "ribbon"},
                                  {"file": "b.png", "kind": "leaf", "size": [8, 8], "side": "right"},
                                  {"file": "c.png", "kind": "text", "size": [8, 8]}])",
                              log))
        << log;

    struct Case {
        const char* pictures;
        const char* line;
    };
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
         "fail, "
         "happy, rest, sad, smile, tired\n"},
        {R"([{"file": "x.png", "kind": "txet", "size": [8, 8]}])",
         "contentgen: manifest entry x.png has an unknown drawing kind \"txet\"\n"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(checkPictures(c.pictures, log)) << c.pictures;
        EXPECT_EQ(log, c.line) << c.pictures;
    }
}

}  // namespace
