// EmblemRule: what one emblem of a stage asks, from the "emblem1" to
// "emblem3" texts of its bundle entry ("minimum percent carried, minimum
// satisfaction, maximum delay in seconds, coins"). The model scores a game
// with the rules; the stage board and the result show them as goals. A value.
#pragma once

#include <array>
#include <string>

struct EmblemRule {
    int minPercent = 0;
    int minSatisfaction = 0;
    int maxDelay = 0;
    int coins = 0;
    // A rule without its four numbers is never met.
    bool isValid = false;

    static EmblemRule parse(const std::string& text);
    // The rules of the stage for one, two and three emblems (index 0 to 2),
    // from the settings bundle; invalid ones where the entry lacks them.
    static std::array<EmblemRule, 3> forStage(int stationId);

    bool isPercentMet(int percent) const { return isValid && percent >= minPercent; }
    bool isSatisfactionMet(float satisfaction) const { return isValid && satisfaction >= minSatisfaction; }
    bool isDelayMet(float delay) const { return isValid && delay <= static_cast<float>(maxDelay); }
    bool isMetBy(int percent, float satisfaction, float delay) const
    {
        return isPercentMet(percent) && isSatisfactionMet(satisfaction) && isDelayMet(delay);
    }

    // The goals as a player reads them: "≥ 85%", "≥ 70", "≤ 12 s".
    std::string percentGoal() const;
    std::string satisfactionGoal() const;
    std::string delayGoal() const;
};
