// FrameLoop: what calls a run's frames, one twin per platform. On the desktop
// a loop on the caller's thread paces them to the wall clock (or runs them
// back to back on the virtual clock) and returns the run's exit code when it
// is done. In the browser the page's timers or animation frames call them:
// run() returns at once and the page is told the exit code at the end. Both
// call the same FrameSteps, so a frame is the same function everywhere.
// Shares ownership of the steps until the run has finished.
#pragma once

#include <memory>
#include <string>

#include "base/Geometry.h"
#include "shell/ShellOptions.h"

namespace engine {

class FrameSteps {
public:
    virtual ~FrameSteps() = default;
    // The run has ended (frames done, quit asked): finish() comes next.
    virtual bool isDone() = 0;
    // Seconds from one frame to the next: the virtual clock's step, or the
    // director's interval on the wall clock.
    virtual double getFrameInterval() const = 0;
    virtual void stepFrame(float dt) = 0;
    // The platform's own back key (the browser's back gesture).
    virtual void pressBack() = 0;
    // The picture's new size, where the platform chooses it (the page, from
    // its window's shape and pixel ratio); laid out as a resized window is.
    virtual void resize(int width, int height) = 0;
    // A host dialog's text field, where the platform brings a keyboard of its
    // own (the page's text entry, which opens a phone's keyboard): its text
    // while one is open for typing (borrowed until the next frame), else null;
    // and an edit of it, the last `erased` characters taken off, then `added` put on.
    virtual const std::string* getTextInput() const = 0;
    virtual void editText(int erased, const std::string& added) = 0;
    // Where that field is drawn, window pixels from the bottom left (the page
    // lays its text entry over it); empty while none is open.
    virtual Rect getTextFieldFrame() const = 0;
    // After the last frame: saves, reports, shuts down; the exit code.
    virtual int finish() = 0;
};

class FrameLoop {
public:
    // Whether a run steps a fixed dt per frame, free of the wall clock (and
    // draws only the frames it must), so that it repeats exactly.
    static bool isOnVirtualClock(const ShellOptions& options);
    // Whether the window's size events give the picture's size. The desktop's
    // window pixels do; the browser's canvas reports CSS pixels, so there the
    // page works the size out and calls resize() instead.
    static bool isSizedByWindow();
    // Runs the frames until isDone(), then finish(): the exit code, or 0 where
    // the frames go on after this returns (the browser).
    static int run(std::shared_ptr<FrameSteps> steps, const ShellOptions& options);
};

}  // namespace engine
