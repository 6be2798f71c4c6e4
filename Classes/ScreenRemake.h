// ScreenRemake: the screens a resized window has made again at its new size,
// and how each is made from the one running (from the record it shows). A
// screen that is busy keeps its layout, scaled to the window, until it can be
// made again: an overlay open on it, a request under way, a transition, or a
// screen not in the table (the game, whose game would be lost; the quiz,
// whose question would be drawn again; the boards that count up; the title).
// Holds nothing: the running screen is the director's.
#pragma once

namespace engine {
class Scene;
}

class ScreenRemake {
public:
    // The running screen created anew at the director's window size and
    // scale (autoreleased, not yet run), or null when it cannot be now.
    static engine::Scene* createAgain();
    // Whether createAgain would create one: asked before the scale is
    // changed for it.
    static bool canCreateAgain();
};
