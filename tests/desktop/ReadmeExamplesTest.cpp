// The README's example commands, read from README.md itself so that they
// cannot drift from what the programs do: each `dwell` command runs as a
// newcomer types it, from a fresh directory with fresh XDG directories, and
// does what the text around it says; the events example runs from the main
// menu as its comment says; the backend command serves; the salt command
// signs. A README command without a check here fails the test, so a new
// example comes with its proof.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "backend/BackendProcess.h"
#include "base/Md5.h"
#include "base/TempDataDir.h"
#include "desktop/ProgramRun.h"

#if defined(DWELL_EXE) && defined(DWELL_BACKEND_EXE)

namespace {

constexpr const char* kGame = "build/desktop/dwell ";
constexpr const char* kBackend = "build/tools/backend/dwell-backend ";
constexpr const char* kIndent = "    ";

std::vector<std::string> readmeLines()
{
    std::ifstream in(DWELL_SOURCE_DIR "/README.md");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// The README's indented lines that start with `prefix`, without the indent.
std::vector<std::string> examples(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (startsWith(line, kIndent + prefix)) found.push_back(line.substr(std::string(kIndent).size()));
    }
    return found;
}

// The events example: the indented block that opens with a comment line.
std::string eventsExample(const std::vector<std::string>& lines)
{
    std::string block;
    for (std::size_t i = 0; i < lines.size() && block.empty(); ++i) {
        if (!startsWith(lines[i], std::string(kIndent) + "# ")) continue;
        for (; i < lines.size() && startsWith(lines[i], kIndent); ++i) block += lines[i].substr(4) + "\n";
    }
    return block;
}

std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

bool hasAll(const nlohmann::json& list, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        if (std::find(list.begin(), list.end(), name) == list.end()) return false;
    }
    return true;
}

struct GameExample {
    const char* marks;  // a flag only this README command has
    std::function<void(const nlohmann::json& report, const TempDataDir& dir)> check;
};

// What the README says of each of its `dwell` commands.
const std::vector<GameExample> kGameExamples = {
    {"--screenshot out.png",
     [](const nlohmann::json& report, const TempDataDir& dir) {
         EXPECT_EQ(report["frames"], 120);
         EXPECT_EQ(report["scenes"], nlohmann::json::array({"HelloWorld"}));
         EXPECT_EQ(pngSize(dir.read("out.png")), std::make_pair(1280, 720));
     }},
    // The player plays the stage through to its result and goes on to the next.
    {"--scene game:1 --autoplay",
     [](const nlohmann::json& report, const TempDataDir&) {
         EXPECT_EQ(report["scenes"][0], "GameLayer");
         EXPECT_TRUE(hasAll(report["overlays"], {"ResultScene"})) << report["overlays"];
         EXPECT_GE(report["scenes"].size(), 2u) << report["scenes"];
     }},
    // The tour: every detour the README lists, from the title.
    {"--autoplay-tour",
     [](const nlohmann::json& report, const TempDataDir&) {
         EXPECT_EQ(report["scenes"][0], "HelloWorld");
         EXPECT_TRUE(hasAll(
             report["scenes"],
             {"MainMenuScene", "StationSelectScene", "LineSelectScene", "StationUpgradeScene", "GameLayer",
              "QuizScene", "CustomerCenterScene", "CollectionScene", "VirtualItemScene", "RankingScene"}))
             << report["scenes"];
         EXPECT_TRUE(
             hasAll(report["overlays"], {"PauseScene", "ResultScene", "ViewAnswerScene", "NoticeScene",
                                         "ViewItemScene", "DoYouKnowScene", "SettingScene", "TutorialScene"}))
             << report["overlays"];
     }},
    // The events example from the main menu: the route map opens, is dragged, and the back key
    // returns; nothing is left waiting.
    {"--events menu.events",
     [](const nlohmann::json& report, const TempDataDir&) {
         EXPECT_EQ(report["scenes"],
                   nlohmann::json::array({"MainMenuScene", "StationSelectScene", "MainMenuScene"}));
         EXPECT_EQ(report["events_pending"], 0);
     }},
};

}  // namespace

