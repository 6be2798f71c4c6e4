// The game as the benchmarks run it: the shipped bundle and art, a data
// directory of their own, silence, a scripted host, every screen registered
// and a seeded run, in a window of the asked size at the content scale the
// application sets. Owns nothing: each benchmark removes its data directory.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "ScreenCatalog.h"
#include "audio/AudioEngine.h"
#include "audio/SilentAudioBackend.h"
#include "base/FileUtils.h"
#include "base/RandomSource.h"
#include "base/UserDefaults.h"
#include "data/DataManager.h"
#include "data/GlobalSetting.h"
#include "data/LanguageFrameName.h"
#include "host/HostBridge.h"
#include "host/ScriptedHost.h"
#include "scene/Director.h"

namespace GameBench {

inline std::string makeDataDir(const char* name)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("dwell-bench-" + std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

inline void removeDataDir(const std::string& dir)
{
    std::error_code error;
    std::filesystem::remove_all(dir, error);
}

inline void install(const std::string& dataDir, int width, int height)
{
    engine::Director::destroyInstance();
    engine::Director* director = engine::Director::getInstance();
    director->setWindowSize({float(width), float(height)});
    director->setContentScaleFactor(768.0f / float(height));
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::SilentAudioBackend>());
    auto host = std::make_unique<engine::ScriptedHost>();
    host->setAnswer("getOpenUDID", "bench-device");
    engine::HostBridge::getInstance()->setHost(std::move(host));
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({DWELL_ASSET_DIR});
    files->setWritablePath(dataDir);
    engine::UserDefaults::destroyInstance();
    GlobalSetting::unload();
    DataManager::destroyInstance();
    LanguageFrameName::install();
    engine::RandomSource::getInstance()->seed(3);
    std::srand(3);
    srand48(3);
    registerScreens();
}

}  // namespace GameBench
