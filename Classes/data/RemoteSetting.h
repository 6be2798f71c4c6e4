// RemoteSetting: the daily remote settings of the main menu: when the backend is
// asked, which reply is kept ("setting.txt" with "hasSetting.txt"), and how a
// kept reply replaces the settings bundle's "setting" and "quiz" sections.
// A reply is outside input that lasts across runs, so a section replaces the
// bundle's only when it has the bundle's shape, and the values that spend or
// show something are made safe on the way in. Static functions; main thread.
#pragma once

#include <ctime>
#include <string>

namespace engine {
class Dictionary;
}

class RemoteSetting {
public:
    // The longest reply kept; the bundle's own sections are a few tens of KiB.
    static constexpr std::size_t maxReplyBytes = 1 << 20;

    // Whole days since 1970 (UTC) at `now`, as "%ld".
    static std::string dayText(std::time_t now);

    // `settingUrl` (the caller's settings request, made before the day is
    // stored) when the day's check is due: stores the day under
    // "lastCheckVersion" and flushes first (a failed request waits for the
    // next day). Empty, with "no check day %s" logged, once checked today.
    static std::string dueRequestUrl(std::time_t now, const std::string& settingUrl);

    // Saves a reply as "setting.txt" with "hasSetting.txt" = "1" and flushes,
    // when it is a JSON object holding a section of the right shape; anything
    // else logs "no setting" and keeps what was saved before.
    static bool keepReply(const std::string& text);

    // Replaces the bundle's sections with those of the saved reply, when
    // "hasSetting.txt" is "1"; returns how many sections were replaced.
    static int applySaved(engine::Dictionary* bundle);

    // The reply's section as it may enter the bundle, or null when it has not
    // the shape the readers rely on. "setting": texts only; a cost below 0
    // reads as "0"; "STAFF_RANK_EMBLEM" keeps its name_threshold pieces, a
    // name the bundle has no rank picture for taking the bundle's first rank.
    // "quiz": entries of texts only.
    static engine::Dictionary* safeSetting(const engine::Dictionary* remote, const engine::Dictionary* bundleSetting);
    static engine::Dictionary* safeQuiz(const engine::Dictionary* remote);

private:
    // The reply converted, or null when it is too long, too deep or not an object.
    static engine::Dictionary* convert(const std::string& text);
};
