/*
 * Checks where a setting's value comes from and what is said about it in the log. The environment
 * beats the file, and the file beats the built-in default; a file named in load() takes the place
 * of the data directory's dwell.conf. Settings is one shared object, so each test prepares files
 * and environment first and then calls load(), and the fixture loads again afterwards. Bad input
 * is logged and skipped, and secret values are kept out of log and report.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/LogCapture.h"
#include "base/Settings.h"
#include "TempDataDir.h"

namespace {

using engine::Settings;

class SettingsTest : public testing::Test {
protected:
    // Brings the shared settings back to their defaults for the next test. The variables go first,
    // because load() would otherwise pick them up again, and the fresh data directory has no
    // dwell.conf.
    void TearDown() override
    {
        unsetenv("DWELL_BACKEND_URL");
        unsetenv("DWELL_SALT");
        TempDataDir empty;
        Settings::getInstance()->load();
    }
};

struct PrecedenceCase {
    const char* name;
    const char* dataDirConf;  // null: no dwell.conf in the data directory
    const char* namedConf;    // null: load() without a path
    const char* environment;  // null: DWELL_BACKEND_URL unset
    const char* expected;
};

const PrecedenceCase kPrecedenceCases[] = {
    {"defaults", nullptr, nullptr, nullptr, "http://127.0.0.1:8737/"},
    {"data dir file", "backend_url = http://a/", nullptr, nullptr, "http://a/"},
    {"environment over file", "backend_url = http://a/", nullptr, "http://env/", "http://env/"},
    {"named file instead of data dir", "backend_url = http://a/", "backend_url=http://named/", nullptr,
     "http://named/"},
    {"environment over named file", nullptr, "backend_url = http://named/", "http://env/", "http://env/"},
    {"blank lines and comments", "# backend_url = http://no/\n\n  backend_url =  http://b/  \n", nullptr, nullptr,
     "http://b/"},
};

TEST_F(SettingsTest, EnvironmentBeatsFileBeatsDefaults)
{
    for (const auto& c : kPrecedenceCases) {
        TempDataDir dir;
        if (c.dataDirConf) dir.write("dwell.conf", c.dataDirConf);
        if (c.namedConf) dir.write("other.conf", c.namedConf);
        if (c.environment) {
            setenv("DWELL_BACKEND_URL", c.environment, 1);
        } else {
            unsetenv("DWELL_BACKEND_URL");
        }
        // An empty path means the data directory's dwell.conf. That file may be absent, as in
        // "defaults", and load() still succeeds.
        EXPECT_TRUE(Settings::getInstance()->load(c.namedConf ? dir.path() + "other.conf" : ""));
        EXPECT_EQ(Settings::getInstance()->getString("backend_url"), c.expected) << c.name;
    }
}

TEST_F(SettingsTest, BuiltInDefaults)
{
    TempDataDir dir;
    Settings::getInstance()->load();
    Settings* settings = Settings::getInstance();
    EXPECT_EQ(settings->getString("analytics_key"), "KQ0WB6ZOP4HKV5CWMI8N");
    // The %s comes back as it is; getString() fills nothing in.
    EXPECT_EQ(settings->getString("picture_url"), "http://127.0.0.1:8737/%s/picture");
    EXPECT_EQ(settings->getString("package_name"), "org.dwell.game");
    EXPECT_FALSE(settings->getString("salt").empty());
    EXPECT_TRUE(settings->isSecret("salt"));
    EXPECT_TRUE(settings->isSecret("analytics_key"));
    EXPECT_FALSE(settings->isSecret("backend_url"));
    // An unknown key reads as "", so a caller cannot tell it from a setting that is empty.
    EXPECT_EQ(settings->getString("no_such_key"), "");
}

TEST_F(SettingsTest, BadLinesAndUnknownKeysAreReportedAndIgnored)
{
    TempDataDir dir;
    // A line without "=", a misspelled key and a good line. The first two are each logged, and the
    // third must still take effect.
    dir.write("dwell.conf", "backend_url\nbakend_url = http://typo/\npackage_name = org.example\n");
    engine::LogCapture capture;
    EXPECT_TRUE(Settings::getInstance()->load());
    EXPECT_EQ(capture.countContaining("line 1 is not"), 1u);
    EXPECT_EQ(capture.countContaining("unknown key bakend_url"), 1u);
    EXPECT_EQ(Settings::getInstance()->getString("backend_url"), "http://127.0.0.1:8737/");
    EXPECT_EQ(Settings::getInstance()->getString("package_name"), "org.example");

    capture.clear();
    // Unlike a missing dwell.conf, a missing file that was asked for by name is a failure, and it
    // is logged.
    EXPECT_FALSE(Settings::getInstance()->load(dir.path() + "missing.conf"));
    EXPECT_EQ(capture.countContaining("missing.conf"), 1u);
}

TEST_F(SettingsTest, FilesFromAnyEditorAreReadWholeOrRefusedAloud)
{
    // The same two settings with each kind of line ending, and with a byte order mark that must
    // not become part of the first key. The literals are split after \xbf and \xfe because the "b"
    // that follows is a hex digit and would be read into the escape. The UTF-16 sample needs its
    // length, 6, as it contains zero bytes.
    const struct {
        const char* name;
        std::string text;
        const char* backendUrl;
        const char* logged;  // null: nothing ignored
    } cases[] = {
        {"line feeds", "# mine\nbackend_url = http://lf/\npackage_name = org.lf\n", "http://lf/", nullptr},
        {"carriage returns only", "# mine\rbackend_url = http://cr/\rpackage_name = org.lf\r", "http://cr/",
         nullptr},
        {"both", "# mine\r\nbackend_url = http://crlf/\r\npackage_name = org.lf", "http://crlf/", nullptr},
        {"byte order mark",
         "\xef\xbb\xbf"
         "backend_url = http://bom/\npackage_name = org.lf\n",
         "http://bom/", nullptr},
        {"UTF-16",
         std::string("\xff\xfe"
                     "b\0=\0",
                     6),
         "http://127.0.0.1:8737/", "is UTF-16, not UTF-8; ignored"},
    };
    for (const auto& c : cases) {
        TempDataDir dir;
        dir.write("dwell.conf", c.text);
        engine::LogCapture capture;
        // Even the UTF-16 file does not make load() fail: it is ignored as a whole and the
        // defaults stand.
        EXPECT_TRUE(Settings::getInstance()->load()) << c.name;
        EXPECT_EQ(Settings::getInstance()->getString("backend_url"), c.backendUrl) << c.name;
        if (c.logged) {
            EXPECT_EQ(capture.countContaining(c.logged), 1u) << c.name;
        } else {
            // package_name is on the last line, so its value shows that the file was read to the
            // end, with or without a final line break.
            EXPECT_EQ(Settings::getInstance()->getString("package_name"), "org.lf") << c.name;
            EXPECT_EQ(capture.countContaining("ignored"), 0u) << c.name;
        }
    }
}

TEST_F(SettingsTest, SecretValuesNeverReachTheLog)
{
    TempDataDir dir;
    dir.write("dwell.conf", "salt = file-salt-value\nanalytics_key = file-key-value\n");
    // The file's salt loses to this one, but it is still a secret and must not be logged either.
    setenv("DWELL_SALT", "env-salt-value", 1);
    engine::LogCapture capture;
    Settings::getInstance()->load();
    EXPECT_EQ(Settings::getInstance()->getString("salt"), "env-salt-value");
    EXPECT_EQ(Settings::getInstance()->getString("analytics_key"), "file-key-value");
    for (const auto& [key, value] : Settings::getInstance()->entriesForReport()) {
        if (key == "salt" || key == "analytics_key") {
            EXPECT_EQ(value, "(secret)");
        }
    }
    // The key itself is logged, so the missing values below are not just the result of an empty
    // log.
    EXPECT_GE(capture.countContaining("salt"), 1u);
    // Covers values in use as well as overridden ones, the built-in analytics key among them.
    for (const char* secret : {"file-salt-value", "env-salt-value", "file-key-value", "KQ0WB6ZOP4HKV5CWMI8N"}) {
        EXPECT_EQ(capture.countContaining(secret), 0u) << secret;
    }
}

TEST_F(SettingsTest, KeysRegisteredAfterALoadAreReadFromTheSameFile)
{
    TempDataDir dir;
    dir.write("dwell.conf", "late_key = from-file\n");
    Settings::getInstance()->load();
    // The key is in the file but not registered yet, so it reads as empty.
    EXPECT_EQ(Settings::getInstance()->getString("late_key"), "");
    // The "# secret" line marks the key after it as secret. Registering the key also picks up its
    // value from the file loaded before, which beats the new default without another load().
    Settings::getInstance()->addDefaults("# secret\nlate_key = built-in\nbackend_url = http://ignored/\n", "test");
    EXPECT_EQ(Settings::getInstance()->getString("late_key"), "from-file");
    EXPECT_TRUE(Settings::getInstance()->isSecret("late_key"));
    // A key registered before keeps its first default.
    EXPECT_EQ(Settings::getInstance()->getString("backend_url"), "http://127.0.0.1:8737/");
}

}  // namespace