TEST(ReadmeExamples, EveryDwellCommandDoesWhatItsTextSays)
{
    const std::vector<std::string> lines = readmeLines();
    const std::vector<std::string> commands = examples(lines, kGame);
    ASSERT_EQ(commands.size(), kGameExamples.size())
        << "a README command of dwell without a check, or the reverse";
    for (const GameExample& example : kGameExamples) {
        SCOPED_TRACE(example.marks);
        std::vector<std::string> matching;
        for (const std::string& command : commands) {
            if (command.find(example.marks) != std::string::npos) matching.push_back(command);
        }
        ASSERT_EQ(matching.size(), 1u);
        TempDataDir dir;
        dir.write("menu.events", eventsExample(lines));
        const std::string arguments = matching[0].substr(std::string(kGame).size());
        const std::string run = "cd '" + dir.path() + "' && XDG_DATA_HOME='" + dir.path() +
                                "share' XDG_CONFIG_HOME='" + dir.path() + "config' '" DWELL_EXE "' " +
                                arguments + " >out.txt 2>&1";
        const int status = std::system(run.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << matching[0] << "\n"
                                                                   << dir.read("out.txt");
        const nlohmann::json report = nlohmann::json::parse(dir.read("r.json"), nullptr, false);
        ASSERT_TRUE(report.is_object()) << matching[0];
        EXPECT_EQ(report["assertions"], nlohmann::json::array());
        // The default data directory, where a player's save goes.
        EXPECT_TRUE(dir.exists("share/dwell/UserDefault.xml"));
        example.check(report, dir);
    }
}

// "Start it before the game": the backend command serves at once and keeps its players in the
// file it names (under the user's home); SIGTERM ends it cleanly.
TEST(ReadmeExamples, TheBackendCommandServesFromTheFileItNames)
{
    const std::vector<std::string> commands = examples(readmeLines(), kBackend);
    ASSERT_EQ(commands.size(), 1u);
    TempDataDir home;
    std::vector<std::string> arguments = words(commands[0].substr(std::string(kBackend).size()));
    for (std::string& word : arguments) {
        if (startsWith(word, "~/")) word = home.path() + word.substr(2);
    }
    // The README's port (8737) may be taken on a test machine; the environment moves it.
    setenv("DWELL_BACKEND_PORT", "0", 1);
    BackendProcess backend(arguments);
    unsetenv("DWELL_BACKEND_PORT");
    ASSERT_TRUE(backend.waitUntilServing(std::chrono::seconds(20))) << backend.errors();
    EXPECT_NE(backend.output().find("dwell-backend: serving http://127.0.0.1:"), std::string::npos);
    EXPECT_NE(backend.output().find(home.path() + "dwell-rankings.db"), std::string::npos)
        << backend.output();
    EXPECT_TRUE(home.exists("dwell-rankings.db"));
    backend.sendSignal(SIGTERM);
    EXPECT_EQ(backend.waitForExit(std::chrono::seconds(20)), 0) << backend.errors();
}

// The signing command, with the bundle's size and a check file filled in, writes the digest of
// the salt followed by the size, which is what the game checks at start.
TEST(ReadmeExamples, TheSaltCommandWritesTheDigestTheGameChecks)
{
    const std::vector<std::string> commands = examples(readmeLines(), "SALT=");
    ASSERT_EQ(commands.size(), 1u);
    TempDataDir dir;
    std::string command = commands[0];
    const std::string size = "123456";
    for (const auto& [placeholder, value] :
         {std::pair<std::string, std::string>{"SIZE", size}, {"CHECK", dir.path() + "check.txt"}}) {
        const std::size_t at = command.find(placeholder);
        ASSERT_NE(at, std::string::npos) << placeholder;
        command.replace(at, placeholder.size(), value);
    }
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string salt = "your salt";
    EXPECT_NE(commands[0].find("SALT='" + salt + "'"), std::string::npos);
    EXPECT_EQ(dir.read("check.txt"), engine::md5Hex(salt + size) + "\n");
}

#endif
