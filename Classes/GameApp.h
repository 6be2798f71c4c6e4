// GameApp: the system's application object. The engine reports the
// application's life through it: launch, going to the background and coming
// back. Exactly one exists, made by nativeInit on the first start; whoever
// receives it from there owns it for the rest of the process.
#pragma once

#include "scene/Application.h"

class GameApp : public engine::Application {
public:
    // Screen scale 768 ÷ window height, 60 frames a second, the sprite
    // language rule, the first scene.
    bool applicationDidFinishLaunching() override;
    // Stops the frames, writes the save data, pauses the music, ends the
    // "StartGame" timed event.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
