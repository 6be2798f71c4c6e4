/*
 * Covers reading the localized text files, first one line at a time through parseLocalizedLine,
 * then whole files through LocalizedString. The file tests point the search path at a temporary
 * directory, choose Localized_en or Localized_zh with setting_lang, and look keys up. Entries are
 * cached between lookups, so a test that rewrites a file already read clears the cache first.
 */
#include <gtest/gtest.h>

#include "base/FileUtils.h"
#include "base/LogCapture.h"
#include "base/TempDataDir.h"
#include "base/UserDefaults.h"
#include "data/LocalizedString.h"

namespace {

struct LineCase {
    const char* line;
    bool isEntry;
    const char* key;
    const char* text;
};

// A space before the semicolon leaves the closing quote and that space in the text, and an equals
// sign inside the text stays there. A comment mark refuses the line even inside quotes, as the URL
// row shows. An empty key still counts as an entry.
const LineCase kLineCases[] = {
    {R"("QUIT_GAME" = "Quit?";)", true, "QUIT_GAME", "Quit?"},
    {R"("QUIT_GAME"="Quit?";)", true, "QUIT_GAME", "Quit?"},
    {"\t\"YES\"  =  \"Yes\" ;", true, "YES", "Yes\" "},
    {R"("MULTI" = "one\ntwo\nthree";)", true, "MULTI", "one\ntwo\nthree"},
    {R"("URL" = "see http://x";)", false, "", ""},
    {R"(/* "A" = "b"; */)", false, "", ""},
    {R"("A" = "b"; // note)", false, "", ""},
    {R"("NO_EQUALS" "x";)", false, "", ""},
    {"", false, "", ""},
    {R"(="x";)", true, "", "x"},
    {R"("EMPTY" = "";)", true, "EMPTY", ""},
    {R"("EQ" = "a = b";)", true, "EQ", "a = b"},
};

TEST(LocalizedStringTest, LinesFollowTheFileRules)
{
    for (const auto& c : kLineCases) {
        // Starting from "unset" shows that an empty key or text was really written.
        std::string key = "unset", text = "unset";
        EXPECT_EQ(parseLocalizedLine(c.line, key, text), c.isEntry) << c.line;
        if (!c.isEntry) continue;
        EXPECT_EQ(key, c.key) << c.line;
        EXPECT_EQ(text, c.text) << c.line;
    }
}

class LocalizedStringFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The search paths belong to a shared object, so the old ones are kept for TearDown to
        // restore.
        _saved = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({_dir.path()});
        clearLocalizedStrings();
    }
    void TearDown() override
    {
        engine::FileUtils::getInstance()->setSearchPaths(_saved);
        clearLocalizedStrings();
    }
    TempDataDir _dir;
    std::vector<std::string> _saved;
};

TEST_F(LocalizedStringFileTest, FollowsTheLanguageSettingAndFallsBackToTheKey)
{
    // The first of two equal keys wins, the carriage return stays out of the text, and the line
    // without an equals sign is passed over, so looking it up gives the key back.
    _dir.write("Localized_en", "// English\n\"QUIT_GAME\" = \"Quit?\";\r\n\"QUIT_GAME\" = \"Second\";\nbroken line\n");
    _dir.write("Localized_zh", "\"QUIT_GAME\" = \"\xe9\x9b\xa2\xe9\x96\x8b\";\n");
    auto* store = engine::UserDefaults::getInstance();

    store->setStringForKey("setting_lang", "1");
    EXPECT_EQ(LocalizedString("QUIT_GAME", ""), "\xe9\x9b\xa2\xe9\x96\x8b");
    store->setStringForKey("setting_lang", "0");
    EXPECT_EQ(LocalizedString("QUIT_GAME", ""), "Quit?");
    EXPECT_EQ(LocalizedString("NO_SUCH_KEY", "comment"), "NO_SUCH_KEY");
    EXPECT_EQ(LocalizedString("broken line", ""), "broken line");
    EXPECT_EQ(LocalizedString("QUIT_GAME"), "Quit?");
}

TEST_F(LocalizedStringFileTest, MissingFileGivesKeysAndIsReadAgainLater)
{
    engine::UserDefaults::getInstance()->setStringForKey("setting_lang", "0");
    // Nothing is cleared between the two lookups: a file that was not found must not be remembered
    // as empty.
    EXPECT_EQ(LocalizedString("YES", ""), "YES");
    _dir.write("Localized_en", "\"YES\" = \"Yes\";\n");
    EXPECT_EQ(LocalizedString("YES", ""), "Yes");
}

// Files as editors on other systems save them, read through the real lookup.
TEST_F(LocalizedStringFileTest, ByteOrderMarksAndOldLineEndsKeepEveryEntry)
{
    const std::pair<const char*, std::string> cases[] = {
        {"byte order mark", "\xef\xbb\xbf\"YES\" = \"Yes\";\n\"CANCEL\" = \"Cancel\";\n"},
        {"carriage returns alone", "\"YES\" = \"Yes\";\r\"CANCEL\" = \"Cancel\";\r"},
        {"both, no last line end", "\xef\xbb\xbf\"YES\" = \"Yes\";\r\n\r\n\"CANCEL\" = \"Cancel\";"},
    };
    engine::UserDefaults::getInstance()->setStringForKey("setting_lang", "0");
    for (const auto& [name, content] : cases) {
        _dir.write("Localized_en", content);
        clearLocalizedStrings();
        EXPECT_EQ(LocalizedString("YES"), "Yes") << name;
        EXPECT_EQ(LocalizedString("CANCEL"), "Cancel") << name;
    }
}

TEST_F(LocalizedStringFileTest, Utf16FileIsRefusedWithOneLine)
{
    const std::string yes = "\"YES\" = \"Yes\";\n";
    // "Y" becomes 59 00 in little and 00 59 in big. bare has the little order without a mark, so
    // the refusal cannot depend on the mark.
    std::string little = "\xff\xfe", big = "\xfe\xff", bare;
    for (char c : yes) {
        little += std::string{c, '\0'};
        big += std::string{'\0', c};
        bare += std::string{c, '\0'};
    }
    engine::UserDefaults::getInstance()->setStringForKey("setting_lang", "0");
    for (const std::string& content : {little, big, bare}) {
        _dir.write("Localized_en", content);
        clearLocalizedStrings();
        engine::LogCapture capture;
        EXPECT_EQ(LocalizedString("YES"), "YES");
        // The second lookup must give the key again without logging a second line.
        EXPECT_EQ(LocalizedString("YES"), "YES");
        EXPECT_EQ(capture.countContaining("UTF-16"), 1u);
    }
}

}  // namespace
