/*
 * Checks how an argument list turns into ShellOptions, how a refused list is explained, and that
 * the usage text mentions the flags. The lists begin with the first flag, without a program name,
 * and each parse fills a fresh options object and error string.
 */
#include <gtest/gtest.h>

#include "shell/CommandLine.h"

using engine::CommandLine;
using engine::ShellOptions;

TEST(ShellCommandLineTest, ReadsEveryFlag)
{
    ShellOptions o;
    std::string error;
    // A value may follow its flag as the next argument or be joined by an equals sign, as in
    // --dt=0.02. The flag --screenshot-every takes two values, the interval and the directory.
    ASSERT_TRUE(CommandLine::parse(
        {"--headless", "--frames", "120",      "--dt=0.02",    "--realtime", "--seed",
         "7",          "--window", "800x600",  "--screenshot", "a.png",      "--screenshot-every",
         "10",         "shots",    "--events", "e.txt",        "--data-dir", "d",
         "--lang",     "zh",       "--config", "c.conf",       "--scene",    "game:35",
         "--report",   "r.json",   "--autoplay-tour", "--autoplay-input", "gamepad"},
        o, error))
        << error;
    EXPECT_TRUE(o.isHeadless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_DOUBLE_EQ(o.dt, 0.02);
    EXPECT_TRUE(o.isRealtime);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_EQ(o.windowHeight, 600);
    EXPECT_EQ(o.screenshotPath, "a.png");
    EXPECT_EQ(o.screenshotEvery, 10);
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_EQ(o.eventsPath, "e.txt");
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.lang, "zh");
    EXPECT_EQ(o.configPath, "c.conf");
    // The scene value is split at the colon: game:35 gives the name game and the argument 35, kept
    // as text.
    EXPECT_EQ(o.sceneName, "game");
    EXPECT_TRUE(o.hasSceneArgument);
    EXPECT_EQ(o.sceneArgument, "35");
    EXPECT_EQ(o.reportPath, "r.json");
    // Plain --autoplay is not in the list; the more specific autoplay flags switch playing on by
    // themselves.
    EXPECT_TRUE(o.autoplays);
    EXPECT_TRUE(o.autoplayTours);
    EXPECT_EQ(o.autoplayHands, engine::AutoPlayer::Hands::gamepad);
}

TEST(ShellCommandLineTest, RejectsBadFlagsNamingThem)
{
    // A number must be read to its end, so 12x is not taken as 12, and a switch such as --headless
    // refuses a value. The scene :3 has an argument but no name.
    const struct {
        std::vector<std::string> arguments;
        const char* mentioned;
    } cases[] = {
        {{"--bogus"}, "--bogus"},           {{"--frames"}, "--frames"},
        {{"--frames", "0"}, "--frames"},    {{"--frames", "12x"}, "--frames"},
        {{"--dt", "-1"}, "--dt"},           {{"--seed", "-3"}, "--seed"},
        {{"--window", "1280"}, "--window"}, {{"--window", "10x10"}, "--window"},
        {{"--lang", "fr"}, "--lang"},       {{"--screenshot-every", "5"}, "--screenshot-every"},
        {{"--headless=yes"}, "--headless"}, {{"--scene", ":3"}, "--scene"},
        {{"positional"}, "positional"},     {{"--autoplay-input", "feet"}, "--autoplay-input"},
    };
    for (const auto& c : cases) {
        ShellOptions o;
        std::string error;
        EXPECT_FALSE(CommandLine::parse(c.arguments, o, error)) << c.arguments[0];
        EXPECT_NE(error.find(c.mentioned), std::string::npos) << error;
    }
}

TEST(ShellCommandLineTest, UsageListsEveryFlag)
{
    const std::string usage = CommandLine::usage("dwell");
    // The list is kept by hand, so a new flag has to be added here to be covered.
    for (const char* flag :
         {"--headless", "--frames", "--dt", "--realtime", "--seed", "--window", "--screenshot",
          "--screenshot-every", "--events", "--data-dir", "--lang", "--config", "--scene", "--report", "--autoplay", "--autoplay-skill", "--autoplay-tour", "--autoplay-input"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}
