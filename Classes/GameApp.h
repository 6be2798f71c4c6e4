// GameApp: the system's application object. The engine reports the
// application's life through it: launch, going to the background and coming
// back. Exactly one exists, made by nativeInit on the first start; whoever
// receives it from there owns it for the rest of the process.
#pragma once

#include <functional>

#include "scene/Application.h"

class GameApp : public engine::Application {
public:
    // Screen scale 768 ÷ window height, 60 frames a second, the sprite
    // language rule, the first scene.
    bool applicationDidFinishLaunching() override;
    // Stops the frames, writes the save data, pauses the music, ends the
    // "StartGame" timed event.
    void applicationDidEnterBackground() override;
    // Resumes the frames; the music only when no paused game is showing.
    void applicationWillEnterForeground() override;
    // Makes the running screen again at the new window size, with the scale
    // 768 ÷ window height, where it can be made again now.
    bool applicationDidResize() override;
    // Stores the language as the save text "setting_lang": "0" English, "1" Chinese.
    void setLanguage(engine::Language language) override;

    // How the application reaches the game screen that is alive: by default
    // GameLayer::sharedGame(); the tests stand in for it (null functions: no
    // game). `pauseLayer` pauses the game and shows its pause overlay unless
    // it is paused already; `isPaused` says whether it is paused.
    static void setSharedGame(std::function<bool()> isPaused, std::function<void()> pauseLayer);

private:
    static std::function<bool()> _isSharedGamePaused;
    static std::function<void()> _pauseSharedGame;
};
