/*
 * Turns a text script into timed input actions and hands them out as frames pass. parse() splits
 * each line into a trigger and an action, and the verb's reader expands that action into steps,
 * each with a frame offset from the trigger. A line then waits until it has a firing frame: lines
 * with a frame number get theirs at parsing, scene lines when noteSceneEntered() counts the entry
 * they name. takeActions() walks the fired lines and moves each one's cursor past the steps it
 * returns. For a "+0" step to come out on its own frame, the entry must be noted before the
 * actions of that frame are taken.
 */
#include "shell/EventScript.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <sstream>

#include "base/FileUtils.h"
#include "shell/NumberText.h"

namespace engine {

namespace {

// The limit of a million either way keeps the value well inside a float's range, so the narrowing
// cast can round but not overflow. `out` is untouched on failure.
bool toFloat(const std::string& text, float& out)
{
    double value = 0;
    if (!readWholeDouble(text, -1e6, 1e6, value)) return false;
    out = static_cast<float>(value);
    return true;
}

using Action = EventScript::Action;
using Kind = Action::Kind;
using Args = std::vector<std::string>;
// What one line asks for: each action with its frame offset from the trigger.
using Timeline = std::vector<std::pair<long, Action>>;

// Reads args[i] and args[i + 1] without a bounds check, so callers test the argument count first.
// When only the second number is bad, p.x has already been changed.
bool readPoint(const Args& args, std::size_t i, Vec2& p)
{
    return toFloat(args[i], p.x) && toFloat(args[i + 1], p.y);
}

// An optional finger number at args[i], 1 when absent.
bool readFinger(const Args& args, std::size_t i, int& finger)
{
    // Absent counts as success and leaves `finger` alone, so the default of 1 is really the value
    // the caller set beforehand.
    if (args.size() <= i) return true;
    long value = 0;
    if (!readWholeLong(args[i], 1, 10, value)) return false;
    finger = static_cast<int>(value);
    return true;
}

// Leaves `line` at 0; parse() fills it in for every action once the reader has returned.
Action makeAction(Kind kind, Vec2 location = {}, int finger = 1)
{
    Action action;
    action.kind = kind;
    action.location = location;
    action.finger = finger;
    return action;
}

// down, move, up: X Y [FINGER].
template <Kind kind>
bool readTouch(const Args& args, Timeline& out)
{
    Vec2 p;
    int finger = 1;
    // The order matters: the count is tested before readPoint() indexes the arguments, and ||
    // stops at the first failure.
    if (args.size() < 2 || args.size() > 3 || !readPoint(args, 0, p) || !readFinger(args, 2, finger))
        return false;
    out.emplace_back(0, makeAction(kind, p, finger));
    return true;
}

bool readCancel(const Args& args, Timeline& out)
{
    int finger = 1;
    if (args.size() > 1 || !readFinger(args, 0, finger)) return false;
    out.emplace_back(0, makeAction(Kind::TouchCancelled, {}, finger));
    return true;
}

// The finger goes down on the trigger frame and up on the next, so "at 60 tap 10 20" presses on
// frame 60 and releases on frame 61.
bool readTap(const Args& args, Timeline& out)
{
    Vec2 p;
    if (args.size() != 2 || !readPoint(args, 0, p)) return false;
    out.emplace_back(0, makeAction(Kind::TouchBegan, p));
    out.emplace_back(1, makeAction(Kind::TouchEnded, p));
    return true;
}

bool readDrag(const Args& args, Timeline& out)
{
    Vec2 from, to;
    long frames = 0;
    if (args.size() != 5 || !readPoint(args, 0, from) || !readPoint(args, 2, to) ||
        !readWholeLong(args[4], 1, 100000, frames))
        return false;
    out.emplace_back(0, makeAction(Kind::TouchBegan, from));
    // Counting from 1 puts the first move one frame after the press and makes the last one land on
    // `to`. "drag 0 0 100 0 4" moves to x = 25, 50, 75 and 100 at offsets 1 to 4.
    for (long i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        out.emplace_back(i, makeAction(Kind::TouchMoved, from + (to - from) * t));
    }
    // Shares its frame with the last move. It has to be added after that move, because steps are
    // handed out in the order they are stored.
    out.emplace_back(frames, makeAction(Kind::TouchEnded, to));
    return true;
}

bool readKey(const Args& args, Timeline& out)
{
    struct NamedKey {
        const char* name;
        Kind kind;
        Key key;  // for desktop keys
    };
    // Key::space in the back and menu rows only fills the column: the key is copied for DesktopKey
    // rows alone.
    static const NamedKey keys[] = {{"back", Kind::BackKey, Key::space},
                                    {"menu", Kind::MenuKey, Key::space},
                                    {"space", Kind::DesktopKey, Key::space},
                                    {"enter", Kind::DesktopKey, Key::enter},
                                    {"left", Kind::DesktopKey, Key::left},
                                    {"right", Kind::DesktopKey, Key::right},
                                    {"up", Kind::DesktopKey, Key::up},
                                    {"down", Kind::DesktopKey, Key::down},
                                    {"1", Kind::DesktopKey, Key::digit1},
                                    {"2", Kind::DesktopKey, Key::digit2},
                                    {"3", Kind::DesktopKey, Key::digit3},
                                    {"4", Kind::DesktopKey, Key::digit4},
                                    {"p", Kind::DesktopKey, Key::p},
                                    {"tab", Kind::DesktopKey, Key::tab},
                                    {"shift+left", Kind::DesktopKey, Key::shiftLeft},
                                    {"shift+right", Kind::DesktopKey, Key::shiftRight}};
    if (args.size() != 1) return false;
    const auto named =
        std::find_if(std::begin(keys), std::end(keys), [&](const NamedKey& k) { return args[0] == k.name; });
    if (named == std::end(keys)) return false;
    Action action = makeAction(named->kind);
    if (named->kind == Kind::DesktopKey) action.key = named->key;
    out.emplace_back(0, action);
    return true;
}

bool readWheel(const Args& args, Timeline& out)
{
    Vec2 p;
    double notches = 0;
    // The notch count comes first and the point starts at args[1]. Fractions and negative counts
    // are accepted.
    if (args.size() != 3 || !readWholeDouble(args[0], -100, 100, notches) || !readPoint(args, 1, p))
        return false;
    Action action = makeAction(Kind::Wheel, p);
    action.notches = float(notches);
    out.emplace_back(0, action);
    return true;
}

bool readHover(const Args& args, Timeline& out)
{
    Vec2 p;
    if (args.size() != 2 || !readPoint(args, 0, p)) return false;
    out.emplace_back(0, makeAction(Kind::Hover, p));
    return true;
}

// pad BUTTON (SDL's names: a, b, x, start, dpup, leftshoulder, ...) or pad leftx|lefty|rightx SHARE.
bool readPad(const Args& args, Timeline& out)
{
    Action action = makeAction(Kind::Gamepad);
    if (args.size() == 1) {
        // SDL decides which names are valid, so a button missing from the usage text is still
        // accepted here if SDL knows it.
        action.padButton = SDL_GameControllerGetButtonFromString(args[0].c_str());
        if (action.padButton == SDL_CONTROLLER_BUTTON_INVALID) return false;
    } else if (args.size() == 2 && (args[0] == "leftx" || args[0] == "lefty" || args[0] == "rightx")) {
        // padButton stays at -1 on this path, which is what marks the action as a stick movement
        // and not a button press.
        action.padAxis = SDL_GameControllerGetAxisFromString(args[0].c_str());
        double share = 0;
        if (!readWholeDouble(args[1], -1, 1, share)) return false;
        action.padShare = float(share);
    } else {
        return false;
    }
    out.emplace_back(0, action);
    return true;
}

// resize W H: the window's new size in pixels, within the bounds of --window.
bool readResize(const Args& args, Timeline& out)
{
    long width = 0, height = 0;
    if (args.size() != 2 || !readWholeLong(args[0], 64, 16384, width) ||
        !readWholeLong(args[1], 64, 16384, height))
        return false;
    // The size travels in `location`: width as x, height as y.
    out.emplace_back(0, makeAction(Kind::Resize, {float(width), float(height)}));
    return true;
}

// background, foreground: no arguments.
template <Kind kind>
bool readApplicationState(const Args& args, Timeline& out)
{
    if (!args.empty()) return false;
    out.emplace_back(0, makeAction(kind));
    return true;
}

// The actions of the events file; a line that does not read gets "'VERB' takes USAGE".
struct Verb {
    const char* name;
    const char* usage;
    bool (*read)(const Args& args, Timeline& out);
};
// parse() takes the first row whose name equals the verb exactly, case included. A new verb needs
// a row here and a reader that checks its own argument count, since parse() passes on whatever
// follows the verb. The usage text completes the sentence "'VERB' takes ...".
const Verb verbs[] = {
    {"down", "X Y [FINGER 1-10]", readTouch<Kind::TouchBegan>},
    {"move", "X Y [FINGER 1-10]", readTouch<Kind::TouchMoved>},
    {"up", "X Y [FINGER 1-10]", readTouch<Kind::TouchEnded>},
    {"cancel", "[FINGER 1-10]", readCancel},
    {"tap", "X Y", readTap},
    {"drag", "X1 Y1 X2 Y2 FRAMES (FRAMES from 1)", readDrag},
    {"key", "back, menu, space, enter, left, right, up, down, 1, 2, 3, 4, p, tab, shift+left or shift+right",
     readKey},
    {"pad",
     "BUTTON (a, b, x, start, dpup, dpdown, dpleft, dpright, leftshoulder, rightshoulder) or "
     "leftx|lefty|rightx SHARE "
     "(-1 to 1)",
     readPad},
    {"wheel", "NOTCHES X Y", readWheel},
    {"hover", "X Y", readHover},
    {"background", "nothing", readApplicationState<Kind::Background>},
    {"foreground", "nothing", readApplicationState<Kind::Foreground>},
    {"resize", "WIDTH HEIGHT (64 to 16384 pixels each)", readResize},
};

}  // namespace

bool EventScript::load(const std::string& path, std::string& error)
{
    std::string text;
    if (const int readError = FileUtils::readFileAtPath(path, text); readError != 0) {
        error = path + ": cannot read the events file: " + std::strerror(readError);
        return false;
    }
    return parse(text, path, error);
}

// Works on local lines and touches the members only after the last line has been read, so a bad
// line leaves the object as it was.
bool EventScript::parse(const std::string& text, const std::string& sourceName, std::string& error)
{
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // A word starting with '#' begins a comment ("Scene#2" is a name, not a comment).
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string word; words >> word && word[0] != '#';) w.push_back(word);
        if (w.empty()) continue;

