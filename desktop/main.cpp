// The `dwell` program: the desktop shell running the system's application.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "AutoPlay.h"
#include "GameAppEntry.h"
#include "ScreenCatalog.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "data/GameSettings.h"
#include "scene/Director.h"
#include "shell/Shell.h"

namespace {

// A program run from its build tree reads the build's own assets; an
// installed one keeps them beside it (bin/../share/dwell/assets), wherever the
// installation was put, and never reaches into a build tree that may be gone.
// Empty, with a notice saying what is missing, when they are not there.
std::string findAssetDirectory()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || std::filesystem::equivalent(program.parent_path(), DWELL_BUILD_BIN_DIR, error))
        return DWELL_ASSET_DIR;
    const std::filesystem::path installed =
        (program.parent_path() / DWELL_ASSETS_FROM_BIN).lexically_normal();
    if (std::filesystem::is_regular_file(installed / "globalsetting.plist", error)) return installed.string();
    engine::logNotice(
        "dwell: the assets directory %s %s; reinstall the game (for the package: apt install "
        "--reinstall dwell), or run the dwell of a build tree, which reads the build's assets",
        installed.c_str(),
        std::filesystem::is_directory(installed, error) ? "holds no globalsetting.plist" : "is missing");
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    // Docks join a window to its launcher by the window's class: the desktop
    // entry's name, which its StartupWMClass repeats. A class set from
    // outside wins.
    setenv("SDL_VIDEO_X11_WMCLASS", "org.dwell.game", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "org.dwell.game", 0);
    registerScreens();
    GameSettings::addDefaults();
    // The shell has sized the window and opened the log by now, as a
    // platform's renderer would report its surface.
    return engine::Shell::run(
        argc, argv,
        []() -> std::unique_ptr<engine::Application> {
            const std::string assets = findAssetDirectory();
            if (assets.empty()) return nullptr;
            engine::log("assets: %s", assets.c_str());
            engine::FileUtils::getInstance()->addSearchPath(assets);
            const engine::Size size = engine::Director::getInstance()->getWindowSize();
            return nativeInit(static_cast<int>(size.width), static_cast<int>(size.height));
        },
        [](double skill, std::uint32_t seed, bool tours, engine::AutoPlayer::Hands hands) {
            return std::make_unique<AutoPlay>(skill, seed, tours, hands);
        });
}
