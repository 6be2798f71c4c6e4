/*
 * Checks texts that come from outside before the game acts on them. userIdOf parses a reply and
 * lets an id through only in the range isUserId allows; saveUserId stores that result, or leaves
 * the save untouched when there is none. An empty string is the shared answer for "no usable id",
 * so callers test for empty.
 */
#include "network/BackendReply.h"

#include <algorithm>
#include <cstdint>

#include "base/JsonReader.h"
#include "base/PlainName.h"
#include "data/SaveKey.h"
#include "data/SaveStore.h"

bool BackendReply::isUsable(bool isScreenShown, int statusCode, const std::string& body)
{
    return isScreenShown && statusCode == 200 && !body.empty() && body != R"({"code":"0"})";
}

std::string BackendReply::userIdOf(const std::string& body)
{
    const auto reply = engine::JsonReader::parse(body, "a backend reply");
    if (!reply.is_object()) return "";
    const auto found = reply.find("userID");
    if (found == reply.end()) return "";
    if (found->is_string()) return isUserId(found->get<std::string>()) ? found->get<std::string>() : "";
    if (found->is_number_unsigned()) {
        // Read as unsigned first: a number above 2^63 - 1 would not fit a signed read and could
        // pass for another value.
        const auto id = found->get<std::uint64_t>();
        return id > 0 && id <= static_cast<std::uint64_t>(INT64_MAX) ? std::to_string(id) : "";
    }
    if (found->is_number_integer() && found->get<std::int64_t>() > 0)
        return std::to_string(found->get<std::int64_t>());
    return "";
}

bool BackendReply::isUserId(const std::string& text)
{
    const std::string largest = std::to_string(INT64_MAX);
    if (text.empty() || text[0] == '0' || text.size() > largest.size()) return false;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    // Digit texts of equal length sort as their numbers do, so 9223372036854775808 is refused here
    // without a conversion that could overflow.
    return text.size() < largest.size() || text <= largest;
}

bool BackendReply::saveUserId(const std::string& body)
{
    const std::string userId = userIdOf(body);
    if (userId.empty()) return false;
    SaveStore::setSaveData(SaveKey::userId, userId);
    return true;
}

bool BackendReply::isSettingReply(const std::string& body)
{
    return !body.empty() && body[0] == '{';
}

bool BackendReply::isPlainIdentifier(const std::string& text)
{
    return engine::isPlainName(text);
}

std::string BackendReply::plainIdentifier(const std::string& text)
{
    return isPlainIdentifier(text) ? text : "";
}
