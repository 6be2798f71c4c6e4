// RunReport: what a run did, written as JSON at exit (`--report FILE`). The
// shell fills it while running; wall seconds and peak memory are measurements
// of the machine, everything else repeats exactly under the same `--seed`.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

class RunReport {
public:
    long frames = 0;
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    long peakMemoryKiB = 0;
    std::vector<std::string> scenes;      // in the order they were entered
    // Screens laid over a scene (a layer whose class is named ...Scene), in the order they opened.
    std::vector<std::string> overlays;
    std::vector<std::string> assertions;  // every assertion message raised
    long logLines = 0;
    // Scripted actions that ran, and those still waiting (a scene never entered, too few frames).
    long eventsApplied = 0;
    long eventsPending = 0;
    std::vector<std::pair<std::string, std::string>> store;  // the user-defaults store at exit
    // Whether everything the run stored reached the disk, and if not, why
    // (an unreadable save, a read-only or full data directory).
    bool isSaved = true;
    std::vector<std::string> saveProblems;

    std::string toJson() const;
    // Logs one line and returns false when the file cannot be written.
    bool write(const std::string& path) const;

    // The process's resident high-water mark, 0 where the system does not say.
    static long readPeakMemoryKiB();
};

}  // namespace engine
