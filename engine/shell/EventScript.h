// EventScript: scripted input for headless runs, read from a small line format
// (documented in the README) and handed out frame by frame. Each line says
// when (a frame number, or some frames after a scene was entered) and what (a
// touch phase, a tap, a drag, a key, going to the background or foreground,
// the window resized).
// The verbs are one table in the source: name, usage and reader.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "input/KeypadDelegate.h"

namespace engine {

class EventScript {
public:
    struct Action {
        enum class Kind {
            TouchBegan,
            TouchMoved,
            TouchEnded,
            TouchCancelled,
            BackKey,
            MenuKey,
            DesktopKey,
            Wheel,
            Hover,
            Background,
            Foreground,
            Gamepad,
            Resize
        };
        Kind kind = Kind::TouchBegan;
        int finger = 1;
        Vec2 location;         // Resize: the new width and height
        Key key = Key::space;  // DesktopKey
        float notches = 0;     // Wheel
        // Gamepad: an SDL game controller button pressed, or (button -1) the
        // left stick moved on one axis to a share of its travel (-1 to 1).
        int padButton = -1;
        int padAxis = -1;
        float padShare = 0;
        int line = 0;
    };

    // Reads the whole file; on failure returns false with "FILE:LINE: what" in
    // `error` and keeps nothing.
    bool load(const std::string& path, std::string& error);
    bool parse(const std::string& text, const std::string& sourceName, std::string& error);

    // False, with "FILE:LINE: unknown scene 'NAME'" in `error`, when an `on`
    // line names a scene `isKnown` does not know: it would wait for ever.
    bool checkSceneNames(const std::function<bool(const std::string&)>& isKnown, std::string& error) const;

    // Called once per scene the runner sees being entered, with the first
    // frame that can take input in it: "+0" actions run before that frame.
    void noteSceneEntered(const std::string& sceneName, long frame);
    // The actions due at `frame`, in file order; each is handed out once.
    std::vector<Action> takeActions(long frame);

    std::size_t lineCount() const { return _lines.size(); }
    bool isFinished() const { return getPendingCount() == 0; }
    // Actions not handed out yet.
    std::size_t getPendingCount() const;

private:
    struct Step {
        long offset = 0;  // frames after the line's trigger
        Action action;
    };
    struct Line {
        int number = 0;
        // An absolute trigger when sceneName is empty, else the occurrence-th entry of that scene.
        long frame = 0;
        std::string sceneName;
        int occurrence = 1;
        long delay = 0;
        std::vector<Step> steps;
        long firedAt = -1;  // frame the trigger fired, -1 while waiting
        std::size_t nextStep = 0;
    };

    std::vector<Line> _lines;
    std::string _sourceName;
    std::vector<std::pair<std::string, int>> _entryCounts;
};

}  // namespace engine
