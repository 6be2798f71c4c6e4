/*
 * Turns the collected run figures into indented JSON and writes that text over the target file,
 * returning whether it got there.
 */
#include "shell/RunReport.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {

std::string RunReport::toJson() const
{
    // The ordered variant keeps keys as assigned here; plain json would sort them.
    nlohmann::ordered_json json;
    json["frames"] = frames;
    json["simulated_seconds"] = simulatedSeconds;
    json["wall_seconds"] = wallSeconds;
    json["peak_memory_kib"] = peakMemoryKiB;
    json["scenes"] = scenes;
    json["overlays"] = overlays;
    json["assertions"] = assertions;
    json["log_lines"] = logLines;
    json["events_applied"] = eventsApplied;
    json["events_pending"] = eventsPending;
    // Set before the loop so that an empty store still appears, as {}.
    json["store"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : store) json["store"][key] = value;
    json["saved"] = isSaved;
    json["save_problems"] = saveProblems;
    // Invalid UTF-8 in a stored text must not lose the whole report.
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool RunReport::write(const std::string& path) const
{
    const std::string text = toJson();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes what is buffered, so a late failure such as a full disk still reaches the
    // check below.
    out.close();
    if (!out) {
        std::fprintf(stderr, "dwell: cannot write the report %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
