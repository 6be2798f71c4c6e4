/*
 * Logs through the reporter singleton into a temporary directory, then reads the files back as one
 * JSON object per line. Calls may be held back until flush, so the tests flush before they read.
 * They cover the order and content of lines, the change to a second file at the size limit, and a
 * directory that cannot be written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsReporter.h"
#include "base/LogCapture.h"
#include "base/TempDataDir.h"

using engine::AnalyticsReporter;

namespace {

class AnalyticsReporterTest : public testing::Test {
protected:
    // The reporter keeps its options, session and open timed events between calls; destroying it
    // gives the next test a new one.
    void TearDown() override { AnalyticsReporter::destroyInstance(); }
    static AnalyticsReporter* reporter() { return AnalyticsReporter::getInstance(); }

    // Parses without exceptions: a broken line becomes a discarded value and one failed
    // expectation, and reading goes on. The ordered JSON type keeps keys as written, which the
    // exact comparison of parameters needs.
    std::vector<nlohmann::ordered_json> readLines(const std::string& name) const
    {
        std::vector<nlohmann::ordered_json> lines;
        std::istringstream text(_data.read(name));
        for (std::string line; std::getline(text, line);) {
            lines.push_back(nlohmann::ordered_json::parse(line, nullptr, false));
            EXPECT_FALSE(lines.back().is_discarded()) << line;
        }
        return lines;
    }

    // Outlives TearDown, so the directory is still there when the reporter is destroyed.
    TempDataDir _data;
};

TEST_F(AnalyticsReporterTest, WritesOneJsonLinePerCallInOrder)
{
    reporter()->setDebugLogEnabled(false);
    reporter()->setSessionContinueSeconds(143);
    reporter()->setSecureTransportEnabled(true);
    reporter()->startSession("KQ4TZ9LMN3VRW7XPDH2B");
    reporter()->setUserId("device-1");
    reporter()->setLocationReportingEnabled(true);
    reporter()->logPageView();
    reporter()->logEvent("StartGame", {{"device", "ipad"}, {"os", "Linux 6.1"}, {"language", "1"}}, true);
    reporter()->logEvent("EnterScene", {{"SceneName", "Menu"}});
    reporter()->endTimedEvent("StartGame");
    // Ended twice on purpose: the second call still writes a line, but without a duration.
    reporter()->endTimedEvent("StartGame");
    reporter()->flush();

    std::vector<nlohmann::ordered_json> lines = readLines(AnalyticsReporter::fileName);
    ASSERT_EQ(lines.size(), 11u);
    std::vector<std::string> kinds;
    for (const auto& line : lines) kinds.push_back(line["kind"]);
    EXPECT_EQ(kinds, (std::vector<std::string>{"option", "option", "option", "sessionStart", "userId", "option",
                                               "pageView", "timedEventStart", "event", "timedEventEnd",
                                               "timedEventEnd"}));
    EXPECT_EQ(lines[1]["name"], "sessionContinueSeconds");
    EXPECT_EQ(lines[1]["value"], "143");
    EXPECT_EQ(lines[4]["value"], "device-1");
    EXPECT_EQ(lines[7]["parameters"].dump(), R"({"device":"ipad","os":"Linux 6.1","language":"1"})");
    EXPECT_EQ(lines[8]["name"], "EnterScene");
    EXPECT_EQ(lines[8]["parameters"]["SceneName"], "Menu");
    EXPECT_GE(lines[9]["duration"].get<double>(), 0.0);
    EXPECT_FALSE(lines[10].contains("duration")) << "the event had already ended";
    // Events carry the session value of the line that started the session.
    EXPECT_EQ(lines[8]["session"], lines[3]["session"]);
    EXPECT_EQ(_data.read(AnalyticsReporter::fileName).find("KQ4TZ9LMN3VRW7XPDH2B"), std::string::npos)
        << "the application key is a secret";
}

TEST_F(AnalyticsReporterTest, RotatesTheFileBeforeItPassesOneMebibyte)
{
    std::string filler(1000, 'f');
    // At least 1.8 million bytes of text, well past the limit of one mebibyte. The running number
    // n makes a lost or repeated line visible.
    for (int i = 0; i < 1800; ++i) reporter()->logEvent("Filler", {{"n", std::to_string(i)}, {"text", filler}});
    reporter()->flush();

    auto current = std::filesystem::file_size(_data.path() + AnalyticsReporter::fileName);
    auto rotated = std::filesystem::file_size(_data.path() + AnalyticsReporter::rotatedFileName);
    EXPECT_LE(current, AnalyticsReporter::rotateBytes);
    EXPECT_LE(rotated, AnalyticsReporter::rotateBytes);
    // A line is a little over 1000 bytes, so a file rotated only when the next line would not fit
    // ends within 2000 bytes of the limit.
    EXPECT_GT(rotated, AnalyticsReporter::rotateBytes - 2000);

    std::vector<nlohmann::ordered_json> older = readLines(AnalyticsReporter::rotatedFileName);
    std::vector<nlohmann::ordered_json> newer = readLines(AnalyticsReporter::fileName);
    ASSERT_FALSE(newer.empty());
    EXPECT_EQ(newer.back()["parameters"]["n"], "1799");
    // The first line of the new file must carry the number right after the last line of the old
    // one.
    EXPECT_EQ(std::stoi(newer.front()["parameters"]["n"].get<std::string>()),
              std::stoi(older.back()["parameters"]["n"].get<std::string>()) + 1)
        << "no line lost at the rotation";
}

TEST_F(AnalyticsReporterTest, AnUnwritableDirectoryLosesTheEventsQuietly)
{
    engine::LogCapture capture;
    // The parent directory does not exist, so opening the file fails.
    reporter()->setDirectory(_data.path() + "missing/deeper");
    reporter()->logEvent("EnterScene", {{"SceneName", "\xff\xfe not text"}});
    reporter()->logEvent("EnterScene", {{"SceneName", "Menu"}});
    reporter()->flush();
    // Two events are lost but one warning is logged, so a long failure does not fill the log.
    EXPECT_EQ(capture.countContaining("cannot write"), 1u);

    reporter()->setDirectory(_data.path());
    // The bytes ff and fe never occur in UTF-8, and the JSON library by default throws when it
    // writes such text.
    reporter()->logEvent("EnterScene", {{"SceneName", "\xff\xfe not text"}});
    reporter()->flush();
    // One line also shows that writing resumes with a usable directory and that the events lost
    // earlier are not written later.
    EXPECT_EQ(readLines(AnalyticsReporter::fileName).size(), 1u) << "invalid text is replaced, not refused";
}

}  // namespace
