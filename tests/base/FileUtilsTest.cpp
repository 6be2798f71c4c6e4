/*
 * Checks how FileUtils finds files through its search paths, prepares the writable directory and
 * replaces or removes files. The tests work on real files in a TempDataDir, which also puts the
 * former writable path back when it goes out of scope. Search paths are restored by the fixture
 * instead, since TempDataDir does not touch them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/FileUtils.h"
#include "base/LogCapture.h"
#include "TempDataDir.h"

namespace {

using engine::FileUtils;

// Saves and restores the search paths of the shared FileUtils; otherwise later tests would search
// directories that have already been deleted.
class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override { _saved = FileUtils::getInstance()->getSearchPaths(); }
    void TearDown() override { FileUtils::getInstance()->setSearchPaths(_saved); }
    std::vector<std::string> _saved;
};

TEST_F(FileUtilsTest, EarlierSearchPathWinsAndAbsentIsEmpty)
{
    TempDataDir dir;
    std::filesystem::create_directories(dir.path() + "a/sub");
    std::filesystem::create_directories(dir.path() + "b");
    dir.write("a/sub/x.txt", "from a");
    dir.write("b/x.txt", "from b");
    dir.write("b/only-b.txt", "b");
    FileUtils* files = FileUtils::getInstance();
    // With b listed first, "x.txt" comes from b, and the copy under a is reached only as
    // "sub/x.txt" or by its full path.
    files->setSearchPaths({dir.path() + "b", dir.path() + "a"});

    EXPECT_EQ(files->fullPathForFilename("x.txt"), dir.path() + "b/x.txt");
    EXPECT_EQ(files->fullPathForFilename("sub/x.txt"), dir.path() + "a/sub/x.txt");
    EXPECT_EQ(files->fullPathForFilename(dir.path() + "a/sub/x.txt"), dir.path() + "a/sub/x.txt");
    // A directory does not count as a file, so its name resolves to nothing.
    EXPECT_EQ(files->fullPathForFilename("sub"), "");
    EXPECT_EQ(files->fullPathForFilename("nothing.txt"), "");
    EXPECT_EQ(files->fullPathForFilename(""), "");
    EXPECT_TRUE(files->isFileExist("only-b.txt"));
    EXPECT_EQ(files->getStringFromFile("x.txt"), "from b");

    engine::LogCapture capture;
    EXPECT_EQ(files->getStringFromFile("nothing.txt"), "");
    EXPECT_TRUE(files->getDataFromFile("nothing.txt").empty());
    EXPECT_EQ(capture.countContaining("nothing.txt"), 2u);
}

TEST_F(FileUtilsTest, WritablePathIsCreatedWhenAskedFor)
{
    TempDataDir dir;
    // Neither "deeper" nor "data" exists yet; both get created, and the path comes back with a
    // slash added.
    FileUtils::getInstance()->setWritablePath(dir.path() + "deeper/data");
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), dir.path() + "deeper/data/");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "deeper/data"));
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeFile)
{
    TempDataDir dir;
    const std::string path = dir.path() + "f.txt";
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("first, longer content", path));
    // The second text is shorter, so any bytes left over from the first would show.
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("second", path));
    EXPECT_EQ(dir.read("f.txt"), "second");
    EXPECT_FALSE(dir.exists("f.txt.tmp"));
    EXPECT_TRUE(FileUtils::getInstance()->removeFile(path));
    // Nothing is left to remove the second time, which is reported as false.
    EXPECT_FALSE(FileUtils::getInstance()->removeFile(path));
}

}  // namespace
