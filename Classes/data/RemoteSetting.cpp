/*
 * Fetches nothing itself: it decides when a settings request is due, judges the reply text, stores
 * it and later merges it into the bundle. dueRequestUrl gives out the address once a day,
 * keepReply takes the text that came back, and applySaved reads the stored text and swaps in its
 * sections. Both of the latter go through convert and then safeSetting and safeQuiz, so a stored
 * reply is checked again each time it is applied. The link between them is the saved file plus the
 * hasSetting flag in the save store.
 */
#include "data/RemoteSetting.h"

#include <cctype>
#include <cstdlib>
#include <set>

#include "base/Dictionary.h"
#include "base/JsonConversion.h"
#include "base/Log.h"
#include "base/String.h"
#include "data/FileOperation.h"
#include "data/SaveKey.h"
#include "data/SaveStore.h"
#include "data/Utils.h"

namespace {

constexpr const char* settingFile = "setting.txt";
constexpr const char* rankKey = "STAFF_RANK_EMBLEM";
// Root, section, quiz entry, value: anything deeper is not a settings reply,
// and the conversion would recurse into it.
constexpr int maxDepth = 4;

// Counts open brackets in the raw text, before the recursive conversion sees it. Brackets inside
// strings do not count, and a backslash hides the quote after it, so "a\"{" is one string. With a
// limit of 4, [[[[ passes and a fifth bracket returns true at once. It does not check that
// brackets match.
bool isDeeperThan(const std::string& text, int limit)
{
    int depth = 0;
    bool isInString = false;
    bool isEscaped = false;
    for (char c : text) {
        if (isInString) {
            if (isEscaped) {
                isEscaped = false;
            } else if (c == '\\') {
                isEscaped = true;
            } else if (c == '"') {
                isInString = false;
            }
        } else if (c == '"') {
            isInString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

// A nested dictionary, an array or a null value fails the cast and makes the answer false; an
// empty dictionary passes.
bool isTextsOnly(const engine::Dictionary* dictionary)
{
    for (const auto& [key, value] : *dictionary) {
        if (!dynamic_cast<engine::String*>(value)) return false;
    }
    return true;
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Nine digits at most, so that the number fits a 32-bit int: 999999999 does, while ten digits
// might not. The cast is needed because isdigit is undefined for negative char values.
bool isDigits(const std::string& text)
{
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// "name_threshold" split into its two parts; false for any other shape.
bool splitRank(const std::string& piece, std::string& name, std::string& threshold)
{
    const std::vector<std::string> parts = Utils::splitString(piece, '_');
    if (parts.size() != 2 || parts[0].empty() || !isDigits(parts[1])) return false;
    name = parts[0];
    threshold = parts[1];
    return true;
}

// Rebuilds the remote list from its well-formed pieces, keeping their order and thresholds. With
// the bundle "a_1,b_5", the remote "c_3,b_9,x" becomes "a_3,b_9": c is unknown and takes the first
// bundle name, and x has no threshold and is dropped.
std::string safeRanks(const std::string& remote, const std::string& bundle)
{
    std::vector<std::string> knownNames;
    for (const std::string& piece : Utils::splitString(bundle, ',')) {
        std::string name, threshold;
        if (splitRank(piece, name, threshold)) knownNames.push_back(name);
    }
    // The set serves the lookup; the vector stays because its front is the bundle's first rank, an
    // order the sorted set would lose.
    const std::set<std::string> known(knownNames.begin(), knownNames.end());
    std::string result;
    for (const std::string& piece : Utils::splitString(remote, ',')) {
        std::string name, threshold;
        if (!splitRank(piece, name, threshold)) {
            engine::log("remote setting: staff rank \"%s\" skipped", piece.c_str());
            continue;
        }
        if (!known.count(name)) {
            // With no bundle names there is nothing to substitute, so the piece is left out.
            if (knownNames.empty()) continue;
            engine::log("remote setting: staff rank \"%s\" shown as \"%s\"", name.c_str(), knownNames.front().c_str());
            name = knownNames.front();
        }
        if (!result.empty()) result += ",";
        result += name + "_" + threshold;
    }
    return result;
}

}  // namespace

// The division drops the time of day: 172799 gives "1" and 172800 gives "2".
std::string RemoteSetting::dayText(std::time_t now) { return std::to_string(static_cast<long>(now / 86400)); }

std::string RemoteSetting::dueRequestUrl(std::time_t now, const std::string& settingUrl)
{
    const std::string day = dayText(now);
    // Compared as text for equality, so any other day counts as due, also an earlier one after the
    // clock was set back.
    if (day == SaveStore::getSaveData(SaveKey::lastCheckVersion)) {
        engine::log("no check day %s", day.c_str());
        return {};
    }
    SaveStore::setSaveData(SaveKey::lastCheckVersion, day);
    SaveStore::flushSaveData();
    return settingUrl;
}

engine::Dictionary* RemoteSetting::convert(const std::string& text)
{
    // The emptiness test must come first, as text[0] is read later in the condition. The "{" has
    // to be the very first character, so a reply with leading spaces is refused.
    if (text.empty() || text.size() > maxReplyBytes || text[0] != '{' || isDeeperThan(text, maxDepth)) {
        return nullptr;
    }
    engine::Dictionary* reply = engine::JsonConversion::getJsonDataFromString(text);
    return reply && reply->count() > 0 ? reply : nullptr;
}

bool RemoteSetting::keepReply(const std::string& text)
{
    engine::Dictionary* reply = convert(text);
    // The sections are built only to see whether one is usable and are then dropped; the quiz is
    // tried only if the setting fails. No bundle is at hand here, so null is passed, which affects
    // the rank names but not whether the section is accepted.
    const bool hasSection = reply && (safeSetting(reply->objectForKey<engine::Dictionary>("setting"), nullptr) ||
                                      safeQuiz(reply->objectForKey<engine::Dictionary>("quiz")));
    if (!hasSection) {
        engine::log("no setting");
        return false;
    }
    // The flag is set only after the file has been written, so a failed write never raises it for
    // a file that is not there.
    if (!FileOperation::saveFile(settingFile, text.data(), text.size())) return false;
    SaveStore::setSaveData(SaveKey::hasSetting, "1");
    SaveStore::flushSaveData();
    return true;
}

engine::Dictionary* RemoteSetting::safeSetting(const engine::Dictionary* remote, const engine::Dictionary* bundleSetting)
{
    if (!remote || !isTextsOnly(remote)) return nullptr;
    engine::Dictionary* safe = remote->deepCopy();
    for (const std::string& key : safe->allKeys()) {
        const std::string& text = safe->valueForKey(key)->getText();
        // strtol reads a text that is not a number as 0, so such a text stays as it is; "-5" is
        // replaced by "0".
        if (endsWith(key, "_COST") && std::strtol(text.c_str(), nullptr, 10) < 0) {
            engine::log("remote setting: %s %s read as 0", key.c_str(), text.c_str());
            safe->setObject(engine::String::create("0"), key);
        }
    }
    if (safe->objectForKey(rankKey)) {
        const std::string bundleRanks = bundleSetting ? bundleSetting->valueForKey(rankKey)->getText() : "";
        safe->setObject(engine::String::create(safeRanks(safe->valueForKey(rankKey)->getText(), bundleRanks)),
                        rankKey);
    }
    return safe;
}

// One entry of the wrong shape rejects the whole section, so questions are never taken in part.
// The result is a copy, and an empty section passes.
engine::Dictionary* RemoteSetting::safeQuiz(const engine::Dictionary* remote)
{
    if (!remote) return nullptr;
    for (const auto& [key, entry] : *remote) {
        auto* question = dynamic_cast<engine::Dictionary*>(entry);
        if (!question || !isTextsOnly(question)) return nullptr;
    }
    return remote->deepCopy();
}

// The two sections are judged separately, so a bad quiz does not keep a good setting out, and the
// result is 0, 1 or 2.
int RemoteSetting::applySaved(engine::Dictionary* bundle)
{
    if (!bundle || SaveStore::getSaveData(SaveKey::hasSetting) != "1") return 0;
    engine::Dictionary* reply = convert(FileOperation::readFile(settingFile));
    if (!reply) {
        engine::log("remote setting: %s%s is not a settings object; the bundle stays", FileOperation::getFilePath().c_str(),
                    settingFile);
        return 0;
    }
    int replaced = 0;
    // The bundle's own setting is needed here for its rank names, so this has to run before that
    // section is removed below.
    engine::Dictionary* setting =
        safeSetting(reply->objectForKey<engine::Dictionary>("setting"), bundle->objectForKey<engine::Dictionary>("setting"));
    if (setting) {
        // The section is replaced as a whole, not merged: a key that only the bundle had is gone
        // afterwards.
        bundle->removeObjectForKey("setting");
        bundle->setObject(setting, "setting");
        ++replaced;
    } else if (reply->objectForKey("setting")) {
        engine::log("remote setting: its \"setting\" is not a dictionary of texts; the bundle's stays");
    }
    engine::Dictionary* quiz = safeQuiz(reply->objectForKey<engine::Dictionary>("quiz"));
    if (quiz) {
        bundle->removeObjectForKey("quiz");
        bundle->setObject(quiz, "quiz");
        ++replaced;
    } else if (reply->objectForKey("quiz")) {
        engine::log("remote setting: its \"quiz\" is not a dictionary of questions; the bundle's stays");
    }
    return replaced;
}
