#include "shell/EventScript.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <sstream>

#include "base/FileUtils.h"
#include "shell/NumberText.h"

namespace engine {

namespace {

bool toFloat(const std::string& text, float& out)
{
    double value = 0;
    if (!readWholeDouble(text, -1e6, 1e6, value)) return false;
    out = static_cast<float>(value);
    return true;
}

using Kind = EventScript::Action::Kind;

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

        const auto fail = [&](const std::string& what) {
            error = sourceName + ":" + std::to_string(number) + ": " + what;
            return false;
        };

        Line line;
        line.number = number;
        std::size_t at = 0;
        if (w[0] == "at") {
            if (w.size() < 2 || !readWholeLong(w[1], 1, 1L << 40, line.frame))
                return fail("'at' needs a frame number from 1");
            at = 2;
        } else if (w[0] == "on") {
            if (w.size() < 2) return fail("'on' needs a scene name");
            std::string name = w[1];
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
            if (at < w.size() && w[at].size() > 1 && w[at][0] == '+') {
                if (!readWholeLong(w[at].substr(1), 0, 1L << 40, line.delay))
                    return fail("bad delay '" + w[at] + "'");
                ++at;
            }
        } else {
            return fail("a line starts with 'at FRAME' or 'on SCENE', not '" + w[0] + "'");
        }
        if (at >= w.size()) return fail("missing action after the trigger");

        const std::string verb = w[at];
        const std::vector<std::string> args(w.begin() + static_cast<long>(at) + 1, w.end());
        const auto point = [&](std::size_t i, Vec2& p) {
            return toFloat(args[i], p.x) && toFloat(args[i + 1], p.y);
        };
        const auto finger = [&](std::size_t i, int& f) {
            if (args.size() <= i) return true;
            long value = 0;
            if (!readWholeLong(args[i], 1, 10, value)) return false;
            f = static_cast<int>(value);
            return true;
        };
        const auto add = [&](long offset, Kind kind, Vec2 location, int f) {
            Step step;
            step.offset = offset;
            step.action.kind = kind;
            step.action.location = location;
            step.action.finger = f;
            step.action.line = number;
            line.steps.push_back(step);
        };

        if (verb == "down" || verb == "move" || verb == "up") {
            Vec2 p;
            int f = 1;
            if (args.size() < 2 || args.size() > 3 || !point(0, p) || !finger(2, f))
                return fail("'" + verb + "' takes X Y [FINGER 1-10]");
            add(0,
                verb == "down"   ? Kind::TouchBegan
                : verb == "move" ? Kind::TouchMoved
                                 : Kind::TouchEnded,
                p, f);
        } else if (verb == "cancel") {
            int f = 1;
            if (args.size() > 1 || !finger(0, f)) return fail("'cancel' takes [FINGER 1-10]");
            add(0, Kind::TouchCancelled, {}, f);
        } else if (verb == "tap") {
            Vec2 p;
            if (args.size() != 2 || !point(0, p)) return fail("'tap' takes X Y");
            add(0, Kind::TouchBegan, p, 1);
            add(1, Kind::TouchEnded, p, 1);
        } else if (verb == "drag") {
            Vec2 from, to;
            long frames = 0;
            if (args.size() != 5 || !point(0, from) || !point(2, to) || !readWholeLong(args[4], 1, 100000, frames))
                return fail("'drag' takes X1 Y1 X2 Y2 FRAMES (FRAMES from 1)");
            add(0, Kind::TouchBegan, from, 1);
            for (long i = 1; i <= frames; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(frames);
                add(i, Kind::TouchMoved, from + (to - from) * t, 1);
            }
            add(frames, Kind::TouchEnded, to, 1);
        } else if (verb == "key") {
            static const std::pair<const char*, Key> desktopKeys[] = {
                {"space", Key::space}, {"enter", Key::enter}, {"left", Key::left}, {"right", Key::right},
                {"1", Key::digit1},    {"2", Key::digit2},    {"3", Key::digit3},  {"4", Key::digit4},
                {"p", Key::p}};
            const auto named = std::find_if(std::begin(desktopKeys), std::end(desktopKeys), [&](const auto& k) {
                return args.size() == 1 && args[0] == k.first;
            });
            if (args.size() == 1 && (args[0] == "back" || args[0] == "menu")) {
                add(0, args[0] == "back" ? Kind::BackKey : Kind::MenuKey, {}, 1);
            } else if (named != std::end(desktopKeys)) {
                add(0, Kind::DesktopKey, {}, 1);
                line.steps.back().action.key = named->second;
            } else {
                return fail("'key' takes back, menu, space, enter, left, right, 1, 2, 3, 4 or p");
            }
        } else if (verb == "wheel") {
            Vec2 p;
            double notches = 0;
            if (args.size() != 3 || !readWholeDouble(args[0], -100, 100, notches) || !point(1, p))
                return fail("'wheel' takes NOTCHES X Y");
            add(0, Kind::Wheel, p, 1);
            line.steps.back().action.notches = float(notches);
        } else if (verb == "hover") {
            Vec2 p;
            if (args.size() != 2 || !point(0, p)) return fail("'hover' takes X Y");
            add(0, Kind::Hover, p, 1);
        } else if (verb == "background" || verb == "foreground") {
            if (!args.empty()) return fail("'" + verb + "' takes nothing");
            add(0, verb == "background" ? Kind::Background : Kind::Foreground, {}, 1);
        } else {
            return fail("unknown action '" + verb + "'");
        }
        lines.push_back(std::move(line));
    }
    if (in.bad()) {
        error = sourceName + ": read error";
        return false;
    }
    for (Line& line : lines)
        if (line.sceneName.empty()) line.firedAt = line.frame;
    _lines = std::move(lines);
    _sourceName = sourceName;
    _entryCounts.clear();
    return true;
}

bool EventScript::checkSceneNames(const std::function<bool(const std::string&)>& isKnown, std::string& error) const
{
    for (const Line& line : _lines) {
        if (line.sceneName.empty() || isKnown(line.sceneName)) continue;
        error = _sourceName + ":" + std::to_string(line.number) + ": unknown scene '" + line.sceneName + "'";
        return false;
    }
    return true;
}

void EventScript::noteSceneEntered(const std::string& sceneName, long frame)
{
    int count = 0;
    for (auto& [name, n] : _entryCounts)
        if (name == sceneName) count = ++n;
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
        while (line.nextStep < line.steps.size() && line.firedAt + line.steps[line.nextStep].offset <= frame)
            due.push_back(line.steps[line.nextStep++].action);
    }
    return due;
}

std::size_t EventScript::getPendingCount() const
{
    std::size_t pending = 0;
    for (const Line& line : _lines) pending += line.steps.size() - line.nextStep;
    return pending;
}

}  // namespace engine
