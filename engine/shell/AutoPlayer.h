// AutoPlayer: a player the program may bring along (`dwell --autoplay`). Each
// frame the shell asks it what to do and applies its answer exactly as a
// scripted line's actions (touches, keys), so it plays through the same input
// a person gives. The shell owns the player for the run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "shell/EventScript.h"

namespace engine {

class AutoPlayer {
public:
    // What the player presses with: fingers on the screen, the keyboard
    // alone, or a game controller alone.
    enum class Hands { touch, keys, gamepad };

    virtual ~AutoPlayer() = default;
    // The actions for `frame` (from 1), before that frame is stepped.
    virtual std::vector<EventScript::Action> play(long frame) = 0;
};

// `skill` 0 to 1 (1 plays its best); `seed` is the run's --seed, or 0;
// `tours` asks for a player that also goes round every screen (--autoplay-tour);
// `hands` what it presses with (--autoplay-input).
using AutoPlayerFactory = std::function<std::unique_ptr<AutoPlayer>(double skill, std::uint32_t seed,
                                                                    bool tours, AutoPlayer::Hands hands)>;

}  // namespace engine
