/*
 * Turns the emblem texts of a stage's bundle entry into rules and writes their limits as goal
 * texts; whatever is missing on the way yields rules that stay invalid.
 */
#include "data/EmblemRule.h"

#include <vector>

#include "base/Dictionary.h"
#include "base/String.h"
#include "data/GlobalSetting.h"
#include "data/Utils.h"

namespace {

// Escaped UTF-8 bytes, so the signs do not depend on the source file's encoding.
constexpr const char* atLeast = "\xE2\x89\xA5 ";
constexpr const char* atMost = "\xE2\x89\xA4 ";

}  // namespace

EmblemRule EmblemRule::parse(const std::string& text)
{
    EmblemRule rule;
    const std::vector<std::string> fields = Utils::splitString(text, ',');
    // "85,70,12,300" fills all four numbers; "85,70,12," splits into three pieces and stays
    // invalid with every limit 0.
    if (fields.size() < 4) return rule;
    rule.minPercent = engine::String::toInt(fields[0]);
    rule.minSatisfaction = engine::String::toInt(fields[1]);
    rule.maxDelay = engine::String::toInt(fields[2]);
    rule.coins = engine::String::toInt(fields[3]);
    rule.isValid = true;
    return rule;
}

std::array<EmblemRule, 3> EmblemRule::forStage(int stationId)
{
    std::array<EmblemRule, 3> rules;
    engine::Dictionary* settings = GlobalSetting::globalSetting();
    engine::Dictionary* stations = settings ? settings->objectForKey<engine::Dictionary>("station") : nullptr;
    // The entry's key in the section has to be the stage's id as decimal text; its own "stationID"
    // is not looked at.
    engine::Dictionary* entry =
        stations ? stations->objectForKey<engine::Dictionary>(std::to_string(stationId)) : nullptr;
    if (!entry) return rules;
    for (int i = 0; i < 3; ++i)
        rules[i] = parse(entry->valueForKey("emblem" + std::to_string(i + 1))->getText());
    return rules;
}

std::string EmblemRule::percentGoal() const
{
    return atLeast + std::to_string(minPercent) + "%";
}

std::string EmblemRule::satisfactionGoal() const
{
    return atLeast + std::to_string(minSatisfaction);
}

std::string EmblemRule::delayGoal() const
{
    return atMost + std::to_string(maxDelay) + " s";
}
