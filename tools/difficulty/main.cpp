// dwell-difficulty: how many emblems the program's own player earns on every
// stage, at skill 1.0 and 0.5, with a fresh save, with the station upgrades
// (0.5 only) and with every upgrade bought, and when nobody plays; several seeds a cell, run in parallel.
// `scripts/difficulty` builds it and writes its table into content/README.md.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DifficultyTable.h"
#include "StageRun.h"
#include "UpgradeSave.h"
#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/FileUtils.h"
#include "base/String.h"
#include "data/DataManager.h"
#include "data/GameSettings.h"
#include "data/GlobalSetting.h"
#include "data/LineData.h"
#include "data/StationData.h"

namespace {

// What the command line asked for; parse() overwrites the defaults and checks the ranges of the
// numbers.
struct Options {
    std::string program = "build/desktop/dwell";
    std::string assets = DWELL_ASSET_DIR;
    std::string readme;
    std::string workDir;
    std::set<int> stages;  // empty: all
    int seeds = 3;
    int jobs = 4;
    double dt = 0.05;
    bool isHelp = false;
};

void printUsage(std::FILE* out)
{
    std::fprintf(out,
                 "usage: dwell-difficulty [--dwell PROGRAM] [--assets DIR] [--readme FILE] [--work DIR]\n"
                 "                        [--stages ID,ID,...] [--seeds N] [--jobs 1..4] [--dt S]\n"
                 "Plays every stage (or the listed stationIDs) with the program's own player and prints\n"
                 "the emblems table; --readme writes it into that file's marked section. The runs are\n"
                 "kept in --work DIR (with outcomes.csv); without it they go in a temporary directory\n"
                 "that is removed at the end.\n");
}

// Reads the options in name and value pairs. False means a usage error, which main answers with
// exit code 2. --help returns at once, so the words after it are not looked at, and `options` may
// be partly filled when the result is false.
bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help") {
            options.isHelp = true;
            return true;
        }
        // Past --help an option needs a value, so a name in last place fails before it is even
        // recognised.
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        char* end = nullptr;
        if (name == "--dwell") {
            options.program = value;
        } else if (name == "--assets") {
            options.assets = value;
        } else if (name == "--readme") {
            options.readme = value;
        } else if (name == "--work") {
            options.workDir = value;
        } else if (name == "--stages") {
            std::stringstream list(value);
            for (std::string id; std::getline(list, id, ',');) {
                const long number = std::strtol(id.c_str(), &end, 10);
                // `end` must have reached the end of the item: "12x" stops at the x and is
                // refused, and so is the empty item in "3,,5". The set drops duplicates.
                if (id.empty() || *end != '\0' || number < 1) return false;
                options.stages.insert(int(number));
            }
        } else if (name == "--seeds") {
            options.seeds = int(std::strtol(value.c_str(), &end, 10));
            // An empty value parses as 0 with nothing left over, so it is the lower bound that
            // refuses it.
            if (*end != '\0' || options.seeds < 1 || options.seeds > 99) return false;
        } else if (name == "--jobs") {
            // The machine is shared: never more than four games at once.
            options.jobs = int(std::strtol(value.c_str(), &end, 10));
            if (*end != '\0' || options.jobs < 1 || options.jobs > 4) return false;
        } else if (name == "--dt") {
            options.dt = std::strtod(value.c_str(), &end);
            // Written as a negated range so that "nan", which strtod accepts, is refused too:
            // comparisons with it are false.
            if (*end != '\0' || !(options.dt > 0 && options.dt <= 0.1)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// A null dictionary or a missing key gives an empty string, so callers need no checks of their
// own.
std::string text(const engine::Dictionary* dictionary, const char* key)
{
    const engine::String* value = dictionary ? dictionary->valueForKey(key) : nullptr;
    return value ? value->getText() : "";
}

int number(const engine::Dictionary* dictionary, const char* key) { return engine::String::toInt(text(dictionary, key)); }

// Removes the directory when main returns, whichever return is taken. The error_code overload
// keeps a failed removal from throwing out of the destructor.
struct RemovedAtExit {
    std::string path;  // empty: nothing to remove
    ~RemovedAtExit()
    {
        std::error_code error;
        if (!path.empty()) std::filesystem::remove_all(path, error);
    }
};

// One game to play. `stage` and `column` index the stage list and the table's columns; `seed`
// counts from 0, while the game and the printed output use seed + 1. The worker that claims a task
// is the one that writes its outcome.
struct Task {
    std::size_t stage = 0, column = 0;
    int seed = 0;
    StageRun run;
    StageRun::Outcome outcome;
};

}  // namespace

// Prepares the two bought saves, lists the stages, plays the tasks on worker threads and then
// builds the table on the main thread. Returns 2 for bad usage or when no stage matches, 1 when
// preparation, the README or a run fails, and 0 otherwise.
int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        printUsage(stderr);
        return 2;
    }
    if (options.isHelp) {
        printUsage(stdout);
        return 0;
    }
    const bool isTemporary = options.workDir.empty();
    if (isTemporary) {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string;
        // afterwards it holds the real directory name.
        std::string pattern = (std::filesystem::temp_directory_path() / "dwell-difficulty-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("dwell-difficulty: mkdtemp");
            return 1;
        }
        options.workDir = pattern;
    }
    // Absolute from here on, so the run and save paths built from it do not depend on the current
    // directory.
    options.workDir = std::filesystem::absolute(options.workDir).string();
    std::filesystem::create_directories(options.workDir);
    // A directory of our own goes on every way out.
    const RemovedAtExit temporary{isTemporary ? options.workDir : ""};

    // The assets are made findable before UpgradeSave and the stage loop below ask for the
    // catalogue.
    engine::FileUtils::getInstance()->addSearchPath(std::filesystem::absolute(options.assets).string());
    options.program = std::filesystem::absolute(options.program).string();
    GameSettings::addDefaults();
    using Upgrades = DifficultyTable::Upgrades;
    const std::string stationBought = options.workDir + "/bought-station", allBought = options.workDir + "/bought";
    // A --work directory may be used again. Clearing the old saves keeps their keys out of the new
    // ones and stops a leftover save.txt from passing UpgradeSave's check.
    for (const std::string& dir : {stationBought, allBought}) std::filesystem::remove_all(dir);
    if (!UpgradeSave::write(stationBought, Upgrades::station) || !UpgradeSave::write(allBought, Upgrades::all))
        return 1;

    // Route by route, each from its first stage (the highest id) on.
    engine::Dictionary* bundle = GlobalSetting::globalSetting();
    auto* stations = bundle->objectForKey<engine::Dictionary>("station");
    const engine::Dictionary* settings = bundle->objectForKey<engine::Dictionary>("setting");
    std::vector<DifficultyTable::Stage> stages;
    std::vector<long> frames;
    int place = 0;
    for (engine::Ref* routeObject : *DataManager::getInstance()->getStationList()) {
        for (engine::Ref* stageObject : *static_cast<StationData*>(routeObject)->lines) {
            const auto* stage = static_cast<LineData*>(stageObject);
            // Counted before the filter, so a stage keeps its place in the whole catalogue: when
            // --stages names just the third stage, its place is still 3.
            ++place;
            if (!options.stages.empty() && !options.stages.count(stage->stationId)) continue;
            const auto* values = stations->objectForKey<engine::Dictionary>(std::to_string(stage->stationId));
            stages.push_back(
                {stage->stationId, text(values, "lineName_en"), text(values, "stationName_en"), place});
            // Enough for every train to run into the time-out, and the board after it.
            const double cycle = number(values, "TRAINCOMING") + number(values, "TRAINWAITING") +
                                 number(settings, "GAMETIMEOUT") + number(settings, "TRAINSPEED") + 20;
            // Converts game seconds to frames, rounding up. With 10 rounds, a cycle of 60 seconds
            // and dt 0.05 this is (600 + 20) / 0.05 = 12400 frames; halving dt doubles the frames
            // and leaves the game time the same.
            frames.push_back(long(std::ceil((number(values, "TOTALROUND") * cycle + 20) / options.dt)));
        }
    }
    // Reached when none of the listed ids exist; an unknown id next to a known one is simply
    // passed over.
    if (stages.empty()) {
        std::fprintf(stderr, "dwell-difficulty: no such stage\n");
        return 2;
    }
    // The order of the columns fixes the column index used in the tasks and in the names of the
    // run directories. The skill of -1 is StageRun's sign for nobody playing.
    DifficultyTable table(stages,
                          {{"1.0", 1.0},
                           {"1.0, all upgrades", 1.0, Upgrades::all},
                           {"0.5", 0.5},
                           {"0.5, station upgrades", 0.5, Upgrades::station},
                           {"0.5, all upgrades", 0.5, Upgrades::all},
                           {"idle", -1}},
                          options.seeds);

    // Filled completely before a worker starts: the workers hold references into this vector, and
    // growing it could move the tasks. Two stages, six columns and three seeds make 36 tasks.
    std::vector<Task> tasks;
    for (std::size_t s = 0; s < stages.size(); ++s)
        for (std::size_t c = 0; c < table.getColumns().size(); ++c)
            for (int k = 0; k < options.seeds; ++k) {
                Task task;
                task.stage = s, task.column = c, task.seed = k;
                const DifficultyTable::Column& column = table.getColumns()[c];
                task.run.program = options.program;
                // Stage, column and seed together make the directory unique, so parallel games do
                // not write into each other's data. Stage 12, column index 1 and the third seed
                // give run-12-1-3.
                task.run.workDir = options.workDir + "/run-" + std::to_string(stages[s].stationId) + "-" +
                                   std::to_string(c) + "-" + std::to_string(k + 1);
                // The bought saves are shared by many tasks as a source to copy from; an empty
                // path means a fresh save.
                task.run.savedFrom = column.upgrades == Upgrades::all       ? allBought
                                     : column.upgrades == Upgrades::station ? stationBought
                                                                            : "";
                task.run.stationId = stages[s].stationId;
                task.run.skill = column.skill;
                task.run.seed = unsigned(k + 1);
                task.run.dt = options.dt;
                task.run.frames = frames[s];
                tasks.push_back(task);
            }
    // The next unclaimed task. The atomic increment hands an index to one worker only, and a
    // worker stops once its index is past the end, so slow and fast games balance out without a
    // fixed split.
    std::atomic<std::size_t> next{0};
    std::mutex printing;
    std::size_t done = 0;
    std::vector<std::thread> workers;
    for (int j = 0; j < options.jobs; ++j)
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < tasks.size(); i = next++) {
                Task& task = tasks[i];
                task.outcome = task.run.run();
                // Taken after the game has finished, so games still overlap; it guards `done` and
                // keeps the progress lines whole and their counts in order.
                const std::lock_guard<std::mutex> lock(printing);
                const StageRun::Outcome& o = task.outcome;
                std::fprintf(stderr, "[%zu/%zu] stage %d, %s, seed %d: %d emblems, %d %%, satisfaction %d, delay %d%s%s\n",
                             ++done, tasks.size(), task.run.stationId,
                             table.getColumns()[task.column].title.c_str(), task.seed + 1, o.emblems, o.percent,
                             o.satisfaction, o.delay, o.problem.empty() ? "" : ": ", o.problem.c_str());
            }
        });
    // The outcomes may be read without the lock only after this, and the workers refer to locals
    // of main, so they must end before it does.
    for (std::thread& worker : workers) worker.join();

    int problems = 0;
    std::ofstream details(options.workDir + "/outcomes.csv");
    details << "stationID,column,seed,emblems,percent,satisfaction,delay,coins,problem\n";
    // Goes through the tasks in the order they were made, not the order they finished, so the rows
    // come out in the same order whatever --jobs is.
    for (const Task& task : tasks) {
        const StageRun::Outcome& o = task.outcome;
        // -1 stands for a run that could not be counted, which keeps it apart from a real score of
        // 0. The details file still gets its row, with the reason in the last column.
        table.set(task.stage, task.column, task.seed, o.problem.empty() ? o.emblems : -1);
        if (!o.problem.empty()) ++problems;
        // The title is quoted because some titles contain a comma, as in "1.0, all upgrades".
        details << task.run.stationId << ",\"" << table.getColumns()[task.column].title << "\"," << task.seed + 1 << ","
                << o.emblems << "," << o.percent << "," << o.satisfaction << "," << o.delay << "," << o.coins << ",\""
                << o.problem << "\"\n";
    }
    char seeds[160];
    if (options.seeds == 1)
        std::snprintf(seeds, sizeof seeds, "one game (seed 1)");
    else
        std::snprintf(seeds, sizeof seeds,
                      "the median of %d games (seeds 1 to %d; the lower middle one for an even count, every seed in "
                      "brackets where they differ)",
                      options.seeds, options.seeds);
    char how[1000];
    std::snprintf(how, sizeof how,
                  "Emblems the program's own player earns on each stage, %s, each game `dwell "
                  "--headless --scene game:N --autoplay-skill S --dt %g` from a fresh save, from a save holding "
                  "every stage's two station upgrades (capacity and satisfaction, 550 coins a stage), or from one "
                  "holding every upgrade of every stage (six staff at level 4, every gate keeper, capacity and "
                  "satisfaction); idle: nobody touches the game.",
                  seeds, options.dt);
    const std::string markdown = table.toMarkdown(how);
    // The table alone goes to standard output; progress and errors go to standard error, so the
    // output can be redirected as it is.
    std::printf("%s", markdown.c_str());
    if (!isTemporary)
        std::fprintf(stderr, "dwell-difficulty: runs in %s (outcomes.csv)\n", options.workDir.c_str());
    if (!options.readme.empty() && !DifficultyTable::writeSection(options.readme, markdown)) return 1;
    // The table is already printed, and written if asked for, by now; the exit code tells a
    // calling script that some cells rest on fewer games.
    if (problems > 0) {
        std::fprintf(stderr, "dwell-difficulty: %d runs could not be counted\n", problems);
        return 1;
    }
    return 0;
}
