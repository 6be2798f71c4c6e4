// DifficultyTable: the emblems the program's own player earned, per stage and
// per way of playing (a column: a skill, with no upgrades, the station
// upgrades or every upgrade, or nobody playing), over several seeds; rendered as a Markdown table and
// written into a marked section of a README.
#pragma once

#include <string>
#include <vector>

class DifficultyTable {
public:
    struct Stage {
        int stationId = 0;
        std::string route;
        std::string name;
        // Its place in the whole game (1 to 30), also in a table of a few.
        int number = 0;
    };
    // What the save a column's games start from has bought on every stage.
    enum class Upgrades { none, station, all };
    struct Column {
        std::string title;
        double skill = 1;  // below 0: nobody plays
        Upgrades upgrades = Upgrades::none;
    };

    DifficultyTable(std::vector<Stage> stages, std::vector<Column> columns, int seeds);

    const std::vector<Stage>& getStages() const { return _stages; }
    const std::vector<Column>& getColumns() const { return _columns; }
    int getSeeds() const { return _seeds; }

    // Emblems of one seed's game; -1 for a run that could not be counted.
    void set(std::size_t stage, std::size_t column, int seed, int emblems);
    // The median over the seeds (the lower middle one for an even count), or
    // -1 while a run is missing.
    int median(std::size_t stage, std::size_t column) const;

    std::string toMarkdown(const std::string& how) const;

    // Replaces the text between the section's opening and closing markers
    // (the markers stay); false with a line on standard error when the file
    // has no such section.
    static bool writeSection(const std::string& readmePath, const std::string& text);
    static constexpr const char* kBegin = "<!-- difficulty table: written by scripts/difficulty -->";
    static constexpr const char* kEnd = "<!-- end of difficulty table -->";

private:
    std::vector<Stage> _stages;
    std::vector<Column> _columns;
    int _seeds;
    std::vector<int> _emblems;  // [stage][column][seed]
};
