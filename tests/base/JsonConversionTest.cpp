/*
 * Checks how JSON text becomes the engine's dictionaries, arrays and strings, and what comes back
 * when it cannot. Every value is read back as text, whatever its JSON type. Text that is refused
 * gives an empty dictionary and one log line, so callers get an object even then. Nesting is
 * limited, and the last test pins down exactly where.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/JsonConversion.h"
#include "base/LogCapture.h"
#include "base/String.h"

namespace {

using engine::Array;
using engine::Dictionary;
using engine::JsonConversion;

TEST(JsonConversionTest, JsonBecomesDictionariesArraysAndStrings)
{
    Dictionary* d = JsonConversion::getJsonDataFromString(
        R"({"a": "1", "b": {"c": 2}, "d": [{"e": "x"}], "f": 2.5, "g": true, "h": null})");
    EXPECT_EQ(d->allKeys(), (std::vector<std::string>{"a", "b", "d", "f", "g", "h"}));
    EXPECT_EQ(d->valueForKey("a")->getText(), "1");
    EXPECT_EQ(d->objectForKey<Dictionary>("b")->valueForKey("c")->getText(), "2");
    Array* list = d->objectForKey<Array>("d");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1u);
    EXPECT_EQ(list->objectAtIndex<Dictionary>(0)->valueForKey("e")->getText(), "x");
    EXPECT_EQ(d->valueForKey("f")->getText(), "2.5");
    EXPECT_EQ(d->valueForKey("g")->getText(), "true");
    // null becomes an empty string, while its key stays in the dictionary, as the list of keys
    // above shows.
    EXPECT_EQ(d->valueForKey("h")->getText(), "");
}

TEST(JsonConversionTest, TextThatIsNotJsonGivesAnEmptyDictionary)
{
    for (const char* text : {"", "not json", "{\"a\": 1", "<html>"}) {
        // Standard output is captured as well, to show that the message goes to the log alone and
        // is not printed directly.
        testing::internal::CaptureStdout();
        engine::LogCapture capture;
        Dictionary* d = JsonConversion::getJsonDataFromString(text);
        // Through the engine's log, so that the run report counts it.
        EXPECT_EQ(capture.countContaining("Invalid JSON Node1"), 1u) << text;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << text;
        EXPECT_EQ(d->count(), 0u) << text;
    }
    EXPECT_EQ(JsonConversion::getJsonDataWithString(nullptr)->count(), 0u);
    // An array at the top becomes a dictionary keyed by position: "1" is the second element, 2. A
    // lone number has no entries to give, so the next line expects none.
    EXPECT_EQ(JsonConversion::getJsonDataWithString("[1, 2]")->valueForKey("1")->getText(), "2");
    EXPECT_EQ(JsonConversion::getJsonDataWithString("5")->count(), 0u);
}

// nested(2, "[", "]", "1") gives "[[1]]". An empty close leaves the text unfinished.
std::string nested(int depth, const std::string& open, const std::string& close, const std::string& leaf)
{
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += leaf;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(JsonConversionTest, JsonNestedPastTheLimitIsRefusedNotOverflowed)
{
    struct Case {
        const char* name;
        std::string text;
        bool isRefused;
    };
    // The outermost level is not counted: an object around 256 arrays passes, as do 257 objects,
    // while an object around 257 arrays is refused. The 25,000 levels stand for input that could
    // exhaust the stack if it were followed all the way down.
    const Case cases[] = {
        {"arrays at the limit", "{\"a\":" + nested(256, "[", "]", "1") + "}", false},
        {"objects at the limit", nested(257, "{\"a\":", "}", "1"), false},
        {"arrays one past", "{\"a\":" + nested(257, "[", "]", "1") + "}", true},
        {"25,000 arrays", nested(25000, "[", "]", ""), true},
        {"25,000 objects", nested(25000, "{\"a\":", "}", "1"), true},
        {"deep and unfinished", nested(25000, "[", "", ""), true},
    };
    for (const Case& c : cases) {
        engine::LogCapture capture;
        Dictionary* d = JsonConversion::getJsonDataFromString(c.text);
        EXPECT_EQ(d->count() == 0, c.isRefused) << c.name;
        // The unfinished text must also be refused for its depth, not for its missing brackets.
        EXPECT_EQ(capture.countContaining("deeper than 256"), c.isRefused ? 1u : 0u) << c.name;
    }
}

}  // namespace
