/*
 * Judges the text of a backend reply and extracts the user id from it; an id that fails the check
 * becomes empty, and saveUserId then stores nothing.
 */
#include "network/BackendReply.h"

#include <nlohmann/json.hpp>

#include "base/PlainName.h"
#include "data/DataManager.h"
#include "data/SaveKey.h"

bool BackendReply::isUsable(bool isScreenShown, int statusCode, const std::string& body)
{
    // The refusal is compared as exact text, so the same JSON with an added space would count as
    // usable.
    return isScreenShown && statusCode == 200 && !body.empty() && body != R"({"code":"0"})";
}

std::string BackendReply::userIdOf(const std::string& body)
{
    // The false turns exceptions off: malformed text gives a discarded value, which the object
    // test below rejects.
    const auto reply = nlohmann::json::parse(body, nullptr, false);
    if (!reply.is_object()) return "";
    const auto found = reply.find("userID");
    if (found == reply.end()) return "";
    if (found->is_string()) return plainIdentifier(found->get<std::string>());
    if (found->is_number_integer()) return std::to_string(found->get<long long>());
    return "";
}

bool BackendReply::saveUserId(const std::string& body)
{
    const std::string userId = userIdOf(body);
    if (userId.empty()) return false;
    DataManager::getInstance()->setSaveData(SaveKey::userId, userId);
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
