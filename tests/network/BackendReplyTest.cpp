#include <gtest/gtest.h>

#include "network/BackendReply.h"

TEST(BackendReplyTest, UsesOnlyLiveOkReplies)
{
    struct Case {
        bool isScreenShown;
        int status;
        const char* body;
        bool isUsable;
    };
    // The last two rows differ by one trailing space, yet only the first of them is refused: that
    // body is matched as exact text, not as parsed JSON.
    const Case cases[] = {
        {true, 200, R"({"userID":"5"})", true},  {false, 200, R"({"userID":"5"})", false},
        {true, 404, R"({"userID":"5"})", false}, {true, 200, "", false},
        {true, 200, R"({"code":"0"})", false},   {true, 200, R"({"code":"0"} )", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BackendReply::isUsable(c.isScreenShown, c.status, c.body), c.isUsable)
            << c.isScreenShown << " " << c.status << " " << c.body;
    }
}

TEST(BackendReplyTest, TakesOnlyPlainIdentifiers)
{
    struct Case {
        const char* text;
        bool isPlain;
    };
    // Dots are allowed within a name, so "..x" passes, while "." and "..", which are steps in a
    // path, do not. A refused text comes back from plainIdentifier as an empty string.
    const Case cases[] = {{"100004", true}, {"a-b_c.d", true}, {"..x", true},     {"", false},
                          {".", false},     {"..", false},     {"../x", false},   {"a/b", false},
                          {"a b", false},   {"a&b=c", false},  {"%2e%2e", false}, {"\xC3\xA9", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(BackendReply::isPlainIdentifier(c.text), c.isPlain) << c.text;
        EXPECT_EQ(BackendReply::plainIdentifier(c.text), c.isPlain ? c.text : "") << c.text;
    }
}

TEST(BackendReplyTest, ReadsTheUserIdOnlyWhenABackendCouldHaveGivenIt)
{
    const struct {
        const char* body;
        const char* id;
    } cases[] = {
        {R"({"userID":"17","alleRank":[]})", "17"},
        {R"({"userID":17})", "17"},
        {R"({"userID":9223372036854775807})", "9223372036854775807"},
        {R"({"userID":"9223372036854775807"})", "9223372036854775807"},
        {R"({"userID":18446744073709551615})", ""},
        {R"({"userID":"9223372036854775808"})", ""},
        {R"({"userID":9223372036854775808})", ""},
        {R"({"userID":-5})", ""},
        {R"({"userID":"-5"})", ""},
        {R"({"userID":0})", ""},
        {R"({"userID":"0"})", ""},
        {R"({"userID":"017"})", ""},
        {R"({"userID":17.5})", ""},
        {R"({"userID":"abc"})", ""},
        {R"({"userID":"../17"})", ""},
        {R"({"userID":true})", ""},
        {R"({"alleRank":[]})", ""},
        {"not json", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(BackendReply::userIdOf(c.body), c.id) << c.body;
    // What follows a zero byte is part of the body too: such a body is no JSON text.
    EXPECT_EQ(BackendReply::userIdOf(std::string(R"({"userID":"5"})") + '\0' + "tail"), "");
    EXPECT_TRUE(BackendReply::isSettingReply(R"({"setting":{}})"));
    EXPECT_FALSE(BackendReply::isSettingReply(""));
    EXPECT_FALSE(BackendReply::isSettingReply("<html>"));
}
