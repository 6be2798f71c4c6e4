/*
 * Loads a small bundle through GlobalSetting, using a fixture that puts the bundle and its check
 * file in place. It covers a good load, an edit the check accepts, and three states that must end
 * the process. The later tests take the text of the good bundle and write a copy of it back.
 */
#include <gtest/gtest.h>

#include "base/Dictionary.h"
#include "data/BundleFixture.h"
#include "data/GlobalSetting.h"

namespace {

const std::vector<BundleSection> kBundle = {
    {"setting", {{"values", {{"TOTALROUND", "5"}}}}},
};

TEST(GlobalSettingTest, SignedBundleLoadsOnceAndIsShared)
{
    BundleFixture bundle(kBundle);
    engine::Dictionary* first = GlobalSetting::globalSetting();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectForKey<engine::Dictionary>("setting")
                  ->objectForKey<engine::Dictionary>("values")
                  ->valueForKey("TOTALROUND")
                  ->intValue(),
              5);
    EXPECT_EQ(GlobalSetting::globalSetting(), first);
}

TEST(GlobalSettingTest, CheckSeesOnlyTheSizeAndTheFirst32Characters)
{
    BundleFixture bundle(kBundle);
    const std::string text = engine::PropertyList::toXml(GlobalSetting::globalSetting());
    std::string sameSize = text;
    sameSize[sameSize.find("TOTALROUND")] = 'X';
    bundle.writeBundle(sameSize, false);
    // The digest is made from the length alone, and turning TOTALROUND into XOTALROUND keeps the
    // length. The added line end is character 33 and is not compared.
    bundle.writeCheck(GlobalSetting::checkDigest(sameSize.size()) + "\n");
    EXPECT_NE(GlobalSetting::globalSetting()->objectForKey("setting"), nullptr);
}

struct FailureCase {
    const char* name;
    int sizeChange;
    bool hasCheckFile;
};

// The process must end with a failure status, not report success.
const FailureCase kFailureCases[] = {
    {"one byte added", 1, true},
    {"one byte removed", -1, true},
    {"no check file", 0, false},
};

TEST(GlobalSettingDeathTest, FailedCheckEndsTheProcessWithFailure)
{
    // In this style the child runs the test binary again, so it builds the fixture for itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& c : kFailureCases) {
        BundleFixture bundle(kBundle);
        const std::string text = engine::PropertyList::toXml(GlobalSetting::globalSetting());
        // For a text of 400 characters the cases give 401, 399 and 400. The digest below is for
        // 400, so the last case can fail only through its absent check file.
        const std::string changed = c.sizeChange > 0 ? text + " " : text.substr(0, text.size() - (c.sizeChange < 0));
        bundle.writeBundle(changed, false);
        bundle.writeCheck(c.hasCheckFile ? GlobalSetting::checkDigest(text.size()) : "");
        if (!c.hasCheckFile) std::filesystem::remove(bundle.assets() + "check-android.txt");
        EXPECT_EXIT(GlobalSetting::globalSetting(), testing::ExitedWithCode(1), "error \\.\\.\\. invaild xml") << c.name;
    }
}

}  // namespace
