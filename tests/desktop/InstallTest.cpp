// The installed game: `cmake --install` into a fresh prefix gives a `dwell` that
// finds its assets from its own location and starts from anywhere, and a menu
// entry that desktops accept, whose icon they find at every size, and that
// starts it in a window.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/TempDataDir.h"
#include "desktop/ProgramRun.h"

#ifdef DWELL_EXE

namespace fs = std::filesystem;

namespace {

std::string readInstalledFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int runShell(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(Install, InstalledProgramStartsFromItsOwnAssets)
{
    TempDataDir temp;
    const fs::path prefix = fs::path(temp.path()) / "prefix";
    ASSERT_EQ(runShell("cmake --install '" DWELL_BINARY_DIR "' --prefix '" + prefix.string() + "' >'" +
                       temp.path() + "/install.txt' 2>&1"),
              0)
        << readInstalledFile(fs::path(temp.path()) / "install.txt");

    const fs::path assets = prefix / "share/dwell/assets";
    for (const fs::path& installed :
         {prefix / "bin/dwell", prefix / "bin/dwell-backend", assets / "globalsetting.plist",
          assets / "check-android.txt", prefix / "share/applications/org.dwell.game.desktop",
          prefix / "share/metainfo/org.dwell.game.metainfo.xml",
          prefix / "share/icons/hicolor/256x256/apps/org.dwell.game.png"})
        EXPECT_TRUE(fs::exists(installed)) << installed;
    EXPECT_NE(readInstalledFile(prefix / "share/applications/org.dwell.game.desktop").find("Exec=dwell"),
              std::string::npos);

    // Started from another directory, with its data in a fresh place.
    const fs::path out = fs::path(temp.path()) / "run.txt";
    const int code =
        runShell("cd / && '" + (prefix / "bin/dwell").string() + "' --headless --frames 3 --data-dir '" +
                 temp.path() + "/data' >'" + out.string() + "' 2>&1");
    EXPECT_EQ(code, 0) << readInstalledFile(out);
    const std::string log = readInstalledFile(fs::path(temp.path()) / "data/dwell.log");
    EXPECT_NE(log.find("assets: " + assets.lexically_normal().string()), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(fs::path(temp.path()) / "data/UserDefault.xml"));

    // Without its assets it says which directory is missing, and never falls back on the build tree's.
    fs::remove_all(assets);
    EXPECT_EQ(runShell("'" + (prefix / "bin/dwell").string() + "' --headless --frames 3 --data-dir '" +
                       temp.path() + "/data' >'" + out.string() + "' 2>&1"),
              1);
    const std::string missing = readInstalledFile(out);
    EXPECT_NE(missing.find("the assets directory " + assets.lexically_normal().string() + " is missing"),
              std::string::npos)
        << missing;
    EXPECT_EQ(missing.find(DWELL_BINARY_DIR), std::string::npos) << missing;
}

// What a desktop does with the entry: validate it and its metadata, then run its
// Exec line from the menu's PATH, in a window on an X display, with the data in
// the XDG data directory.
TEST(Install, MenuEntryStartsTheGameInAWindow)
{
    TempDataDir temp;
    const fs::path prefix = fs::path(temp.path()) / "prefix";
    ASSERT_EQ(runShell("cmake --install '" DWELL_BINARY_DIR "' --prefix '" + prefix.string() + "' >/dev/null 2>&1"), 0);
    const fs::path entry = prefix / "share/applications/org.dwell.game.desktop";
    const fs::path out = fs::path(temp.path()) / "out.txt";
    EXPECT_EQ(runShell("desktop-file-validate '" + entry.string() + "' >'" + out.string() + "' 2>&1"), 0)
        << readInstalledFile(out);
    EXPECT_EQ(runShell("appstreamcli validate --no-net '" +
                       (prefix / "share/metainfo/org.dwell.game.metainfo.xml").string() + "' >'" + out.string() +
                       "' 2>&1"),
              0)
        << readInstalledFile(out);

    const std::string text = readInstalledFile(entry);
    // The entry's icon, at every size of the hicolor theme (each picture that size) and scalable.
    const std::size_t iconLine = text.find("\nIcon=");
    ASSERT_NE(iconLine, std::string::npos);
    const std::string icon = text.substr(iconLine + 6, text.find('\n', iconLine + 1) - iconLine - 6);
    const fs::path theme = prefix / "share/icons/hicolor";
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        EXPECT_EQ(pngSize(readInstalledFile(theme / size / "apps" / (icon + ".png"))),
                  std::make_pair(side, side))
            << size;
    }
    const std::string svg = readInstalledFile(theme / "scalable/apps" / (icon + ".svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_EQ(svg.find("<image"), std::string::npos) << "vectors, not a picture inside";

    const std::size_t exec = text.find("\nExec=");
    ASSERT_NE(exec, std::string::npos);
    const std::string command = text.substr(exec + 6, text.find('\n', exec + 1) - exec - 6);
    const fs::path home = fs::path(temp.path()) / "home";
    // The display's own libraries (X, D-Bus) keep allocations until exit; the
    // game's leaks are looked for in the headless runs.
    const int code = runShell("cd / && env -u DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER ASAN_OPTIONS=detect_leaks=0 HOME='" + home.string() + "' XDG_DATA_HOME='" + home.string() +
                              "/.local/share' PATH='" + (prefix / "bin").string() +
                              ":/usr/bin:/bin' xvfb-run -a -s '-screen 0 1280x800x24' " + command +
                              " --frames 30 >'" + out.string() + "' 2>&1");
    EXPECT_EQ(code, 0) << readInstalledFile(out);
    EXPECT_TRUE(fs::exists(home / ".local/share/dwell/UserDefault.xml")) << readInstalledFile(out);
}

#endif