        // Returns false so that a caller can set the error and leave in a single return statement.
        const auto fail = [&](const std::string& what) {
            error = sourceName + ":" + std::to_string(number) + ": " + what;
            return false;
        };

        Line line;
        line.number = number;
        // Index of the first word after the trigger: 2 for "at 60 tap 1 2", 3 when a scene trigger
        // has a delay, as in "on Menu +5 tap 1 2".
        std::size_t at = 0;
        if (w[0] == "at") {
            if (w.size() < 2 || !readWholeLong(w[1], 1, maxFrameCount, line.frame))
                return fail("'at' needs a frame number from 1");
            at = 2;
        } else if (w[0] == "on") {
            if (w.size() < 2) return fail("'on' needs a scene name");
            std::string name = w[1];
            // "Menu#2" is cut at the '#': "2" becomes the occurrence and "Menu" the name. Without
            // a '#', occurrence keeps its default of 1, the first entry. "Menu#" fails because the
            // empty number does not read.
            if (const auto sharp = name.find('#'); sharp != std::string::npos) {
                long occurrence = 0;
                if (!readWholeLong(name.substr(sharp + 1), 1, 1 << 20, occurrence))
                    return fail("bad entry number in '" + name + "'");
                line.occurrence = static_cast<int>(occurrence);
                name.resize(sharp);
            }
            if (name.empty()) return fail("'on' needs a scene name");
            line.sceneName = name;
            at = 2;
            // A lone "+" is not taken as a delay; it falls through to the verb lookup and is
            // reported as an unknown action.
            if (at < w.size() && w[at].size() > 1 && w[at][0] == '+') {
                if (!readWholeLong(w[at].substr(1), 0, maxFrameCount, line.delay))
                    return fail("bad delay '" + w[at] + "'");
                ++at;
            }
        } else {
            return fail("a line starts with 'at FRAME' or 'on SCENE', not '" + w[0] + "'");
        }
        if (at >= w.size()) return fail("missing action after the trigger");

