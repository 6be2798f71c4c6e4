/*
 * Checks that the key-value store keeps its data through reloads, broken files, failed writes and
 * changes of directory. Values live in memory until flush writes them to UserDefault.xml in the
 * writable path; destroying the instance makes the next access read the file again, which is how
 * the tests imitate a restart. TempDataDir gives each test its own directory and drops the
 * instance on both ends. A file that cannot be parsed is moved aside, while one that cannot be
 * read stays in place and blocks saving.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/LogCapture.h"
#include "base/UserDefaults.h"
#include "TempDataDir.h"

namespace {

using engine::UserDefaults;

// Asks for the instance on each call, because destroyInstance and TempDataDir discard the current
// one and a kept pointer would dangle.
UserDefaults* store() { return UserDefaults::getInstance(); }

TEST(UserDefaultsTest, MissingFileStartsEmptyAndDefaultsApply)
{
    TempDataDir dir;
    EXPECT_EQ(store()->getStringForKey("firstRun"), "");
    EXPECT_EQ(store()->getStringForKey("firstRun", "no"), "no");
    EXPECT_EQ(store()->getIntegerForKey("x", -9), -9);
    EXPECT_TRUE(store()->entries().empty());
    EXPECT_EQ(store()->getFilePath(), dir.path() + "UserDefault.xml");
}

TEST(UserDefaultsTest, FlushedValuesSurviveAReload)
{
    TempDataDir dir;
    // Markup, blanks, an empty value, line breaks, non-ASCII text and a key with spaces are the
    // contents an XML file loses most easily.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"UserName", "Ann <&> \"Lee\""},
        {"blank", " "},
        {"empty", ""},
        {"lines", "one\ntwo"},
        {"zh", "\xe4\xb8\xad\xe6\x96\x87"},
        {"key with spaces & <marks>", "v"},
    };
    for (const auto& [key, value] : texts) store()->setStringForKey(key, value);
    store()->setIntegerForKey("player_money", -300);
    ASSERT_TRUE(store()->flush());

    UserDefaults::destroyInstance();
    // The default "?" tells a stored empty value from a missing key.
    for (const auto& [key, value] : texts) EXPECT_EQ(store()->getStringForKey(key, "?"), value) << key;
    EXPECT_EQ(store()->getIntegerForKey("player_money", 0), -300);
    // Integers are stored as text, so the same entry can be read either way.
    EXPECT_EQ(store()->getStringForKey("player_money"), "-300");
    EXPECT_EQ(store()->entries().size(), texts.size() + 1);
    EXPECT_FALSE(dir.exists("UserDefault.xml.tmp"));
}

TEST(UserDefaultsTest, UnflushedChangesStayInMemoryOnly)
{
    TempDataDir dir;
    store()->setIntegerForKey("a", 1);
    ASSERT_TRUE(store()->flush());
    store()->setIntegerForKey("a", 2);
    // Dropping the instance does not save it: the 2 is lost and the flushed 1 is read back.
    UserDefaults::destroyInstance();
    EXPECT_EQ(store()->getIntegerForKey("a", 0), 1);
}

// A file content that must be rejected as a whole; the name identifies the row in failure
// messages.
struct CorruptCase {
    const char* name;
    const char* content;
};

const CorruptCase kCorruptCases[] = {
    {"empty", ""},
    {"truncated", "<?xml version=\"1.0\"?>\n<userDefaults>\n    <entry key=\"player_money\">30"},
    {"garbage", "\x01\x02 not xml at all"},
    {"wrong root", "<plist><dict/></plist>"},
    {"entry without key", "<userDefaults><entry>1</entry></userDefaults>"},
    {"nested element", "<userDefaults><entry key=\"a\"><b/></entry></userDefaults>"},
    {"stray text", "<userDefaults>loose<entry key=\"a\">1</entry></userDefaults>"},
};

TEST(UserDefaultsTest, CorruptFileIsKeptAsideAndNeverOverwritten)
{
    for (const auto& c : kCorruptCases) {
        TempDataDir dir;
        // Written before the store is first used in this directory, since that use reads the file.
        dir.write("UserDefault.xml", c.content);
        engine::LogCapture capture;
        EXPECT_EQ(store()->getStringForKey("player_money", "none"), "none") << c.name;
        ASSERT_EQ(capture.getLines().size(), 1u) << c.name;
        EXPECT_NE(capture.getLines()[0].find("UserDefault.xml.corrupt"), std::string::npos) << c.name;
        EXPECT_EQ(dir.read("UserDefault.xml.corrupt"), c.content) << c.name;
        // The broken file has been moved, not copied: its old name is free, and its bytes are
        // found unchanged under the new one.
        EXPECT_FALSE(dir.exists("UserDefault.xml")) << c.name;

        // A new save goes to the freed name and must leave the copy as it was.
        store()->setIntegerForKey("player_money", 5);
        ASSERT_TRUE(store()->flush()) << c.name;
        EXPECT_EQ(dir.read("UserDefault.xml.corrupt"), c.content) << c.name;
    }
}

TEST(UserDefaultsTest, FailedFlushLeavesThePreviousSave)
{
    TempDataDir dir;
    store()->setIntegerForKey("lineEmblem_3", 2);
    ASSERT_TRUE(store()->flush());
    const std::string saved = dir.read("UserDefault.xml");

    // A directory where the temporary file must go makes the write fail
    // before anything is replaced.
    std::filesystem::create_directory(dir.path() + "UserDefault.xml.tmp");
    store()->setIntegerForKey("lineEmblem_3", 3);
    engine::LogCapture capture;
    EXPECT_FALSE(store()->flush());
    EXPECT_EQ(capture.countContaining("UserDefault.xml.tmp"), 1u);
    EXPECT_EQ(dir.read("UserDefault.xml"), saved);

    // With the obstacle gone, the value 3 is still in memory, so a second flush saves it without
    // being set again.
    std::filesystem::remove(dir.path() + "UserDefault.xml.tmp");
    EXPECT_TRUE(store()->flush());
    UserDefaults::destroyInstance();
    EXPECT_EQ(store()->getIntegerForKey("lineEmblem_3", 0), 3);
}

TEST(UserDefaultsTest, ChangingTheDataDirectoryReadsThatDirectorysStore)
{
    TempDataDir first;
    store()->setStringForKey("where", "first");
    ASSERT_TRUE(store()->flush());
    {
        // Its constructor switches the writable path and drops the instance, so the store starts
        // empty here; its destructor puts the first path back.
        TempDataDir second;
        EXPECT_EQ(store()->getStringForKey("where"), "");
    }
    engine::FileUtils::getInstance()->setWritablePath(first.path());
    EXPECT_EQ(store()->getStringForKey("where"), "first");
}

TEST(UserDefaultsTest, UnreadableFileIsKeptAndNothingIsSavedOverIt)
{
    TempDataDir dir;
    // A directory in the file's place reads like a failing disk: open works, read does not.
    std::filesystem::create_directories(dir.path() + "UserDefault.xml/inside");
    engine::LogCapture capture;
    EXPECT_EQ(store()->getStringForKey("player_money", "none"), "none");
    // Setting a value still works in memory; only saving is turned off.
    store()->setIntegerForKey("player_money", 5);
    EXPECT_TRUE(store()->isSavingDisabled());
    EXPECT_FALSE(store()->flush());
    EXPECT_FALSE(store()->flush());
    // The one line comes from the failed read. The two refused flushes add none, so repeated
    // attempts do not fill the log.
    EXPECT_EQ(capture.getLines().size(), 1u);
    EXPECT_EQ(capture.countContaining("cannot read"), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "UserDefault.xml/inside"));
    EXPECT_FALSE(dir.exists("UserDefault.xml.corrupt"));
}

TEST(UserDefaultsTest, EveryCorruptFileKeepsItsOwnCopy)
{
    TempDataDir dir;
    const char* contents[] = {"first broken", "second broken", "third broken"};
    const char* asides[] = {"UserDefault.xml.corrupt", "UserDefault.xml.corrupt.1",
                            "UserDefault.xml.corrupt.2"};
    for (int i = 0; i < 3; ++i) {
        dir.write("UserDefault.xml", contents[i]);
        // Without this the store would keep what it has in memory and not read the file just
        // written.
        UserDefaults::destroyInstance();
        engine::LogCapture capture;
        EXPECT_EQ(store()->getStringForKey("a", "none"), "none");
        // The first copy has no number and later ones get .1 and .2, so no earlier copy is
        // overwritten. The log names the full path of each.
        EXPECT_EQ(capture.countContaining(dir.path() + asides[i]), 1u) << i;
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dir.read(asides[i]), contents[i]) << asides[i];
}

TEST(UserDefaultsTest, ValuesReadBackExactlyAsWritten)
{
    // XML readers turn a bare carriage return, or one before a line feed, into a line feed, and
    // line breaks in attributes into spaces. Such characters therefore have to be written as
    // character references, while the last row's value, which looks like one, must come back as
    // plain text.
    const std::pair<std::string, std::string> cases[] = {
        {"carriage return alone", "a\rb"},
        {"carriage return before a line feed", "a\r\nb"},
        {"line feed", "a\nb"},
        {"trailing carriage return", "ab\r"},
        {"key with a\rcarriage return\nand line feed", "x"},
        {"markup", "<entry key=\"y\">&#13;</entry>"},
    };
    TempDataDir dir;
    for (const auto& [key, value] : cases) store()->setStringForKey(key, value);
    ASSERT_TRUE(store()->flush());
    UserDefaults::destroyInstance();
    for (const auto& [key, value] : cases) EXPECT_EQ(store()->getStringForKey(key, "missing"), value) << key;
}

TEST(UserDefaultsTest, ZeroBytesAreRefusedWhenSet)
{
    TempDataDir dir;
    store()->setStringForKey("UserName", "Ann");
    engine::LogCapture capture;
    // The explicit lengths, 7 and 9, carry the zero byte into the string. XML cannot hold that
    // byte, so both calls are refused, one for its value and one for its key, and the earlier
    // "Ann" stays.
    store()->setStringForKey("UserName", std::string("Ann\0Lee", 7));
    store()->setStringForKey(std::string("User\0Name", 9), "Bo");
    EXPECT_EQ(capture.countContaining("zero byte"), 2u);
    EXPECT_EQ(store()->getStringForKey("UserName"), "Ann");
    EXPECT_EQ(store()->entries().size(), 1u);
}

TEST(UserDefaultsTest, DuplicateKeyInTheFileIsLoggedAndTheLastKept)
{
    TempDataDir dir;
    // A repeated key does not make the file corrupt: "a" ends as 3, "b" is still read, and one
    // line reports the repetition.
    dir.write("UserDefault.xml",
              "<userDefaults><entry key=\"a\">1</entry><entry key=\"b\">2</entry>"
              "<entry key=\"a\">3</entry></userDefaults>");
    engine::LogCapture capture;
    EXPECT_EQ(store()->getStringForKey("a"), "3");
    EXPECT_EQ(store()->getStringForKey("b"), "2");
    EXPECT_EQ(capture.countContaining("\"a\" appears more than once"), 1u);
}

TEST(UserDefaultsTest, UnsavedValuesAreWrittenBeforeTheDataDirectoryChanges)
{
    TempDataDir first;
    const std::string second = first.path() + "second/";
    std::filesystem::create_directories(second);
    store()->setStringForKey("where", "first");
    // There was no flush before this, so the old directory must receive the unsaved value as part
    // of the switch.
    engine::FileUtils::getInstance()->setWritablePath(second);
    EXPECT_EQ(store()->getStringForKey("where"), "");
    // Reads the file directly, since the store now belongs to the second directory.
    EXPECT_NE(first.read("UserDefault.xml").find(">first<"), std::string::npos);
    // Saving the second store must not disturb the first, whose value is read again after
    // switching back.
    EXPECT_TRUE(store()->flush());
    engine::FileUtils::getInstance()->setWritablePath(first.path());
    EXPECT_EQ(store()->getStringForKey("where"), "first");
}

}  // namespace
