// The picture choices a stage's bundle entry makes for its game screen, read
// without a screen.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/AutoreleasePool.h"
#include "base/Dictionary.h"
#include "base/String.h"
#include "game/StageLook.h"

namespace {

// One row of the table: the entry's key and value pairs, the two ids passed in beside it, and the
// expected result. An empty cab frame means the stage is not a railcar.
struct LookCase {
    const char* name;
    std::map<std::string, std::string> entry;
    int stationId, trainId;
    int topTextId, viewId;
    const char* statusBoardFrame;
    const char* cabFrame;
    const char* cabUnderlayFrame;
};

// The first two columns of flags turn an id on or off: topText "1" makes topTextId the station id,
// so station 12 gives 12, and other values give 0. The board frame is built from the train id, so
// train 5 gives trainstatus5.png, or trainstatus5a.png with specialService "1".
const LookCase lookCases[] = {
    {"plain stage", {{"topText", "0"}, {"view", "0"}, {"specialService", "0"}, {"railcar", "0"}}, 4, 1, 0, 0,
     "trainstatus1.png", "", ""},
    {"own top sign", {{"topText", "1"}}, 12, 2, 12, 0, "trainstatus2.png", "", ""},
    {"own view", {{"view", "1"}, {"topText", "0"}}, 9, 3, 0, 9, "trainstatus3.png", "", ""},
    {"special service", {{"topText", "1"}, {"specialService", "1"}}, 27, 5, 27, 0, "trainstatus5a.png", "", ""},
    {"railcar", {{"topText", "1"}, {"railcar", "1"}}, 7, 3, 7, 0, "trainstatus3.png", "small_train_03c.png",
     "small_train_03a.png"},
    {"keys missing", {}, 27, 5, 0, 0, "trainstatus5.png", "", ""},
    {"only 1 sets a choice", {{"topText", "2"}, {"specialService", "yes"}, {"railcar", "-1"}}, 3, 4, 0, 0,
     "trainstatus4.png", "", ""},
};

}  // namespace

TEST(StageLookTest, EntryChoosesThePictures)
{
    // Declared before the loop so that the dictionaries and strings made by create() have a pool
    // to go to.
    engine::AutoreleasePool pool;
    for (const LookCase& c : lookCases) {
        SCOPED_TRACE(c.name);
        engine::Dictionary* entry = engine::Dictionary::create();
        for (const auto& [key, value] : c.entry) entry->setObject(engine::String::create(value), key);
        const StageLook look = StageLook::of(entry, c.stationId, c.trainId);
        EXPECT_EQ(look.topTextId, c.topTextId);
        EXPECT_EQ(look.viewId, c.viewId);
        EXPECT_EQ(look.statusBoardFrame, c.statusBoardFrame);
        EXPECT_EQ(look.cabFrame, c.cabFrame);
        EXPECT_EQ(look.cabUnderlayFrame, c.cabUnderlayFrame);
        // The table has no column for isRailcar(): a non-empty cab frame stands for it.
        EXPECT_EQ(look.isRailcar(), *c.cabFrame != '\0');
    }
}

TEST(StageLookTest, NoEntryIsAPlainStage)
{
    // A null entry must give the same result as the "keys missing" row, which uses the same ids.
    const StageLook look = StageLook::of(nullptr, 27, 5);
    EXPECT_EQ(look.topTextId, 0);
    EXPECT_EQ(look.viewId, 0);
    EXPECT_EQ(look.statusBoardFrame, "trainstatus5.png");
    EXPECT_FALSE(look.isRailcar());
}
