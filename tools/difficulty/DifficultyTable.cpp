/*
 * Keeps one emblem count per stage, column and seed in a flat array, reduces each cell's seeds to
 * a median, and renders the medians as Markdown with totals per route. Cells start at -1, meaning
 * missing, so a table can be rendered before all runs are set. Writing to the README is separate
 * and static: it takes finished text and swaps it in between two markers.
 */
#include "DifficultyTable.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

// At least one seed is kept, so each cell has a run for the median to pick. The array is sized
// from the members, since the parameters have been moved from by then.
DifficultyTable::DifficultyTable(std::vector<Stage> stages, std::vector<Column> columns, int seeds)
    : _stages(std::move(stages)), _columns(std::move(columns)), _seeds(std::max(seeds, 1)),
      _emblems(_stages.size() * _columns.size() * std::size_t(_seeds), -1)
{
}

void DifficultyTable::set(std::size_t stage, std::size_t column, int seed, int emblems)
{
    // Seeds vary fastest, then columns: with 3 columns and 5 seeds, stage 2, column 1, seed 4
    // lands at (2 * 3 + 1) * 5 + 4 = 39. Indexes are not checked.
    _emblems[(stage * _columns.size() + column) * std::size_t(_seeds) + std::size_t(seed)] = emblems;
}

int DifficultyTable::median(std::size_t stage, std::size_t column) const
{
    const auto first = _emblems.begin() + long((stage * _columns.size() + column) * std::size_t(_seeds));
    std::vector<int> runs(first, first + _seeds);
    // A -1 left in would sort first and pull the median down.
    if (std::count(runs.begin(), runs.end(), -1) > 0) return -1;
    std::sort(runs.begin(), runs.end());
    // Four runs 0 2 3 5 give index 3 / 2 = 1, so 2.
    return runs[std::size_t(_seeds - 1) / 2];
}

std::string DifficultyTable::toMarkdown(const std::string& how) const
{
    std::ostringstream out;
    out << how << "\n\n| # | route | stage (id) |";
    for (const Column& column : _columns) out << " " << column.title << " |";
    out << "\n|---|---|---|";
    for (std::size_t c = 0; c < _columns.size(); ++c) out << "---|";
    out << "\n";
    // Per route and column: the emblems of the medians, and the stages left at 0.
    std::vector<std::string> routes;
    std::map<std::string, std::vector<int>> routeEmblems, routeFailed;
    for (std::size_t s = 0; s < _stages.size(); ++s) {
        const Stage& stage = _stages[s];
        // The vector keeps routes in order of first appearance; the maps would sort them by name.
        if (std::find(routes.begin(), routes.end(), stage.route) == routes.end()) {
            routes.push_back(stage.route);
            routeEmblems[stage.route].assign(_columns.size(), 0);
            routeFailed[stage.route].assign(_columns.size(), 0);
        }
        out << "| " << (stage.number > 0 ? stage.number : int(s + 1)) << " | " << stage.route << " | "
            << stage.name << " (" << stage.stationId << ") |";
        for (std::size_t c = 0; c < _columns.size(); ++c) {
            const int middle = median(s, c);
            out << " " << (middle < 0 ? std::string("?") : std::to_string(middle));
            // Seeds that disagree are shown beside the median.
            const auto first = _emblems.begin() + long((s * _columns.size() + c) * std::size_t(_seeds));
            // No unequal neighbours means all seeds agree. Runs 3 3 2 print as "3 (3 3 2)".
            if (std::adjacent_find(first, first + _seeds, std::not_equal_to<>()) != first + _seeds) {
                out << " (";
                for (int k = 0; k < _seeds; ++k)
                    out << (k ? " " : "") << (first[k] < 0 ? std::string("?") : std::to_string(first[k]));
                out << ")";
            }
            out << " |";
            // A missing median adds nothing to the sum and is not counted as a stage left at 0.
            routeEmblems[stage.route][c] += std::max(middle, 0);
            if (middle == 0) ++routeFailed[stage.route][c];
        }
        out << "\n";
    }
    out << "\nEmblems per route (sum of the medians; stages left at 0 in brackets):\n\n| route |";
    for (const Column& column : _columns) out << " " << column.title << " |";
    out << "\n|---|";
    for (std::size_t c = 0; c < _columns.size(); ++c) out << "---|";
    out << "\n";
    for (const std::string& route : routes) {
        out << "| " << route << " |";
        for (std::size_t c = 0; c < _columns.size(); ++c) {
            out << " " << routeEmblems[route][c];
            if (routeFailed[route][c] > 0) out << " [" << routeFailed[route][c] << "]";
            out << " |";
        }
        out << "\n";
    }
    return out.str();
}

bool DifficultyTable::writeSection(const std::string& readmePath, const std::string& text)
{
    std::ifstream in(readmePath, std::ios::binary);
    const std::string old{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto begin = old.find(kBegin);
    // Searching from the opening marker skips any closing marker before it.
    const auto end = begin == std::string::npos ? std::string::npos : old.find(kEnd, begin);
    if (!in || end == std::string::npos) {
        std::fprintf(stderr, "dwell-difficulty: %s has no section between \"%s\" and \"%s\"\n", readmePath.c_str(),
                     kBegin, kEnd);
        return false;
    }
    // The tail starts at the closing marker, so both markers survive for the next call.
    const std::string updated =
        old.substr(0, begin) + kBegin + "\n" + text + old.substr(end);
    std::ofstream out(readmePath, std::ios::binary | std::ios::trunc);
    out << updated;
    // Closing flushes the buffer, so a late write error shows in the test below.
    out.close();
    if (!out) {
        std::fprintf(stderr, "dwell-difficulty: cannot write %s\n", readmePath.c_str());
        return false;
    }
    return true;
}
