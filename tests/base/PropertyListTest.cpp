/*
 * Checks that PropertyList turns plist XML into dictionaries, arrays and strings, and writes them
 * back without loss. Two tables drive most of the parsing checks: one pairs a leaf element with
 * the text it must yield, the other pairs a broken document with words expected in its log line. A
 * refused document gives null and a log line instead of a partly built tree. The objects made
 * belong to the AutoreleasePool opened at the start of each test.
 */
#include <gtest/gtest.h>

#include "base/Array.h"
#include "base/AutoreleasePool.h"
#include "base/Dictionary.h"
#include "base/LogCapture.h"
#include "base/PropertyList.h"
#include "base/String.h"
#include "TempDataDir.h"

namespace {

using engine::Array;
using engine::Dictionary;
using engine::PropertyList;

// Wraps a body in the XML header and the plist root, so that callers write only the value under
// test.
std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

// One leaf element as it stands in the file, and the exact text its String must hold after
// parsing.
struct ValueCase {
    const char* element;
    const char* text;
};

// Every leaf is kept as the text the file holds.
const ValueCase kValueCases[] = {
    {"<string>Platform 9</string>", "Platform 9"},
    {"<string>  spaced  </string>", "  spaced  "},
    {"<string> </string>", " "},
    {"<string></string>", ""},
    {"<string/>", ""},
    {"<string>a &amp; b &lt;c&gt;</string>", "a & b <c>"},
    {"<string><![CDATA[<raw>]]></string>", "<raw>"},
    {"<string>\xe5\x8f\xb0\xe5\x8c\x97</string>", "\xe5\x8f\xb0\xe5\x8c\x97"},
    {"<integer>42</integer>", "42"},
    {"<integer> -7 </integer>", "-7"},
    {"<real>2.5</real>", "2.5"},
    {"<true/>", "true"},
    {"<false/>", "false"},
    {"<date>2024-01-02T03:04:05Z</date>", "2024-01-02T03:04:05Z"},
};

TEST(PropertyListTest, KeepsEveryLeafAsItsText)
{
    engine::AutoreleasePool pool;
    for (const auto& c : kValueCases) {
        // The leaf is stored under the key "v" because createDictionaryFromData needs a dictionary
        // at the top.
        const std::string data = plist(std::string("<dict><key>v</key>") + c.element + "</dict>");
        Dictionary* root = PropertyList::createDictionaryFromData(data, "case");
        ASSERT_NE(root, nullptr) << c.element;
        // The lookup is for a String whatever the element was, so a number or boolean kept as
        // another type would come back as null.
        auto* value = root->objectForKey<engine::String>("v");
        ASSERT_NE(value, nullptr) << c.element;
        EXPECT_EQ(value->getText(), c.text) << c.element;
    }
}

TEST(PropertyListTest, NestsDictionariesAndArraysInFileOrder)
{
    engine::AutoreleasePool pool;
    // The comment and the white space between elements must not be taken for values or stray text.
    const std::string data = plist(R"(
        <dict>
            <!-- stages in the author's order -->
            <key>station</key>
            <dict>
                <key>9</key><dict><key>stationID</key><string>9</string></dict>
                <key>10</key><dict><key>stationID</key><string>10</string></dict>
                <key>1</key><dict><key>stationID</key><integer>1</integer></dict>
            </dict>
            <key>list</key>
            <array><string>a</string><array/><dict/><true/></array>
        </dict>)");
    Dictionary* root = PropertyList::createDictionaryFromData(data, "nested");
    ASSERT_NE(root, nullptr);
    auto* station = root->objectForKey<Dictionary>("station");
    ASSERT_NE(station, nullptr);
    // 9, 10, 1 is sorted neither as numbers nor as text, so only a dictionary that keeps file
    // order passes.
    EXPECT_EQ(station->allKeys(), (std::vector<std::string>{"9", "10", "1"}));
    EXPECT_EQ(station->objectForKey<Dictionary>("10")->valueForKey("stationID")->intValue(), 10);
    auto* list = root->objectForKey<Array>("list");
    // The empty array and the empty dictionary count as elements too, at indexes 1 and 2.
    ASSERT_EQ(list->count(), 4u);
    EXPECT_NE(list->objectAtIndex<Array>(1), nullptr);
    EXPECT_NE(list->objectAtIndex<Dictionary>(2), nullptr);
}

// A document that must be refused, and a fragment of the message that explains why.
struct MalformedCase {
    const char* data;
    const char* problem;
};

// The rows break one rule each: well-formed XML, a plist root with exactly one value, a key before
// each dictionary value, known element names, no loose text in containers and no elements inside a
// string.
const MalformedCase kMalformedCases[] = {
    {"", "not valid XML"},
    {"<plist><dict><key>a</key><string>x</string>", "not valid XML"},
    {"<dict/>", "not <plist>"},
    {"<plist></plist>", "holds 0 values"},
    {"<plist><dict/><dict/></plist>", "holds 2 values"},
    {"<plist><dict><key>a</key></dict></plist>", "<key> without a value"},
    {"<plist><dict><string>a</string><string>b</string></dict></plist>", "without <key>"},
    {"<plist><dict><key>a</key><number>1</number></dict></plist>", "unknown element <number>"},
    {"<plist><array>loose</array></plist>", "stray text"},
    {"<plist><dict><key>a</key><string><b/></string></dict></plist>", "element inside <string>"},
};

TEST(PropertyListTest, MalformedListGivesNullAndOneLineNamingTheSource)
{
    engine::AutoreleasePool pool;
    for (const auto& c : kMalformedCases) {
        // A new capture for each row keeps the count at one line per refused document.
        engine::LogCapture capture;
        EXPECT_EQ(PropertyList::createFromData(c.data, "bad.plist"), nullptr) << c.data;
        const auto lines = capture.getLines();
        ASSERT_EQ(lines.size(), 1u) << c.data;
        EXPECT_NE(lines[0].find("bad.plist"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];
    }
}

TEST(PropertyListTest, DeepNestingIsRefusedNotOverflowed)
{
    engine::AutoreleasePool pool;
    engine::LogCapture capture;
    std::string data = "<plist>";
    // The 5000 arrays are closed properly, so depth is the only reason to refuse them. The parser
    // must stop at a limit of its own rather than follow the nesting until the stack runs out.
    for (int i = 0; i < 5000; ++i) data += "<array>";
    for (int i = 0; i < 5000; ++i) data += "</array>";
    data += "</plist>";
    EXPECT_EQ(PropertyList::createFromData(data, "deep"), nullptr);
    EXPECT_EQ(capture.countContaining("nesting"), 1u);
}

TEST(PropertyListTest, WrittenListReadsBackTheSameTexts)
{
    engine::AutoreleasePool pool;
    TempDataDir dir;
    Dictionary* root = Dictionary::create();
    // Holds markup characters, quotes and a line break, which survive only if writing escapes what
    // reading turns back.
    root->setObject(engine::String::create("a < b & \"c\"\nline two"), "text");
    Array* list = Array::create();
    list->addObject(engine::String::create("2.5"));
    list->addObject(Dictionary::create());
    root->setObject(list, "list");
    ASSERT_TRUE(PropertyList::writeToFile(root, dir.path() + "out.plist"));

    Dictionary* back = PropertyList::createDictionaryFromFile(dir.path() + "out.plist");
    ASSERT_NE(back, nullptr);
    // Comparing the key lists checks their order as well as their names.
    EXPECT_EQ(back->allKeys(), root->allKeys());
    EXPECT_EQ(back->valueForKey("text")->getText(), "a < b & \"c\"\nline two");
    EXPECT_EQ(back->objectForKey<Array>("list")->objectAtIndex<engine::String>(0)->getText(), "2.5");
    EXPECT_EQ(PropertyList::createDictionaryFromFile(dir.path() + "missing.plist"), nullptr);
}

}  // namespace
