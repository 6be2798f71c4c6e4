/*
 * Checks what the game's analytics calls leave in the reporter's file. A scripted host supplies
 * the device id and the system version, the calls go through AnalyticsEvents to the shared
 * AnalyticsReporter, and the tests read the file back as one JSON object per line. The host is set
 * before the first event, since its answers appear in the records.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "analytics/AnalyticsReporter.h"
#include "base/LogCapture.h"
#include "base/Settings.h"
#include "base/TempDataDir.h"
#include "host/HostBridge.h"
#include "host/ScriptedHost.h"
#include "network/AnalyticsEvents.h"

namespace {

using json = nlohmann::json;

class AnalyticsEventsTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto host = std::make_unique<engine::ScriptedHost>();
        host->setAnswer("getOpenUDID", "device-1");
        host->setAnswer("getOSVersion", "Linux 6.1");
        engine::HostBridge::getInstance()->setHost(std::move(host));
        engine::Settings::getInstance()->load();
    }
    void TearDown() override
    {
        // Both are shared instances; destroying them keeps the events and the scripted answers of
        // one test out of the next.
        engine::AnalyticsReporter::destroyInstance();
        engine::HostBridge::destroyInstance();
    }

    // Returns the whole file, so a test calls it once after its last event. The flush comes first
    // to bring in events not yet written out. A line that is not valid JSON makes the parser throw
    // and ends the test.
    std::vector<json> lines()
    {
        engine::AnalyticsReporter::getInstance()->flush();
        std::vector<json> parsed;
        std::istringstream in(_dataDir.read(engine::AnalyticsReporter::fileName));
        for (std::string line; std::getline(in, line);) parsed.push_back(json::parse(line));
        return parsed;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the directory is there
    // while the settings are loaded and until the reporter is gone.
    TempDataDir _dataDir;
};

}  // namespace

TEST_F(AnalyticsEventsTest, SessionIsSetUpInItsOrder)
{
    engine::LogCapture capture;
    AnalyticsEvents::startSession();
    EXPECT_EQ(
        capture.countContaining("--->>>get flurry version = " + engine::AnalyticsReporter::getAgentVersion()),
        1u);
    const std::vector<json> recorded = lines();
    // Stops the test when the count is wrong, because the loop below indexes the table by the
    // number of records.
    ASSERT_EQ(recorded.size(), 7u);
    const std::pair<const char*, const char*> expected[] = {{"option", "debugLog"},
                                                            {"option", "sessionContinueSeconds"},
                                                            {"option", "secureTransport"},
                                                            {"sessionStart", ""},
                                                            {"userId", ""},
                                                            {"option", "locationReporting"},
                                                            {"pageView", ""}};
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        EXPECT_EQ(recorded[i]["kind"], expected[i].first) << i;
        // A record without a name, such as sessionStart, reads as an empty string here and matches
        // the empty entry in the table.
        EXPECT_EQ(recorded[i].value("name", ""), expected[i].second) << i;
    }
    // The indexes follow the table above, so 1 is sessionContinueSeconds and 4 is the user id
    // taken from the host. Numbers and switches are stored as text.
    EXPECT_EQ(recorded[0]["value"], "0");
    EXPECT_EQ(recorded[1]["value"], "143");
    EXPECT_EQ(recorded[2]["value"], "1");
    EXPECT_EQ(recorded[3]["appKeyMd5"], "ef69470729e902e78914095d4343bb86");
    EXPECT_EQ(recorded[4]["value"], "device-1");
    EXPECT_EQ(recorded[5]["value"], "1");
}

// Numbers arrive as text: station 105 becomes "105", and 7 with "Student" is joined to
// "7_Student". The first argument of startGame selects the device name, "ipad" for 768 and
// "iphone" for 320. The player in PlayGame is the device id given by the host.
TEST_F(AnalyticsEventsTest, EventsCarryTheirNamesAndTextParameters)
{
    AnalyticsEvents::startGame(768, 1);
    AnalyticsEvents::enterGame();
    AnalyticsEvents::playGame(2, 105);
    AnalyticsEvents::stationUpgrade(AnalyticsEvents::Upgrade::gateMan, 105);
    AnalyticsEvents::passengersCollectionClicked(7, "Student");
    AnalyticsEvents::viewSouvenir(3, "Ticket");
    AnalyticsEvents::enterLineSelect();
    AnalyticsEvents::endStartGame();
    AnalyticsEvents::startGame(320, 0);
    const std::vector<json> recorded = lines();
    ASSERT_EQ(recorded.size(), 9u);
    const std::pair<const char*, json> expected[] = {
        {"StartGame", {{"device", "ipad"}, {"os", "Linux 6.1"}, {"language", "1"}}},
        {"EnterScene", {{"SceneName", "Game"}}},
        {"PlayGame", {{"Line", "2"}, {"Station", "105"}, {"Player", "device-1"}}},
        {"Station Upgrade", {{"type", "Gate man"}, {"station", "105"}}},
        {"PassengersCollectionClicked", {{"Passenger", "7_Student"}}},
        {"View souvenir", {{"souvenir", "3_Ticket"}}},
        {"EnterScene", {{"SceneName", "Line Select"}}},
        {"StartGame", json::object()},
        {"StartGame", {{"device", "iphone"}, {"os", "Linux 6.1"}, {"language", "0"}}}};
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        EXPECT_EQ(recorded[i]["name"], expected[i].first) << i;
        EXPECT_EQ(recorded[i]["parameters"], expected[i].second) << i;
    }
    EXPECT_EQ(recorded[0]["kind"], "timedEventStart");
    // The end record repeats the name of the event it closes and has an empty parameter object;
    // only the kind tells it from a start.
    EXPECT_EQ(recorded[7]["kind"], "timedEventEnd");
}
