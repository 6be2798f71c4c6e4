#include <gtest/gtest.h>

#include <cstdlib>

#include "data/GameSettings.h"

int main(int argc, char** argv)
{
    // Nothing in a test may open a window or a sound card.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // As the program does before its shell reads the settings.
    GameSettings::addDefaults();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
