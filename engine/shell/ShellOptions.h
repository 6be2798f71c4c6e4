// ShellOptions: what one run of the shell was asked to do, as read from the
// command line. Plain values; the shell keeps one copy for the whole run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shell/AutoPlayer.h"

namespace engine {

struct ShellOptions {
    bool isHeadless = false;
    bool showsUsage = false;
    // 0 runs until the application quits (window closed, signal).
    long frames = 0;
    double dt = 1.0 / 60.0;
    // Headless runs step a virtual clock by `dt`; this makes them follow the wall clock instead.
    bool isRealtime = false;
    // Headless runs draw only the frames they save; this draws every one (benchmarks, render tests).
    bool drawsEveryFrame = false;
    std::optional<std::uint32_t> seed;
    int windowWidth = 1280;
    int windowHeight = 720;
    std::string screenshotPath;
    int screenshotEvery = 0;
    std::string screenshotDir;
    std::string eventsPath;
    std::string dataDir;
    // The log's diagnostic lines reach standard error too, not only the log file.
    bool isVerbose = false;
    std::string lang;  // "", "en" or "zh"
    std::string configPath;
    std::string sceneName;
    std::string sceneArgument;
    bool hasSceneArgument = false;
    std::string reportPath;
    bool autoplays = false;
    double autoplaySkill = 1;
    bool autoplayTours = false;
    AutoPlayer::Hands autoplayHands = AutoPlayer::Hands::touch;
};

}  // namespace engine
