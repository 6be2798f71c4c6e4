// The `dwell` program: the desktop shell running the system's application.
#include <memory>

#include "base/FileUtils.h"
#include "shell/EmptyApplication.h"
#include "shell/Shell.h"

int main(int argc, char** argv)
{
    engine::FileUtils::getInstance()->addSearchPath(DWELL_ASSET_DIR);
    return engine::Shell::run(argc, argv, [] { return std::make_unique<engine::EmptyApplication>(); });
}