        const std::string verb = w[at];
        const Args args(w.begin() + static_cast<long>(at) + 1, w.end());
        const auto known =
            std::find_if(std::begin(verbs), std::end(verbs), [&](const Verb& v) { return verb == v.name; });
        if (known == std::end(verbs)) return fail("unknown action '" + verb + "'");
        Timeline timeline;
        if (!known->read(args, timeline)) return fail("'" + verb + "' takes " + known->usage);
        // Readers know nothing of line numbers, so each action is stamped here. The steps keep the
        // reader's order, which must not go back in time: takeActions() stops at a line's first
        // step that is not due yet.
        for (auto& [offset, action] : timeline) {
            action.line = number;
            line.steps.push_back({offset, action});
        }
        lines.push_back(std::move(line));
    }
    if (in.bad()) {
        error = sourceName + ": read error";
        return false;
    }
    // Lines with a frame number count as fired from the start, which leaves a negative firedAt to
    // mean only "waiting for a scene".
    for (Line& line : lines)
        if (line.sceneName.empty()) line.firedAt = line.frame;
    _lines = std::move(lines);
    _sourceName = sourceName;
    // Entries counted for an earlier script must not count towards the occurrences of this one.
    _entryCounts.clear();
    return true;
}

// Stops at the first unknown name in file order. Lines triggered by a frame number have no scene
// name and are passed over.
bool EventScript::checkSceneNames(const std::function<bool(const std::string&)>& isKnown,
                                  std::string& error) const
{
    for (const Line& line : _lines) {
        if (line.sceneName.empty() || isKnown(line.sceneName)) continue;
        error = _sourceName + ":" + std::to_string(line.number) + ": unknown scene '" + line.sceneName + "'";
        return false;
    }
    return true;
}

