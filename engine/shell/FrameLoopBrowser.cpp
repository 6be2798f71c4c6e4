#include "shell/FrameLoop.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include "base/Format.h"
#include "host/HostOverlay.h"
#include "http/HttpClient.h"
#include "scene/Director.h"

namespace engine {

namespace {

// A run on the virtual clock steps frames back to back for this long, then
// lets the page have its turn (input, drawing, replies) until the next tick.
constexpr double kSliceMilliseconds = 12;

struct BrowserLoop {
    std::shared_ptr<FrameSteps> steps;
    bool isOnVirtualClock = false;
    double lastMilliseconds = 0;
    bool wantsTextInput = false;  // as the page was last told
};

BrowserLoop* running = nullptr;  // owned; the run under way

void end(BrowserLoop* loop)
{
    emscripten_cancel_main_loop();
    running = nullptr;
    const int exitCode = loop->steps->finish();
    delete loop;
    // The page shows the report and tells a waiting test that the run is over.
    EM_ASM(
        {
            if (Module.onRunEnded) Module.onRunEnded($0);
        },
        exitCode);
}

// The page shows its text entry, holding the field's text, while a host
// dialog's text field is open: the canvas has no keyboard of its own on a phone.
void noteTextInput(BrowserLoop* loop)
{
    const std::string* text = loop->steps->getTextInput();
    if ((text != nullptr) == loop->wantsTextInput) return;
    loop->wantsTextInput = text != nullptr;
    EM_ASM(
        {
            if (Module.onTextInput) Module.onTextInput($0 != 0, UTF8ToString($1));
        },
        loop->wantsTextInput, text ? text->c_str() : "");
}

void tick(void* data)
{
    auto* loop = static_cast<BrowserLoop*>(data);
    FrameSteps& steps = *loop->steps;
    if (!loop->isOnVirtualClock) {
        if (steps.isDone()) return end(loop);
        const double now = emscripten_get_now();
        // A tab in the background gets no frames: coming back must not jump the game ahead.
        const float dt = static_cast<float>(std::min(0.25, (now - loop->lastMilliseconds) / 1000));
        loop->lastMilliseconds = now;
        steps.stepFrame(dt);
        noteTextInput(loop);
        return;
    }
    const double start = emscripten_get_now();
    do {
        if (steps.isDone()) return end(loop);
        // Each reply is taken on the frame after its request, as on the desktop's virtual
        // clock; the browser cannot block for it, so the frame waits for a later tick.
        if (HttpClient::getInstance()->hasRepliesUnderWay()) return;
        steps.stepFrame(static_cast<float>(steps.getFrameInterval()));
    } while (emscripten_get_now() - start < kSliceMilliseconds);
    noteTextInput(loop);
}

}  // namespace

// The page calls this on the browser's back gesture.
extern "C" EMSCRIPTEN_KEEPALIVE void dwellPressBack()
{
    if (running) running->steps->pressBack();
}

// The page calls this when its window's shape or pixel ratio changes.
extern "C" EMSCRIPTEN_KEEPALIVE void dwellResize(int width, int height)
{
    if (running) running->steps->resize(width, height);
}

// The page's text entry changed: `erased` characters off the end, `added` (UTF-8) on.
extern "C" EMSCRIPTEN_KEEPALIVE void dwellEditText(int erased, const char* added)
{
    if (running) running->steps->editText(erased, added ? added : "");
}

// Where the open text field is drawn, for the page's text entry to lie over
// it (web/dwell-dialogs.js): "" while none is open, else JSON
// {"field":[left,top,width,height],"picture":[w,h],"fontSize":f}, the
// picture's pixels from its top left corner. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dwellTextField()
{
    static std::string text;
    text.clear();
    const Rect field = running ? running->steps->getTextFieldFrame() : Rect();
    if (field.size.width <= 0 || field.size.height <= 0) return text.c_str();
    const Size picture = Director::getInstance()->getWindowSize();
    text = formatText("{\"field\":[%.2f,%.2f,%.2f,%.2f],\"picture\":[%.0f,%.0f],\"fontSize\":%.2f}", field.origin.x,
                      picture.height - field.getMaxY(), field.size.width, field.size.height, picture.width,
                      picture.height, HostOverlay::getFontSize());
    return text.c_str();
}

bool FrameLoop::isSizedByWindow()
{
    return false;
}

bool FrameLoop::isOnVirtualClock(const ShellOptions& options)
{
    // The page is always a window; a run given its frames is one to repeat.
    return options.frames > 0 && !options.isRealtime;
}

int FrameLoop::run(std::shared_ptr<FrameSteps> steps, const ShellOptions& options)
{
    auto* loop = new BrowserLoop{std::move(steps), isOnVirtualClock(options), emscripten_get_now()};
    running = loop;
    // Animation frames follow the display; a run on the virtual clock goes on
    // timers, which also tick where no frame is ever shown (a headless browser).
    emscripten_set_main_loop_arg(tick, loop, loop->isOnVirtualClock ? 1000 : 0, 0);
    return 0;
}

}  // namespace engine
