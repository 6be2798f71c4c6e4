#include "StageRun.h"

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <system_error>

namespace {

// Makes one shell word of the text. An inner quote closes the string, adds an escaped quote and
// reopens it: it's becomes 'it'\''s'.
std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A file that cannot be opened yields an empty string, which read then reports as a missing
// report.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

StageRun::Outcome StageRun::run() const
{
    Outcome outcome;
    std::error_code error;
    const std::string dataDir = workDir + "/data";
    std::filesystem::remove_all(workDir, error);
    std::filesystem::create_directories(workDir, error);
    if (!savedFrom.empty())
        std::filesystem::copy(savedFrom, dataDir, std::filesystem::copy_options::recursive, error);
    if (error) {
        outcome.problem = "cannot prepare " + dataDir + ": " + error.message();
        return outcome;
    }
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, " --scene game:%d --seed %u --dt %g --frames %ld", stationId, seed, dt,
                  frames);
    std::string command = quoted(program) + " --headless" + numbers;
    if (skill >= 0) {
        char flag[48];
        std::snprintf(flag, sizeof flag, " --autoplay-skill %.2f", skill);
        command += flag;
    }
    const std::string log = workDir + "/run.log", report = workDir + "/report.json";
    command += " --data-dir " + quoted(dataDir) + " --report " + quoted(report) + " >" + quoted(log) + " 2>&1";
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        outcome.problem = "dwell failed (see " + log + ")";
        return outcome;
    }
    // The game writes its diagnostic lines, the result's among them, into
    // the run's log file in its data directory.
    return read(dataDir + "/dwell.log", report);
}

StageRun::Outcome StageRun::read(const std::string& log, const std::string& report) const
{
    Outcome outcome;
    // The first board of the run is this stage's: the player may go on to the next.
    static const std::regex resultLine(R"(show result (-?\d+) (-?\d+) (-?\d+) (-?\d+) (-?\d+))");
    const std::string text = readFile(log);
    std::smatch match;
    if (std::regex_search(text, match, resultLine)) {
        outcome.hasResult = true;
        outcome.emblems = std::stoi(match[1]);
        outcome.delay = std::stoi(match[2]);
        outcome.percent = std::stoi(match[3]);
        outcome.satisfaction = std::stoi(match[4]);
        outcome.coins = std::stoi(match[5]);
    }
    // With exceptions turned off, bad or empty input gives a discarded value, which is not an
    // object and so fails the next check.
    const nlohmann::json json = nlohmann::json::parse(readFile(report), nullptr, false);
    if (!json.is_object()) {
        outcome.problem = "no report " + report;
        return outcome;
    }
    if (!json["assertions"].empty()) {
        outcome.problem = "assertions in " + report;
        return outcome;
    }
    if (!outcome.hasResult) {
        outcome.problem = "no result within the run's frames (" + log + ")";
        return outcome;
    }
    // The board saves what the game earned; a save that disagrees means the
    // line above was not this stage's. After a game without emblems the
    // player retries, and the retry may earn some before the run ends.
    const std::string key = "lineEmblem_" + std::to_string(stationId);
    const auto& store = json["store"];
    // The store holds its values as strings; a key that is absent counts as 0 emblems.
    const int saved = store.contains(key) ? std::atoi(store[key].get<std::string>().c_str()) : 0;
    // Logged 2 against saved 3 sets the problem but leaves the logged figures in the outcome.
    if (outcome.emblems > 0 && saved != outcome.emblems) outcome.problem = "saved " + std::to_string(saved) + " emblems, logged " +
                                                    std::to_string(outcome.emblems) + " (" + log + ")";
    return outcome;
}
