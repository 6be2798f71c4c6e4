// Progress: the rules of the saved progress that follow from play: what a
// game's outcome changes (clear, best emblems, best delay, unlocking, money)
// and the reset of the bylaw notices. Stateless; it writes the catalogue's
// records (borrowed from DataManager) and the save store, then flushes.
#pragma once

struct GameOutcome;
class LineData;

class Progress {
public:
    // Records the outcome of a game of `stage` and flushes the save: with an
    // emblem the stage is cleared, its emblems and best delay improved (a
    // first clear keeps its delay whatever it is) and the next stage of the
    // route unlocked; the coins go to the money either way. Returns the stage
    // to play next: the next stage after a clear (null after a route's last),
    // the same stage without an emblem.
    static LineData* recordOutcome(LineData* stage, const GameOutcome& outcome);

    // Every bylaw notice shown ("passengerBadNotice%d_%d" at 1) of every
    // passenger type on every route of the catalogue goes back to 0; then the
    // save is written.
    static void resetBadNotices();
};
