/*
 * Builds the catalogue from the built assets and checks that its stages form complete routes. The
 * search path is turned to the asset directory and both loaded objects are dropped, so that the
 * next getInstance starts from that bundle. The routes are then walked in order, stage by stage,
 * and the old search paths are put back at the end.
 */
#include <gtest/gtest.h>

#include "base/Array.h"
#include "base/AutoreleasePool.h"
#include "base/Dictionary.h"
#include "base/FileUtils.h"
#include "base/TempDataDir.h"
#include "data/DataManager.h"
#include "data/GlobalSetting.h"
#include "data/LineData.h"
#include "data/StationData.h"

namespace {

// The bundle the game ships, as the content build signed it.
TEST(AuthoredBundleTest, PassesItsCheckAndBuildsEveryRoute)
{
    engine::AutoreleasePool pool;
    TempDataDir data;
    auto* files = engine::FileUtils::getInstance();
    const auto savedSearchPaths = files->getSearchPaths();
    files->setSearchPaths({DWELL_ASSET_DIR});
    // Without the built assets the check would end the test binary.
    ASSERT_TRUE(files->isFileExist("check-android.txt")) << "no built assets in " << DWELL_ASSET_DIR;
    GlobalSetting::unload();
    DataManager::destroyInstance();

    DataManager* catalogue = DataManager::getInstance();
    engine::Array* routes = catalogue->getStationList();
    ASSERT_GT(routes->count(), 1u);
    // Starting from 0 and rising strictly, the ids are shown to be positive, sorted and free of
    // repeats.
    int previousLineId = 0;
    std::size_t stages = 0;
    for (engine::Ref* object : *routes) {
        auto* route = static_cast<StationData*>(object);
        EXPECT_GT(route->lineId, previousLineId);
        previousLineId = route->lineId;
        EXPECT_FALSE(route->lineShortName.empty()) << route->lineId;
        // With a fresh data directory there is no progress, so route 1 alone is open.
        EXPECT_EQ(route->locked, route->lineId > 1) << route->lineId;
        ASSERT_GT(route->lines->count(), 0u) << route->lineId;
        stages += route->lines->count();
        EXPECT_FALSE(route->lines->objectAtIndex<LineData>(0)->locked);
        // Every stage but the last leads on to the next one down.
        for (std::size_t i = 0; i + 1 < route->lines->count(); ++i) {
            EXPECT_EQ(catalogue->getNextLine(route->lines->objectAtIndex<LineData>(i)),
                      route->lines->objectAtIndex<LineData>(i + 1));
        }
    }
    // The stages summed over the routes must equal the entries of the section, so none may be
    // dropped on the way.
    EXPECT_EQ(stages, GlobalSetting::globalSetting()->objectForKey<engine::Dictionary>("station")->count());
    for (engine::Array* list : {catalogue->getPassengerList(), catalogue->parseQuiz(), catalogue->parseItem()}) {
        EXPECT_GT(list->count(), 0u);
    }

    DataManager::destroyInstance();
    GlobalSetting::unload();
    files->setSearchPaths(savedSearchPaths);
}

}  // namespace
