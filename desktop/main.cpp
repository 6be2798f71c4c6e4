// The `dwell` program: the desktop shell running the system's application.
#include "GameAppEntry.h"
#include "ScreenCatalog.h"
#include "base/FileUtils.h"
#include "scene/Director.h"
#include "shell/Shell.h"

int main(int argc, char** argv)
{
    engine::FileUtils::getInstance()->addSearchPath(DWELL_ASSET_DIR);
    registerScreens();
    // The shell has sized the window by now, as a platform's renderer would
    // report its surface.
    return engine::Shell::run(argc, argv, [] {
        const engine::Size size = engine::Director::getInstance()->getWindowSize();
        return nativeInit(static_cast<int>(size.width), static_cast<int>(size.height));
    });
}
