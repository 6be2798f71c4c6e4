// The difficulty table: medians over seeds, the rows and route sums it
// renders, and the README section it rewrites without touching the rest.
#include <gtest/gtest.h>

#include "DifficultyTable.h"
#include "base/TempDataDir.h"

namespace {

DifficultyTable twoStages(int seeds)
{
    return DifficultyTable({{5, "Harbour Line", "Pier Gate"}, {10, "Meadow Line", "Wheatfield"}},
                           {{"1.0", 1.0}, {"idle", -1}}, seeds);
}

}  // namespace

TEST(DifficultyTable, TakesTheMedianAndWaitsForEveryRun)
{
    struct Case {
        std::vector<int> runs;
        int median;
    };
    // An even number of runs takes the lower middle one: {2, 3} gives 2. A run of -1 has no result
    // yet and turns the whole median into -1, even when the other runs agree, as in {3, -1, 3}.
    const Case cases[] = {{{3, 1, 2}, 2}, {{0, 3, 3}, 3}, {{2, 3}, 2}, {{3, -1, 3}, -1}, {{1}, 1}};
    for (const Case& c : cases) {
        DifficultyTable table = twoStages(int(c.runs.size()));
        for (std::size_t k = 0; k < c.runs.size(); ++k) table.set(1, 0, int(k), c.runs[k]);
        EXPECT_EQ(table.median(1, 0), c.median) << ::testing::PrintToString(c.runs);
    }
}

// A table of a few stages keeps each stage's place in the whole game.
TEST(DifficultyTable, AStageKeepsItsOwnNumber)
{
    DifficultyTable table({{7, "Meadow Line", "Cowbell Hill", 9}}, {{"1.0", 1.0}}, 1);
    table.set(0, 0, 0, 2);
    EXPECT_NE(table.toMarkdown("How.").find("| 9 | Meadow Line | Cowbell Hill (7) | 2 |"), std::string::npos);
}

TEST(DifficultyTable, RendersEveryStageAndTheRouteSums)
{
    DifficultyTable table = twoStages(3);
    // Indexed by stage, column and seed.
    const int runs[2][2][3] = {{{3, 3, 3}, {0, 0, 0}}, {{1, 3, 2}, {0, 0, -1}}};
    for (std::size_t s = 0; s < 2; ++s)
        for (std::size_t c = 0; c < 2; ++c)
            for (int k = 0; k < 3; ++k) table.set(s, c, k, runs[s][c][k]);
    const std::string text = table.toMarkdown("How.");
    EXPECT_NE(text.find("| 1 | Harbour Line | Pier Gate (5) | 3 | 0 |"), std::string::npos) << text;
    // Seeds that disagree are listed; a missing run leaves the cell unknown.
    EXPECT_NE(text.find("| 2 | Meadow Line | Wheatfield (10) | 2 (1 3 2) | ? (0 0 ?) |"), std::string::npos) << text;
    // The [1] goes with a known median of 0. The idle cell of Meadow Line is unknown instead, so
    // it adds 0 to its sum and gets no bracket.
    EXPECT_NE(text.find("| Harbour Line | 3 | 0 [1] |"), std::string::npos) << text;
    EXPECT_NE(text.find("| Meadow Line | 2 | 0 |"), std::string::npos) << text;
}

TEST(DifficultyTable, RewritesOnlyItsSection)
{
    TempDataDir temp;
    const std::string before = "# Content\n\nIntro.\n\n";
    const std::string after = "\n\n## Sounds\n\nMore.\n";
    temp.write("README.md", before + DifficultyTable::kBegin + "\nold table\n" + DifficultyTable::kEnd + after);
    ASSERT_TRUE(DifficultyTable::writeSection(temp.path() + "README.md", "new table\n"));
    EXPECT_EQ(temp.read("README.md"),
              before + DifficultyTable::kBegin + "\nnew table\n" + DifficultyTable::kEnd + after);

    // Without its markers the file is left as it was.
    temp.write("OTHER.md", before + after);
    EXPECT_FALSE(DifficultyTable::writeSection(temp.path() + "OTHER.md", "new table\n"));
    EXPECT_EQ(temp.read("OTHER.md"), before + after);
    // A missing file is refused as well, and the refusal must not create it.
    EXPECT_FALSE(DifficultyTable::writeSection(temp.path() + "missing.md", "new table\n"));
    EXPECT_FALSE(temp.exists("missing.md"));
}
