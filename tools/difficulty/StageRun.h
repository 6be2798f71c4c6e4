// StageRun: one game of one stage played by the real `dwell` program,
// headless, from a data directory of its own, and what it earned: the
// result line the game screen logs when it hands over to the result board,
// checked against the emblems the run saved (its report's store).
#pragma once

#include <string>

class StageRun {
public:
    struct Outcome {
        bool hasResult = false;  // the game ended within the run's frames
        std::string problem;     // why the run cannot be counted, or empty
        int emblems = 0;
        int delay = 0;
        int percent = 0;
        int satisfaction = 0;
        int coins = 0;
    };

    std::string program;     // the `dwell` to run
    std::string workDir;     // the run's data directory, report and log go here
    std::string savedFrom;   // a data directory copied in first, or empty for a fresh one
    int stationId = 0;
    double skill = 1;        // below 0: nobody plays
    unsigned seed = 1;
    double dt = 0.05;
    long frames = 0;

    Outcome run() const;

private:
    Outcome read(const std::string& log, const std::string& report) const;
};
