// The `dwell` program: the desktop shell running the system's application.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "AutoPlay.h"
#include "GameAppEntry.h"
#include "ScreenCatalog.h"
#include "data/GameSettings.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "shell/Shell.h"

namespace {

// An installed program keeps its assets beside it (bin/../share/dwell/assets),
// wherever the installation was put; a program run from its build tree reads
// the build's own assets.
std::string findAssetDirectory()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed = program.parent_path() / DWELL_ASSETS_FROM_BIN;
        if (std::filesystem::is_regular_file(installed / "globalsetting.plist", error))
            return installed.lexically_normal().string();
    }
    return DWELL_ASSET_DIR;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string assets = findAssetDirectory();
    engine::log("assets: %s", assets.c_str());
    engine::FileUtils::getInstance()->addSearchPath(assets);
    registerScreens();
    GameSettings::addDefaults();
    // The shell has sized the window by now, as a platform's renderer would
    // report its surface.
    return engine::Shell::run(
        argc, argv,
        [] {
            const engine::Size size = engine::Director::getInstance()->getWindowSize();
            return nativeInit(static_cast<int>(size.width), static_cast<int>(size.height));
        },
        [](double skill, std::uint32_t seed, bool tours) { return std::make_unique<AutoPlay>(skill, seed, tours); });
}
