/*
 * Starts the built dwell program as a process of its own and judges it from outside, by its exit
 * code, its standard error and the files it leaves: report, screenshots, log and save. The fixture
 * gives each test a directory; headless builds the usual flags around it, run starts the program
 * and collects its errors, and report reads the JSON afterwards. A test therefore calls run before
 * it looks at errors or report. The tests are built only where DWELL_EXE is defined.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#ifdef DWELL_EXE

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a missing report shows up later as
// JSON that does not parse.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, closed at the end of the statement, so the text is on disk before the
// program is started. An existing file is replaced.
void writeFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Holds the directory that a test's input and output files live in and the standard error of its
// latest run.
class ShellRunnerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps runs of other build trees on this machine apart.
        dir = fs::path(testing::TempDir()) /
              ("dwell_runner_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "_" + std::to_string(getpid()));
        // A process id can come round again, so leftovers under the same name are cleared first.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the real `dwell` with the arguments; its standard error lands in `errors`.
    int run(const std::string& arguments, const std::string& environment = "")
    {
        const fs::path errorFile = dir / "stderr.txt";
        // The environment is put in front of the program as it stands, for instance a whole env
        // command. The program's path is quoted here, but paths inside the arguments must be
        // quoted by the caller.
        const std::string command = environment + " '" + std::string(DWELL_EXE) + "' " + arguments + " >'" +
                                    (dir / "stdout.txt").string() + "' 2>'" + errorFile.string() + "'";
        const int status = std::system(command.c_str());
        errors = readFile(errorFile);
        // An end by signal becomes -1, so a crash is not mistaken for the expected 0 or 2.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Keeps the save and the log inside the test's directory, away from those of the person
    // running the tests.
    std::string headless(const std::string& more) const
    {
        return "--headless --data-dir '" + (dir / "data").string() + "' " + more;
    }
    nlohmann::json report(const std::string& name = "r.json") const
    {
        // With exceptions switched off, a missing or broken report comes back as a discarded value
        // that a test can assert on.
        return nlohmann::json::parse(readFile(dir / name), nullptr, false);
    }

    fs::path dir;
    // Each run replaces it, so it has to be checked before the next one.
    std::string errors;
};

}  // namespace

TEST_F(ShellRunnerTest, HeadlessRunWritesReportAndScreenshot)
{
    ASSERT_EQ(run(headless("--frames 120 --lang zh --screenshot '" + (dir / "out.png").string() +
                           "' --report '" + (dir / "r.json").string() + "'")),
              0)
        << errors;
    const nlohmann::json r = report();
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["frames"], 120);
    // Without --dt a frame lasts a sixtieth of a second: 120 frames make 2 seconds of game time,
    // however long the machine took.
    EXPECT_NEAR(r["simulated_seconds"].get<double>(), 2.0, 1e-9);
    // Time and memory differ between machines, so they are only held to a lower bound.
    EXPECT_GT(r["wall_seconds"].get<double>(), 0);
    EXPECT_GT(r["peak_memory_kib"].get<long>(), 1000);
    EXPECT_EQ(r["scenes"], nlohmann::json::array({"HelloWorld"}));
    EXPECT_TRUE(r["assertions"].empty());
    EXPECT_TRUE(r["log_lines"].is_number());
    // The flag zh is stored as "1", the value that gives the Chinese pictures in the tutorial
    // test.
    EXPECT_EQ(r["store"]["setting_lang"], "1");
    EXPECT_EQ(r["saved"], true);
    EXPECT_EQ(r["save_problems"], nlohmann::json::array());

    SDL_Surface* shot = IMG_Load((dir / "out.png").string().c_str());
    ASSERT_NE(shot, nullptr);
    // No --window is given, so this is the default size.
    EXPECT_EQ(shot->w, 1280);
    EXPECT_EQ(shot->h, 720);
    SDL_FreeSurface(shot);
}

TEST_F(ShellRunnerTest, ScreenshotEveryKFramesAndWindowSize)
{
    ASSERT_EQ(run(headless("--frames 90 --window 320x200 --screenshot-every 30 '" + (dir / "shots").string() +
                           "'")),
              0)
        << errors;
    // The names carry the frame number padded to six digits; 90 frames at every 30th give these
    // three.
    for (const char* name : {"frame-000030.png", "frame-000060.png", "frame-000090.png"}) {
        SDL_Surface* shot = IMG_Load((dir / "shots" / name).string().c_str());
        ASSERT_NE(shot, nullptr) << name;
        EXPECT_EQ(shot->w, 320);
        EXPECT_EQ(shot->h, 200);
        SDL_FreeSurface(shot);
    }
    EXPECT_FALSE(fs::exists(dir / "shots" / "frame-000015.png"));
}

TEST_F(ShellRunnerTest, EventsArePlayedAndCounted)
{
    writeFile(dir / "events.txt",
              "# every kind of line\n"
              "at 2 tap 100 100\n"
              "at 5 drag 10 10 200 10 4\n"
              "at 6 down 50 50 2\n"
              "at 7 up 50 50 2\n"
              "at 8 key back\n"
              "at 9 key menu\n"
              "at 10 background\n"
              "at 11 foreground\n"
              "on HelloWorld +3 tap 1 1\n"
              "on HelloWorld#2 tap 1 1\n");
    ASSERT_EQ(run(headless("--frames 30 --events '" + (dir / "events.txt").string() + "' --report '" +
                           (dir / "r.json").string() + "'")),
              0)
        << errors;
    const nlohmann::json r = report();
    // tap 2 + drag 6 + down/up 2 + 4 one-shot lines + the scene's tap 2; the scene's second entry never comes.
    EXPECT_EQ(r["events_applied"], 16);
    // Pending counts actions and not lines: the tap on the second entry leaves both its touch down
    // and its touch up waiting.
    EXPECT_EQ(r["events_pending"], 2);
}

TEST_F(ShellRunnerTest, SameSeedGivesTheSameReport)
{
    writeFile(dir / "events.txt", "at 3 tap 10 10\non HelloWorld +1 drag 0 0 50 50 5\n");
    const auto runOnce = [&](const std::string& name) {
        // Each run starts from a fresh install: the first one leaves a save behind.
        std::filesystem::remove_all(dir / "data");
        EXPECT_EQ(run(headless("--seed 42 --frames 60 --events '" + (dir / "events.txt").string() +
                               "' --report '" + (dir / name).string() + "'")),
                  0)
            << errors;
        nlohmann::json r = report(name);
        // Measurements of the machine, not of the run.
        r.erase("wall_seconds");
        r.erase("peak_memory_kib");
        // The library keeps object keys sorted by default, so equal contents give equal text.
        return r.dump();
    };
    const std::string first = runOnce("a.json");
    EXPECT_EQ(first, runOnce("b.json"));
    // Two equally wrong reports would also match; this shows that the run got its 60 frames.
    EXPECT_NE(first.find("\"frames\":60"), std::string::npos);
}

TEST_F(ShellRunnerTest, BadInputExitsTwoAndSaysWhat)
{
    // The fault is on the second line, so that the expected message proves the line number.
    writeFile(dir / "bad.txt", "at 1 tap 1 1\nat 2 fly 3 4\n");
    writeFile(dir / "good.txt", "at 1 tap 1 1\n");
    writeFile(dir / "elsewhere.txt", "at 1 tap 1 1\non MainMenuScene tap 1 1\non MainMenuScen +2 tap 1 1\n");
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"--bogus", "unknown argument: --bogus"},
        {"--frames ten", "--frames"},
        {"--lang fr", "--lang"},
        {headless("--events '" + (dir / "bad.txt").string() + "'"), "bad.txt:2: unknown action 'fly'"},
        {headless("--events '" + (dir / "missing.txt").string() + "'"), "missing.txt"},
        {headless("--scene nowhere:3"), "unknown scene 'nowhere'"},
        {headless("--scene result:3"), "could not be made (" + (dir / "data").string()},
        {headless("--events '" + (dir / "elsewhere.txt").string() + "'"),
         "elsewhere.txt:3: unknown scene 'MainMenuScen'; known scenes:"},
        {headless("--config '" + (dir / "missing.conf").string() + "'"), "missing.conf"},
        {headless("--frames 1 --screenshot '" + (dir / "no" / "such" / "out.png").string() + "'"),
         "cannot write the screenshot"},
        {headless("--frames 1 --report '" + dir.string() + "'"), "cannot write the report"},
    };
    // Bad flags, scripts that cannot be used and output that cannot be written share exit code 2,
    // so the message is what tells them apart.
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.arguments), 2) << c.arguments;
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.arguments << "\n" << errors;
    }
}

TEST_F(ShellRunnerTest, ASaveThatCannotReachTheDiskIsInTheReport)
{
    // The store is written through a temporary file beside it; a directory
    // there fails every save as a read-only or full disk does.
    fs::create_directories(dir / "data" / "UserDefault.xml.tmp");
    // The run still ends with 0: a failed save is told in the report and not by the exit code.
    ASSERT_EQ(run(headless("--frames 30 --report '" + (dir / "r.json").string() + "'")), 0) << errors;
    const nlohmann::json r = report();
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["saved"], false);
    ASSERT_EQ(r["save_problems"].size(), 1u) << r["save_problems"];
    EXPECT_NE(r["save_problems"][0].get<std::string>().find("cannot write"), std::string::npos);
}

TEST_F(ShellRunnerTest, WithoutDisplayOrHeadlessItExplainsAndFails)
{
    // The flags are written out because headless would add the very one that is left off here.
    // Unsetting both display variables and choosing SDL's dummy driver gives the same conditions
    // on a desktop as on a server.
    EXPECT_NE(run("--frames 5 --data-dir '" + (dir / "data").string() + "'",
                  "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy"),
              0);
    EXPECT_NE(errors.find("--headless"), std::string::npos) << errors;
}

// Standard error carries what a user should act on; the diagnostic lines go to
// dwell.log in the data directory (and to standard error too with --verbose),
// and a failed request shows its path, never its query.
TEST_F(ShellRunnerTest, DiagnosticLinesGoToTheLogFileWithoutAnyQuery)
{
    fs::create_directories(dir / "data");
    // The address is on this machine, at a port where no server is expected, so the request fails
    // without any outside network.
    writeFile(dir / "data" / "dwell.conf", "backend_url = http://127.0.0.1:1/\n");
    // The 200 frames leave the request time to fail and be logged.
    ASSERT_EQ(run(headless("--scene ranking --frames 200")), 0) << errors;
    // (A sanitizer build adds its own report at exit; no line of the game's may be there.)
    for (const char* diagnostic : {"Settings:", "assets:", "HttpTransfer", "HttpClient", "saveFile"})
        EXPECT_EQ(errors.find(diagnostic), std::string::npos) << diagnostic << "\n" << errors;
    const std::string log = readFile(dir / "data" / "dwell.log");
    // The word failed follows the path directly, so a query printed between the two would break
    // the match.
    EXPECT_NE(log.find("GET http://127.0.0.1:1/qor_api/ranking.php failed: "), std::string::npos)
        << log;
    EXPECT_NE(log.find("assets: "), std::string::npos) << log;
    for (const char* secret : {"key=", "name=", "userID="})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;

    // The data directory, and with it the backend address, is the one from the first run; only the
    // place of the output changes.
    ASSERT_EQ(run(headless("--scene ranking --frames 200 --verbose")), 0) << errors;
    EXPECT_NE(errors.find("qor_api/ranking.php failed: "), std::string::npos) << errors;
    EXPECT_EQ(errors.find("key="), std::string::npos) << errors;
}

TEST_F(ShellRunnerTest, UsageAndBadConfigSayTheirOneThing)
{
    // Asking for help is no error and must end before the game's assets are loaded, so neither
    // output stream may mention them.
    EXPECT_EQ(run("--help"), 0);
    EXPECT_EQ(errors.find("assets:"), std::string::npos) << errors;
    EXPECT_EQ(readFile(dir / "stdout.txt").find("assets:"), std::string::npos);

    EXPECT_EQ(run(headless("--config '" + (dir / "missing.conf").string() + "'")), 2);
    const std::string message = "dwell: cannot read the config file " + (dir / "missing.conf").string() + "\n";
    // The message has to open the output; the search below starts behind it, so it finds the
    // file's name only if it is said again.
    EXPECT_EQ(errors.substr(0, message.size()), message);
    EXPECT_EQ(errors.find("missing.conf", message.size()), std::string::npos) << "said once:\n" << errors;
}

// Without --data-dir the settings are looked for in the XDG config directory
// (and still beside the save where an older installation left them); with
// neither HOME nor XDG_DATA_HOME there is no predictable private place for
// the save, and the run refuses instead of using a shared one.
TEST_F(ShellRunnerTest, SettingsAndDataLiveWhereTheDesktopLooks)
{
    // Both variables point into the test's directory, so settings in the user's own home cannot
    // change the outcome.
    const std::string xdg = "env XDG_DATA_HOME='" + (dir / "share").string() + "' XDG_CONFIG_HOME='" +
                            (dir / "config").string() + "'";
    // Written out without headless, whose --data-dir would bypass the lookup under test.
    const std::string flags = "--headless --frames 2 --report '" + (dir / "r.json").string() + "'";
    // The older place alone is read; once the config directory has one, that one is.
    struct Case {
        const char* configFile;  // under dir
        const char* expectedUrl;
    } cases[] = {
        {"share/dwell/dwell.conf", "http://127.0.0.1:2/"},
        {"config/dwell/dwell.conf", "http://127.0.0.1:3/"},
    };
    // The order matters: the first file is still there when the second is written, so the second
    // run has both to choose from and must take the config directory's. The different ports show
    // which one was read.
    for (const Case& c : cases) {
        fs::create_directories((dir / c.configFile).parent_path());
        writeFile(dir / c.configFile, std::string("backend_url = ") + c.expectedUrl + "\n");
        ASSERT_EQ(run(flags, xdg), 0) << errors;
        // The log stays in the data directory in both cases, even when the settings come from the
        // other one.
        const std::string log = readFile(dir / "share/dwell/dwell.log");
        EXPECT_NE(log.find(std::string("Settings: backend_url = ") + c.expectedUrl + " (from " +
                           (dir / c.configFile).string() + ")"),
                  std::string::npos)
            << c.configFile << "\n"
            << log;
    }
    EXPECT_TRUE(fs::exists(dir / "share/dwell/UserDefault.xml"));

    // The report flag is still given, so the refusal comes from the save having no place.
    EXPECT_EQ(run(flags, "env -u HOME -u XDG_DATA_HOME"), 2);
    EXPECT_NE(errors.find("neither XDG_DATA_HOME nor HOME is set"), std::string::npos) << errors;
}

#endif