// Every entry is counted, even of scenes the script does not name. With "on Menu#2 +5", the first
// entry makes the count 1 and matches nothing; a second one noted with frame 300 sets firedAt to
// 305. A line fires once, as the count never returns to the same number.
void EventScript::noteSceneEntered(const std::string& sceneName, long frame)
{
    int count = 0;
    for (auto& [name, n] : _entryCounts)
        if (name == sceneName) count = ++n;
    // Zero means the loop found no such name, since a stored count is at least 1.
    if (count == 0) _entryCounts.emplace_back(sceneName, count = 1);
    for (Line& line : _lines)
        if (line.firedAt < 0 && line.sceneName == sceneName && line.occurrence == count)
            line.firedAt = frame + line.delay;
}

std::vector<EventScript::Action> EventScript::takeActions(long frame)
{
    std::vector<Action> due;
    for (Line& line : _lines) {
        if (line.firedAt < 0) continue;
        // Testing with <= and not == means that steps whose frame was skipped, or whose trigger
        // was noted late, are handed out together at the next call. nextStep moves on with each
        // one, so none comes out twice.
        while (line.nextStep < line.steps.size() && line.firedAt + line.steps[line.nextStep].offset <= frame)
            due.push_back(line.steps[line.nextStep++].action);
    }
    return due;
}

// Counts actions, not lines: a tap adds 2 and a drag over 4 frames adds 6. A line whose scene is
// never entered keeps all its steps pending, so isFinished() stays false.
std::size_t EventScript::getPendingCount() const
{
    std::size_t pending = 0;
    for (const Line& line : _lines) pending += line.steps.size() - line.nextStep;
    return pending;
}

}  // namespace engine
