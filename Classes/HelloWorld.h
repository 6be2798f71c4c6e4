// HelloWorld: the title screen, the first scene the application runs. Building
// it checks the settings bundle (a failed check ends the process before
// anything is shown), preloads the sounds, sets the default language and
// starts the analytics session. A tap goes on to the main menu; on the first
// run it shows the terms in the host's web view first, and accepting them
// records the first run. The layer is the web view's delegate (borrowed by
// the bridge's receiver, which it leaves when it goes).
#pragma once

#include "network/WebViewDelegate.h"
#include "scene/Layer.h"

namespace engine {
class Scene;
}

class HelloWorld : public engine::Layer, public WebViewDelegate {
public:
    // A new scene holding a new title layer.
    static engine::Scene* scene();
    static HelloWorld* create();
    bool init() override;
    void onEnter() override;

    // The tap on the screen or its caption.
    void menuPlayCallback(engine::Ref* sender);
    // Enter and Space stand for the tap.
    bool keyPressed(engine::Key key) override;
    // The terms page's button: the first run is recorded 0.3 s later.
    void webViewClickedButtonAtIndex(int index) override;
    // Reports the first run, records it in the save and opens the main menu.
    void firstRun(float dt = 0);
    // The analytics session set-up.
    void addFlurry();
    // Decodes the main menu's pictures ahead, once the title has been up a moment.
    void preloadMenu(float dt = 0);

    bool isBusy() const { return busy; }
    bool hasAccepted() const { return accepted; }

private:
    // A tap is being handled.
    bool busy = false;
    // The terms were accepted and the main menu is on its way: later taps do
    // nothing (they would show the terms again over the menu).
    bool accepted = false;
};
