/*
 * Follows a save from the store in memory to its files and back. A flush writes UserDefault.xml
 * and a digest of its text in save.txt, with save.txt.next holding the new digest while the store
 * is being replaced. The first flush of a run compares the files and then goes on, resets money
 * and emblems, or refuses to save for that run; the captured log tells which. Tests play a restart
 * by destroying the DataManager and UserDefaults singletons, so that the next access reads the
 * disk. FileOperation's rules for names and file types are tested here as well.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "base/LogCapture.h"
#include "base/SnapshotWriter.h"
#include "base/Store.h"
#include "base/UserDefaults.h"
#include "data/BundleFixture.h"
#include "data/DataManager.h"
#include "data/FileOperation.h"
#include "data/LineData.h"
#include "data/SaveStore.h"
#include "data/StationData.h"

namespace {

// One entry, "3", so store keys ending in _3 belong to bundle data while lineEmblem_42 belongs to
// none.
const std::vector<BundleSection> kOneStage = {
    {"station", {{"3", {{"stationID", "3"}, {"lineID", "1"}}}}},
};

// True for exactly 32 characters out of 0-9 and a-f; capitals fail, and so does a digest followed
// by a line end, which has 33.
bool isDigest(const std::string& text)
{
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

TEST(SaveStoreTest, FirstFlushOfAFreshInstallWritesStoreAndDigest)
{
    BundleFixture bundle(kOneStage);
    engine::LogCapture capture;
    SaveStore::flushSaveData();
    EXPECT_EQ(capture.countContaining("xml reset"), 0u);
    EXPECT_TRUE(isDigest(bundle.data().read("save.txt")));
    EXPECT_EQ(bundle.data().read("save.txt"), SaveStore::saveDigest(bundle.data().read("UserDefault.xml")));
    // Drops the values held in memory, so the 1 read next must come from the file. The default of
    // -9 shows up if the flush did not save "x".
    engine::UserDefaults::destroyInstance();
    EXPECT_EQ(store()->getIntegerForKey("x", -9), 1);
}

struct TamperCase {
    const char* name;
    bool editsStore;        // player_money changed by hand in the file
    // An empty text removes save.txt and any other text is appended to it, so "\n" leaves the
    // right digest with one character too many.
    const char* saveText;   // null: save.txt as the flush left it
    bool removesMarker;     // the flushed-once entry "x" taken out of the file
    bool isCatalogueBuilt;  // the run has built the catalogue before its first flush
};

// Every row has to end in a reset. The fourth also takes out "x", the entry a first flush leaves
// behind, so a store without it must not pass for a fresh install.
const TamperCase kTamperCases[] = {
    {"money edited by hand", true, nullptr, false, true},
    {"digest with a line end", false, "\n", false, true},
    {"digest file missing", false, "", false, true},
    {"money edited and the marker removed", true, nullptr, true, true},
    {"money edited, flushed before the catalogue is built", true, nullptr, false, false},
};

TEST(SaveStoreTest, TamperedStoreLosesMoneyAndEmblemsOnly)
{
    for (const auto& c : kTamperCases) {
        BundleFixture bundle(kOneStage);
        store()->setIntegerForKey("player_money", 300);
        store()->setIntegerForKey("lineEmblem_3", 2);
        store()->setIntegerForKey("lineEmblem_42", 1);
        store()->setStringForKey("lineClear_3", "1");
        store()->setIntegerForKey("lineTime_3", 17);
        store()->setIntegerForKey("upgradeCapacity_3", 1);
        store()->setStringForKey("setting_lang", "0");
        SaveStore::flushSaveData();

        if (c.editsStore) {
            std::string text = bundle.data().read("UserDefault.xml");
            // The angle brackets tie the match to a whole value of 300. If it were not found,
            // replace would throw, so the case cannot run on an unedited file.
            text.replace(text.find(">300<"), 5, ">9999<");
            bundle.data().write("UserDefault.xml", text);
        }
        if (c.removesMarker) {
            std::string text = bundle.data().read("UserDefault.xml");
            const std::string marker = "<entry key=\"x\">1</entry>";
            // Stops here if the marker is written in another form; erase would throw on npos.
            ASSERT_NE(text.find(marker), std::string::npos);
            text.erase(text.find(marker), marker.size());
            bundle.data().write("UserDefault.xml", text);
        }
        if (c.saveText && *c.saveText)
            bundle.data().write("save.txt", bundle.data().read("save.txt") + c.saveText);
        if (c.saveText && !*c.saveText) bundle.data().remove("save.txt");
        // A new run reads the edited files.
        DataManager::destroyInstance();
        engine::UserDefaults::destroyInstance();
        // Building the catalogue first loads the emblems into memory before the check, so the
        // reset has to clear those objects as well as the stored keys. In the other case the
        // catalogue is built after the reset.
        if (c.isCatalogueBuilt) {
            // Only lineEmblem_3 counts, giving 2 and not 3, because the bundle has no entry 42.
            EXPECT_EQ(DataManager::getInstance()->getCoin(), 2) << c.name;
        }

        engine::LogCapture capture;
        SaveStore::flushSaveData();
        EXPECT_EQ(capture.countContaining("xml reset ***** content 1st"), 1u) << c.name;
        DataManager* data = DataManager::getInstance();
        EXPECT_EQ(data->getCoin(), 0) << c.name;
        EXPECT_EQ(SaveStore::getMoney(), 0) << c.name;
        EXPECT_EQ(data->getStationById(1)->lines->objectAtIndex<LineData>(0)->emblems, 0) << c.name;
        // The default of -1 tells a key stored as 0 from a key that was removed. Entry 42 is
        // zeroed too, although the catalogue does not know it.
        EXPECT_EQ(store()->getIntegerForKey("lineEmblem_3", -1), 0) << c.name;
        EXPECT_EQ(store()->getIntegerForKey("lineEmblem_42", -1), 0) << c.name;
        EXPECT_EQ(store()->getStringForKey("lineClear_3"), "1") << c.name;
        EXPECT_EQ(store()->getIntegerForKey("lineTime_3", 0), 17) << c.name;
        EXPECT_EQ(store()->getIntegerForKey("upgradeCapacity_3", 0), 1) << c.name;
        EXPECT_EQ(store()->getStringForKey("setting_lang"), "0") << c.name;

        // The reset happens once: the next flush of the same run logs the ordinary "xml content
        // 1st" line, which is not part of the reset's own text.
        capture.clear();
        SaveStore::flushSaveData();
        EXPECT_EQ(capture.countContaining("xml reset"), 0u) << c.name;
        EXPECT_EQ(capture.countContaining("xml content 1st"), 1u) << c.name;
    }
}

TEST(SaveStoreTest, SaveCutShortBeforeItsDigestKeepsTheProgress)
{
    BundleFixture bundle(kOneStage);
    store()->setIntegerForKey("player_money", 100);
    SaveStore::flushSaveData();
    const std::string oldDigest = bundle.data().read("save.txt");
    EXPECT_EQ(bundle.data().read("save.txt.next"), "");

    // The next save gets as far as replacing the store, then the machine stops.
    store()->setIntegerForKey("player_money", 400);
    SaveStore::flushSaveData();
    // Puts the files back to the moment between the store's replacement and the digest's. The
    // store with 400 now disagrees with save.txt and matches only save.txt.next, which must be
    // enough to accept it.
    bundle.data().write("save.txt", oldDigest);
    bundle.data().write("save.txt.next", SaveStore::saveDigest(bundle.data().read("UserDefault.xml")));

    DataManager::destroyInstance();
    engine::UserDefaults::destroyInstance();
    engine::LogCapture capture;
    SaveStore::flushSaveData();
    EXPECT_EQ(capture.countContaining("xml reset"), 0u);
    EXPECT_EQ(SaveStore::getMoney(), 400);
    // The accepting flush also completes the broken-off save, so no pending digest is left to
    // vouch for a later store.
    EXPECT_EQ(bundle.data().read("save.txt.next"), "");
}

TEST(SaveStoreTest, MoneyChangesClampAndFlush)
{
    BundleFixture bundle(kOneStage);
    store()->setIntegerForKey("player_money", 300);
    EXPECT_EQ(SaveStore::getMoney(), 300);

    // setMoney adds its argument to the balance, and a change of 0 causes no flush, so no file
    // appears.
    SaveStore::setMoney(0);
    EXPECT_FALSE(bundle.data().exists("UserDefault.xml"));

    // 300 - 500 would be -200; the balance stops at 0 and is flushed at once, without a call to
    // flushSaveData here.
    SaveStore::setMoney(-500);
    EXPECT_EQ(SaveStore::getMoney(), 0);
    engine::UserDefaults::destroyInstance();
    EXPECT_EQ(store()->getIntegerForKey("player_money", -1), 0);
    EXPECT_TRUE(bundle.data().exists("save.txt"));
}

TEST(SaveStoreTest, RewardBeforeAnyMoneyReadLandsOnTheSavedBalance)
{
    BundleFixture bundle(kOneStage);
    store()->setIntegerForKey("player_money", 250);
    SaveStore::flushSaveData();
    DataManager::destroyInstance();
    engine::UserDefaults::destroyInstance();

    // Nothing has read the balance in this run, so setMoney must fetch the saved 250 before
    // adding: 250 + 40 = 290. Starting from an unread balance of 0 would save 40 and lose the
    // rest.
    SaveStore::setMoney(40);
    engine::UserDefaults::destroyInstance();
    EXPECT_EQ(store()->getIntegerForKey("player_money", 0), 290);
}

TEST(FileOperationTest, PathsAndContent)
{
    BundleFixture bundle({});
    const TempDataDir& dir = bundle.data();
    EXPECT_EQ(FileOperation::getFilePath(), dir.path());
    // The explicit length keeps the zero byte and what follows it. readFile ends at that byte and
    // gives "abc", while fileSize counts all 7.
    dir.write("ranking.txt", std::string("abc\0def", 7));
    EXPECT_EQ(FileOperation::readFile("ranking.txt"), "abc");
    EXPECT_EQ(FileOperation::fileSize("ranking.txt"), 7);
    EXPECT_EQ(FileOperation::readFile("missing.txt"), "");
    EXPECT_EQ(FileOperation::fileSize("missing.txt"), 0);

    // A name holding "/" is a path of its own, outside the data directory.
    dir.write("bundle/elsewhere.txt", "there");
    // A second file with the same last name part, so that a reader which dropped the directory
    // would return "here" and fail.
    dir.write("elsewhere.txt", "here");
    EXPECT_EQ(FileOperation::readFile(dir.path() + "bundle/elsewhere.txt"), "there");

    EXPECT_TRUE(FileOperation::saveFile("setting.txt", "{\"a\":1}", 7));
    EXPECT_EQ(dir.read("setting.txt"), "{\"a\":1}");
    EXPECT_TRUE(FileOperation::fileExist("setting.txt"));
    EXPECT_FALSE(FileOperation::fileExist("nothing.png"));

    engine::LogCapture capture;
    // Saving is stricter than reading: a name with "/" can be read but not written, and "..", and
    // the empty name are refused too. Each refusal logs one line, hence the 4 below.
    for (const char* name : {"../escape.png", "bundle/x.png", "..", ""}) {
        EXPECT_FALSE(FileOperation::saveFile(name, "x", 1)) << name;
    }
    EXPECT_EQ(capture.countContaining("can not create file"), 4u);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "../escape.png"));
}

// A directory (or anything else that is not a file) where a save file belongs
// fails that step only: the flush runs on and the process lives.
TEST(SaveStoreTest, DirectoriesInPlaceOfSaveFilesNeverAbortAFlush)
{
    struct Case {
        const char* name;
        const char* directory;
        bool isStoreSaved;
    };
    const Case cases[] = {
        // An unreadable digest stops the saves of the run (below).
        {"digest", "save.txt", false},
        {"pending digest", "save.txt.next", true},
        {"store's temporary file", "UserDefault.xml.tmp", false},
        {"store", "UserDefault.xml", false},
    };
    for (const Case& c : cases) {
        BundleFixture bundle(kOneStage);
        SaveStore::flushSaveData();
        bundle.data().remove(c.directory);
        // The inner directory keeps the outer one from being empty, so a plain remove cannot clear
        // it out of the way.
        std::filesystem::create_directories(bundle.data().path() + c.directory + "/inside");
        engine::UserDefaults::destroyInstance();
        // A fresh change that is in no file yet, so finding its key on disk proves that this flush
        // replaced the store.
        store()->setIntegerForKey("lineClear_3", 1);
        engine::LogCapture capture;
        SaveStore::flushSaveData();
        EXPECT_TRUE(std::filesystem::is_directory(bundle.data().path() + c.directory)) << c.name;
        EXPECT_EQ(bundle.data().read("UserDefault.xml").find("lineClear_3") != std::string::npos,
                  c.isStoreSaved)
            << c.name;
    }
}

TEST(SaveStoreTest, UnreadableStoreIsNeitherResetNorSignedOver)
{
    BundleFixture bundle(kOneStage);
    SaveStore::flushSaveData();
    const std::string digest = bundle.data().read("save.txt");
    std::filesystem::remove(bundle.data().path() + "UserDefault.xml");
    std::filesystem::create_directories(bundle.data().path() + "UserDefault.xml/inside");
    engine::UserDefaults::destroyInstance();
    engine::LogCapture capture;
    SaveStore::flushSaveData();
    // The second flush shows that the refusal holds for the whole run and is logged only once.
    SaveStore::flushSaveData();
    EXPECT_EQ(capture.countContaining("xml reset"), 0u);
    EXPECT_EQ(capture.countContaining("will not save"), 1u);
    // A digest written now would no longer match the real store once that can be read again, and
    // the progress would then be reset.
    EXPECT_EQ(bundle.data().read("save.txt"), digest);
}

TEST(SaveStoreTest, UnreadableDigestKeepsTheProgressUntilItCanBeReadAgain)
{
    BundleFixture bundle(kOneStage);
    store()->setIntegerForKey("player_money", 300);
    store()->setIntegerForKey("lineEmblem_3", 2);
    SaveStore::flushSaveData();
    const std::string storeText = bundle.data().read("UserDefault.xml");
    const std::string digest = bundle.data().read("save.txt");
    const std::string digestPath = bundle.data().path() + "save.txt";
    std::filesystem::remove(digestPath);
    std::filesystem::create_directories(digestPath + "/inside");

    // A run with the digest unreadable: nothing is reset, nothing is saved.
    DataManager::destroyInstance();
    engine::UserDefaults::destroyInstance();
    engine::LogCapture capture;
    DataManager* data = DataManager::getInstance();
    // Changes go on in memory while saving is off: 300 + 50 gives the 350 read below, but the file
    // keeps its old text.
    SaveStore::setMoney(50);
    store()->setStringForKey("lineClear_3", "1");
    SaveStore::flushSaveData();
    EXPECT_EQ(capture.countContaining("xml reset"), 0u);
    EXPECT_EQ(capture.countContaining(
                  "save.txt (Is a directory); the progress is kept as it is; this run will not save"),
              1u);
    EXPECT_EQ(SaveStore::getMoney(), 350);
    EXPECT_EQ(data->getCoin(), 2);
    EXPECT_EQ(bundle.data().read("UserDefault.xml"), storeText);
    EXPECT_TRUE(std::filesystem::is_directory(digestPath));
    EXPECT_FALSE(store()->isSaved());

    // Readable again: the next run's check passes and the progress is there.
    std::filesystem::remove_all(digestPath);
    // The store was left untouched, so the old digest still fits it. The balance is 300 again,
    // since the 50 never reached the disk.
    bundle.data().write("save.txt", digest);
    DataManager::destroyInstance();
    engine::UserDefaults::destroyInstance();
    capture.clear();
    SaveStore::flushSaveData();
    EXPECT_EQ(capture.countContaining("xml reset"), 0u);
    EXPECT_EQ(SaveStore::getMoney(), 300);
    EXPECT_EQ(DataManager::getInstance()->getCoin(), 2);
}

TEST(FileOperationTest, DirectoriesAndDevicesAreNotFiles)
{
    BundleFixture bundle({});
    std::filesystem::create_directories(bundle.data().path() + "ranking.txt/inside");
    engine::LogCapture capture;
    // /dev/zero has no end, so a reader that merely opened the name and read on would not return.
    // The type of the file has to be checked before its content.
    for (const std::string& name :
         {std::string("ranking.txt"), std::string("/dev/null"), std::string("/dev/zero")}) {
        EXPECT_EQ(FileOperation::readFile(name), "") << name;
        EXPECT_EQ(FileOperation::fileSize(name), 0) << name;
    }
    EXPECT_FALSE(FileOperation::fileExist("ranking.txt"));
    EXPECT_FALSE(FileOperation::saveFile("ranking.txt", "x", 1));
}

}  // namespace

namespace {

using Step = engine::SnapshotWriter::Step;

// Where a save's writing can be cut short: the files of a save, in order, are
// the pending digest, the store, the digest and the pending digest emptied.
struct CrashPoint {
    std::size_t file;
    Step step;
    bool isStoreReplaced;  // the new store is in place at that point
};

// The flag turns true at the rename of file 1, the store. From there on the next run must find
// 400, and before it 100.
const CrashPoint kCrashPoints[] = {
    {0, Step::beforeTemporary, false}, {0, Step::beforeRename, false}, {0, Step::afterRename, false},
    {1, Step::beforeTemporary, false}, {1, Step::beforeRename, false}, {1, Step::afterRename, true},
    {2, Step::beforeTemporary, true},  {2, Step::beforeRename, true},  {2, Step::afterRename, true},
    {3, Step::beforeTemporary, true},
};

// Differs from the 0 the child exits with when its save runs to the end, so a crash point that is
// never reached fails the test.
constexpr int kCrashExitCode = 7;

}  // namespace

TEST(SaveStoreDeathTest, ACrashAnywhereInASaveKeepsTheOldOrTheNewProgressAndPassesTheCheck)
{
    // Forked, so that the child writes into this test's data directory; no
    // writer thread may be running then.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const CrashPoint& point : kCrashPoints) {
        const std::string name =
            "file " + std::to_string(point.file) + " step " + std::to_string(static_cast<int>(point.step));
        BundleFixture bundle(kOneStage);
        store()->setIntegerForKey("player_money", 100);
        SaveStore::flushSaveData();
        // Ends the writer thread with the store, as the fork below needs, and makes the child and
        // the next run start from the files.
        engine::UserDefaults::destroyInstance();

        EXPECT_EXIT(
            {
                store()->setWriteStepHook([point](std::size_t file, Step step) {
                    // _exit runs no destructors and flushes no buffers, so the files stay as they
                    // are at this step. The child's memory is lost to the parent; only its files
                    // remain.
                    if (file == point.file && step == point.step) _exit(kCrashExitCode);
                });
                store()->setIntegerForKey("player_money", 400);
                SaveStore::flushSaveData();
                engine::UserDefaults::waitForWrites();
                _exit(0);
            },
            testing::ExitedWithCode(kCrashExitCode), "")
            << name;

        // The next run finds a store it can read, vouched for by a digest.
        DataManager::destroyInstance();
        engine::LogCapture capture;
        SaveStore::flushSaveData();
        EXPECT_EQ(capture.countContaining("xml reset"), 0u) << name;
        EXPECT_EQ(capture.countContaining("unusable"), 0u) << name;
        EXPECT_EQ(SaveStore::getMoney(), point.isStoreReplaced ? 400 : 100) << name;
        EXPECT_FALSE(bundle.data().exists("UserDefault.xml.corrupt")) << name;
        // A second restart, to show that the save made by the recovering flush passes the check
        // too.
        engine::UserDefaults::destroyInstance();
        capture.clear();
        SaveStore::flushSaveData();
        EXPECT_EQ(capture.countContaining("xml reset"), 0u) << name;
    }
}

TEST(SaveStoreTest, ABurstOfSavesWritesTheNewestAndQuittingWaitsForIt)
{
    BundleFixture bundle(kOneStage);
    std::mutex mutex;
    std::condition_variable changed;
    int handedOver = 0;
    int begun = 0;
    // The first save's writing is held until the whole burst is handed over.
    store()->setWriteStepHook([&](std::size_t file, Step step) {
        if (file != 0 || step != Step::beforeTemporary) return;
        std::unique_lock<std::mutex> lock(mutex);
        ++begun;
        // Waiting releases the mutex, which lets the loop below report its progress. The time
        // limit keeps a failure from hanging the test.
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return handedOver == 5; });
    });
    for (int money = 1; money <= 5; ++money) {
        store()->setIntegerForKey("player_money", money);
        SaveStore::flushSaveData();
        std::lock_guard<std::mutex> lock(mutex);
        handedOver = money;
        changed.notify_all();
    }
    // As the program ends: the store goes, and with it its writer.
    engine::UserDefaults::destroyInstance();
    // At most two saves are begun: the one held back and one for the newest state, so the balances
    // in between are skipped. The counter needs no lock, as the writer is gone.
    EXPECT_LE(begun, 2);
    EXPECT_EQ(bundle.data().read("save.txt"), SaveStore::saveDigest(bundle.data().read("UserDefault.xml")));
    EXPECT_EQ(bundle.data().read("save.txt.next"), "");
    engine::LogCapture capture;
    SaveStore::flushSaveData();
    EXPECT_EQ(capture.countContaining("xml reset"), 0u);
    EXPECT_EQ(SaveStore::getMoney(), 5);
}
