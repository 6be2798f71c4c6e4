// The platform of the game screen: floor, screen-door wall and its leaves, lamps, the view beyond
// the track, the top sign band and the station wall. Sizes follow the game screen's layout
// (1536 design units per screen height, 2 units per pixel at 768 pixels).
#include "Drawings.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace contentgen {
namespace {

// Door centres of one car section, in pixels: doors start at 515 and 1398 units, leaves 200 wide.
constexpr double kDoorCentre[2] = {356.5, 798.0};
constexpr double kDoorHalfOpening = 100;  // the screen-door opening, in pixels either side
constexpr double kOutline = 2.5;
// Where waiting passengers stand, in floor pixels from the floor's top edge (the platform edge):
// places 77 px apart from 60 px down, each 14 px further out (the queue's slant), the first
// 100 px from the door's centre. Boarding, the queue closes up toward the edge.
constexpr double kWaitingHead = 60, kWaitingStep = 76.8, kSlant = 14.2;
constexpr double kQueueOffset = 100;
// The width of the notice board over the left of the screen, in pixels.
constexpr double kBoardWidth = 360;

Rgba styleColour(const DrawContext& d, const std::string& base, int id)
{
    static const char* accents[] = {"teal", "blue", "green", "orange", "purple", "red"};
    return d.palette[id > 0 ? accents[(id - 1) % 6] : base];
}

int idOf(const DrawContext& d, const char* key)
{
    return std::atoi(d.rec(key).c_str());
}

// A pair of shoe prints centred on (x, y), pointing up toward the train.
void footprints(Canvas& c, double x, double y, const Rgba& colour)
{
    for (int side : {-1, 1}) {
        c.ellipse(x + side * 7, y - 4 + side * 3, 5, 9);
        c.setColour(colour);
        cairo_fill(c.cr());
    }
}

void drawFloor(Canvas& c, const DrawContext& d)
{
    int id = idOf(d, "floorID");
    double w = c.width(), h = c.height();
    Rgba ink = d.palette["ink"];
    static const char* tiles[] = {"floorLight", "floorWarm", "greyLight"};
    Rgba tile = d.palette[tiles[(std::max(id, 1) - 1) % 3]];
    c.verticalGradient(0, 0, w, h, tile, tile.mix(ink, 0.1));
    // Tiles in light perspective: rows grow toward the viewer, every other tile a shade darker.
    Rgba joint = ink.withAlpha(0.1);
    std::vector<double> rows;
    for (double y = 40, step = 26; y < h; y += step, step += 5) rows.push_back(y);
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        for (double x = -400, k = 0; x < w + 400; x += 96, ++k) {
            if ((static_cast<int>(k) + static_cast<int>(r)) % 2) continue;
            double t0 = rows[r] / h, t1 = rows[r + 1] / h;
            auto at = [&](double gx, double t) { return gx + (gx - w / 2) * (0.02 + t * 0.5); };
            cairo_move_to(c.cr(), at(x, t0), rows[r]);
            cairo_line_to(c.cr(), at(x + 96, t0), rows[r]);
            cairo_line_to(c.cr(), at(x + 96, t1), rows[r + 1]);
            cairo_line_to(c.cr(), at(x, t1), rows[r + 1]);
            cairo_close_path(c.cr());
            c.setColour(ink.withAlpha(0.025));
            cairo_fill(c.cr());
        }
    }
    for (double y : rows) c.line(0, y, w, y, joint, 1.5);
    for (double x = -400; x < w + 400; x += 96)
        c.line(x + (x - w / 2) * 0.02, 38, x + (x - w / 2) * 0.52, h, joint, 1.5);
    // The platform edge: the coping stone, the yellow line and the tactile strip behind it.
    c.box(0, 0, w, 8, 0, d.palette["greyLight"], ink, 0);
    c.box(0, 0, w, 3, 0, d.palette["white"].withAlpha(0.8), ink, 0);
    c.line(0, 8, w, 8, ink.withAlpha(0.6), 1.5);
    c.box(0, 10, w, 5, 0, d.palette["amber"], ink, 0);
    c.box(0, 18, w, 18, 0, d.palette["amber"], ink, 0);
    c.line(0, 18, w, 18, d.palette["amberDark"], 1.5);
    c.line(0, 36, w, 36, d.palette["amberDark"], 1.5);
    for (double x = 5; x < w; x += 10) {
        for (double y : {23.0, 31.0}) {
            double dx = y > 25 ? 5 : 0;
            c.disc(x + dx, y, 2.2, d.palette["amberDark"], ink, 0);
            c.disc(x + dx - 0.6, y - 0.6, 0.9, d.palette["amberLight"], ink, 0);
        }
    }
    // At each door: a keep-clear zone where passengers alight, and the painted places of the two
    // queues, exactly where the waiting passengers stand.
    Rgba mark = styleColour(d, "teal", id);
    for (double centre : kDoorCentre) {
        cairo_rectangle(c.cr(), centre - 62, 40, 124, 64);
        c.setColour(mark.withAlpha(0.14));
        cairo_fill_preserve(c.cr());
        c.setColour(mark.withAlpha(0.6));
        cairo_set_line_width(c.cr(), 2);
        cairo_stroke(c.cr());
        for (double ax : {centre - 28, centre + 28}) {
            cairo_move_to(c.cr(), ax - 10, 62);
            cairo_line_to(c.cr(), ax, 76);
            cairo_line_to(c.cr(), ax + 10, 62);
            c.setColour(mark.withAlpha(0.7));
            cairo_set_line_width(c.cr(), 4);
            cairo_stroke(c.cr());
        }
        for (int side : {-1, 1}) {
            double headX = centre + side * kQueueOffset;
            cairo_move_to(c.cr(), headX, kWaitingHead - 16);
            cairo_line_to(c.cr(), headX + side * kSlant * 3.3, kWaitingHead + kWaitingStep * 3.3);
            c.setColour(mark.withAlpha(0.3));
            cairo_set_line_width(c.cr(), 3);
            cairo_stroke(c.cr());
            for (int place = 0; place < 4; ++place) {
                footprints(c, headX + side * kSlant * place, kWaitingHead + kWaitingStep * place,
                           mark.withAlpha(place == 0 ? 0.75 : 0.4));
            }
            cairo_move_to(c.cr(), headX - 9, kWaitingHead - 16);
            cairo_line_to(c.cr(), headX, kWaitingHead - 26);
            cairo_line_to(c.cr(), headX + 9, kWaitingHead - 16);
            c.setColour(mark.withAlpha(0.8));
            cairo_set_line_width(c.cr(), 4);
            cairo_stroke(c.cr());
        }
    }
}

void drawGate(Canvas& c, const DrawContext& d)
{
    int id = idOf(d, "platDoor");
    double w = c.width(), h = c.height();
    Rgba steel = d.palette["steel"], ink = d.palette["ink"];
    Rgba accent = styleColour(d, "teal", id);
    bool halfHeight = id % 3 == 2;
    double glassTop = halfHeight ? h * 0.45 : 34;
    // Glass panels between posts, with the door openings left clear, and reflections on the glass.
    cairo_rectangle(c.cr(), 0, glassTop, w, h - glassTop - 8);
    for (double centre : kDoorCentre) {
        cairo_rectangle(c.cr(), centre + kDoorHalfOpening, glassTop, -2 * kDoorHalfOpening, h);
    }
    cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    c.setColour(d.palette["glass"]);
    cairo_fill(c.cr());
    cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_WINDING);
    auto inDoor = [&](double x, double margin) {
        for (double centre : kDoorCentre) {
            if (std::abs(x - centre) < kDoorHalfOpening + margin) return true;
        }
        return false;
    };
    for (double x = 0; x < w; x += 110) {
        if (inDoor(x + 40, 30)) continue;
        c.line(x + 24, glassTop + 14, x + 10, glassTop + 64, d.palette["white"].withAlpha(0.55), 5);
        c.line(x + 40, glassTop + 14, x + 32, glassTop + 40, d.palette["white"].withAlpha(0.4), 3);
    }
    c.box(0, h - 40, w, 32, 0, ink.withAlpha(0.06), ink, 0);
    for (double x = 55; x < w; x += 110) {
        if (inDoor(x, 14)) continue;
        c.box(x - 5, glassTop, 10, h - glassTop, 2, steel, ink, 2);
        c.line(x - 1.5, glassTop + 2, x - 1.5, h - 4, d.palette["white"].withAlpha(0.7), 1.5);
    }
    for (double centre : kDoorCentre) {
        for (double x : {centre - kDoorHalfOpening - 16, centre + kDoorHalfOpening}) {
            c.box(x, glassTop, 16, h - glassTop, 3, steel, ink, kOutline);
            c.box(x + 3, glassTop + 3, 4, h - glassTop - 6, 2, d.palette["white"].withAlpha(0.6), ink, 0);
            c.box(x + 10, glassTop + 3, 4, h - glassTop - 6, 2, ink.withAlpha(0.12), ink, 0);
        }
    }
    // Header beam with the lamp seats and door numbers; a base rail at the platform edge.
    if (!halfHeight) {
        c.box(0, 0, w, 36, 0, steel, ink, kOutline);
        c.box(0, 2, w, 6, 0, d.palette["white"].withAlpha(0.55), ink, 0);
        c.box(0, 26, w, 10, 0, accent, ink, 0);
        c.line(0, 26, w, 26, ink, 1.5);
        c.line(0, 35, w, 35, ink, kOutline);
    } else {
        c.box(0, glassTop - 12, w, 14, 4, accent, ink, kOutline);
        c.box(2, glassTop - 10, w - 4, 4, 2, d.palette["white"].withAlpha(0.5), ink, 0);
    }
    c.box(0, h - 9, w, 9, 0, d.palette["greyDark"], ink, 0);
    c.line(0, h - 9, w, h - 9, ink, 1.5);
    for (int i = 0; i < 2; ++i) {
        double centre = kDoorCentre[i];
        if (!halfHeight) {
            c.box(centre - 25, 2, 50, 22, 6, ink, ink, 0);
            c.disc(centre + 42, 13, 10, d.palette["amber"], ink, 2);
            TextStyle num{14, ink, true, 0.5};
            c.text(std::to_string(i + 1), centre + 32, 3, 20, 20, num);
        }
    }
}

void drawLeaf(Canvas& c, const DrawContext& d)
{
    int id = idOf(d, "platDoor");
    bool right = d.p.value("side", "left") == "right";
    double w = c.width(), h = c.height();
    Rgba ink = d.palette["ink"], accent = styleColour(d, "teal", id);
    bool halfHeight = id % 3 == 2;
    double top = halfHeight ? h * 0.45 : 0;
    c.box(1, top + 1, w - 2, h - top - 2, 4, d.palette["steel"], ink, kOutline);
    c.box(3, top + 3, w - 6, 4, 2, d.palette["white"].withAlpha(0.6), ink, 0);
    c.box(8, top + 10, w - 16, h - top - 40, 3, d.palette["glassDoor"], ink, 2);
    cairo_save(c.cr());
    cairo_rectangle(c.cr(), 9, top + 11, w - 18, h - top - 42);
    cairo_clip(c.cr());
    c.line(w * 0.2, top + 90, w * 0.55, top + 10, d.palette["white"].withAlpha(0.55), 9);
    c.line(w * 0.45, top + 110, w * 0.8, top + 30, d.palette["white"].withAlpha(0.35), 4);
    cairo_restore(c.cr());
    c.box(8, h - 30, w - 16, 20, 3, d.palette["steel"].mix(ink, 0.1), ink, 1.5);
    // A sticker that reads at a glance: let passengers off first.
    double sy = top + (h - top) * 0.45;
    c.box(w * 0.2, sy, w * 0.6, w * 0.6, 8, accent, ink, 2);
    {
        double cx = w / 2, cy = sy + w * 0.3;
        cairo_move_to(c.cr(), cx + (right ? -1 : 1) * 16, cy);
        cairo_line_to(c.cr(), cx - (right ? -1 : 1) * 10, cy - 12);
        cairo_line_to(c.cr(), cx - (right ? -1 : 1) * 10, cy + 12);
        cairo_close_path(c.cr());
        c.setColour(d.palette["white"]);
        cairo_fill(c.cr());
    }
    // The rubber seal where the leaves meet.
    c.box(right ? 0 : w - 8, top, 8, h - top, 3, d.palette["greyDark"], ink, 1.5);
}

void drawLamp(Canvas& c, const DrawContext& d)
{
    bool on = d.p.value("on", false);
    double w = c.width(), h = c.height();
    Rgba ink = d.palette["ink"];
    c.box(1, 1, w - 2, h - 2, h * 0.4, ink, ink, 0);
    for (int i = 0; i < 3; ++i) {
        double cx = w * (0.25 + 0.25 * i), cy = h / 2;
        if (on) c.disc(cx, cy, h * 0.38, d.palette["red"].withAlpha(0.35), ink, 0);
        c.disc(cx, cy, h * 0.26, on ? d.palette["red"] : d.palette["greyDark"], ink, 0);
        c.disc(cx - 1.5, cy - 1.5, h * 0.09, d.palette["white"].withAlpha(on ? 0.85 : 0.3), ink, 0);
    }
}

void drawView(Canvas& c, const DrawContext& d)
{
    int id = idOf(d, "view");
    double w = c.width(), h = c.height();
    Rgba ink = d.palette["ink"];
    if (id == 0) {
        // The tunnel wall across the track: tiles, a band in the line colour and posters.
        c.verticalGradient(0, 0, w, h, d.palette["tunnel"], d.palette["tunnel"].mix(ink, 0.35));
        for (double y = 20; y < h; y += 28) c.line(0, y, w, y, ink.withAlpha(0.08), 1.5);
        c.box(0, h * 0.28, w, 22, 0, d.palette["teal"], ink, 0);
        for (int i = 0; i < 5; ++i) {
            double x = 60 + i * 270;
            c.box(x, h * 0.4, 170, 110, 6, d.palette["white"], ink, 3);
            static const char* colours[] = {"amber", "skyMid", "green", "orange", "purple"};
            c.box(x + 10, h * 0.4 + 10, 150, 60, 4, d.palette[colours[i]], ink, 0);
            c.disc(x + 130, h * 0.4 + 88, 12, d.palette[colours[(i + 2) % 5]], ink, 2);
            c.box(x + 14, h * 0.4 + 80, 80, 8, 3, ink.withAlpha(0.5), ink, 0);
        }
        c.box(0, h - 40, w, 40, 0, d.palette["greyDark"], ink, 0);
        return;
    }
    // An open-air station: sky, hills and the town beyond the track.
    c.verticalGradient(0, 0, w, h, d.palette["sky"], d.palette["backdrop"]);
    unsigned seed = static_cast<unsigned>(id) * 2654435761u;
    auto rnd = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % 1000 / 1000.0;
    };
    cairo_move_to(c.cr(), 0, h * 0.6);
    for (double x = 0; x <= w; x += 40)
        cairo_line_to(c.cr(), x, h * (0.45 + 0.12 * std::sin(x / 180.0 + id)));
    cairo_line_to(c.cr(), w, h);
    cairo_line_to(c.cr(), 0, h);
    cairo_close_path(c.cr());
    c.paintPath(d.palette["green"].mix(d.palette["backdrop"], 0.4), ink, 0);
    for (double x = 0; x < w; x += 50 + rnd() * 60) {
        double bh = 60 + rnd() * 140, bw = 40 + rnd() * 40;
        c.box(x, h - 40 - bh, bw, bh + 40, 3, d.palette["skyMid"].mix(ink, 0.15 + rnd() * 0.2), ink, 0);
        for (double wy = h - 30 - bh; wy < h - 50; wy += 18) {
            c.box(x + 8, wy, bw - 16, 6, 1, d.palette["white"].withAlpha(0.4), ink, 0);
        }
    }
    c.box(0, h - 30, w, 30, 0, d.palette["greyDark"], ink, 0);
}

// A station's name as its signs show it: large, then the other language small under it; Chinese
// first, the way the signs read, English first in a sign's English twin.
struct StationNames {
    std::string first;
    std::string second;
};

StationNames stationNames(const DrawContext& d)
{
    if (d.lang == "en-first") return {d.text("nameEn"), d.text("nameZh")};
    return {d.text("nameZh"), d.text("nameEn")};
}

void drawTopText(Canvas& c, const DrawContext& d)
{
    double w = c.width(), h = c.height();
    Rgba ink = d.palette["ink"];
    c.box(0, 0, w, h, 0, d.palette["steel"], ink, 0);
    c.box(0, 0, w, 5, 0, d.palette["white"].withAlpha(0.5), ink, 0);
    c.box(0, h - 8, w, 8, 0, ink, ink, 0);
    if (d.rec("toptext") == "0") return;
    // One hanging sign right of the notice board (which covers the left of every car section):
    // this station in both languages, with the line's colour and the way the trains run.
    static const char* colours[] = {"teal", "blue", "green", "orange", "purple", "red"};
    Rgba line = d.palette[colours[(std::atoi(d.rec("lineID").c_str()) + 5) % 6]];
    // A 4:3 window shows the first 1024 px of a section, its pause button at the right: the sign
    // ends short of it, so that its arrow shows at every window shape.
    double left = kBoardWidth + 40, right = std::min(w - 140, 1024.0 - 120), top = 8, bottom = h - 14;
    for (double x : {left + 60, right - 60}) c.box(x - 3, 0, 6, top + 4, 1, d.palette["greyDark"], ink, 0);
    c.box(left, top, right - left, bottom - top, 10, ink, ink, 0);
    c.box(left + 3, top + 3, right - left - 6, 4, 2, d.palette["white"].withAlpha(0.2), ink, 0);
    c.box(left + 14, top + 12, 14, bottom - top - 24, 4, line, ink, 0);
    TextStyle first{30, d.palette["white"], true, 0.5};
    TextStyle second{16, d.palette["amber"], false, 0.5};
    double mid = (left + right) / 2;
    const StationNames names = stationNames(d);
    // The names keep clear of the line's colour bar on the left and the arrow on the right.
    const double textWidth = right - left - 140;
    c.text(names.first, mid - textWidth / 2, top + 2, textWidth, (bottom - top) * 0.6, first);
    c.text(names.second, mid - textWidth / 2, top + (bottom - top) * 0.58, textWidth, (bottom - top) * 0.4,
           second);
    bool fromLeft = d.rec("direction") != "1";
    double ax = right - 50, ay = (top + bottom) / 2;
    double dir = fromLeft ? 1 : -1;
    cairo_move_to(c.cr(), ax - dir * 18, ay);
    cairo_line_to(c.cr(), ax + dir * 14, ay);
    cairo_move_to(c.cr(), ax + dir * 2, ay - 12);
    cairo_line_to(c.cr(), ax + dir * 16, ay);
    cairo_line_to(c.cr(), ax + dir * 2, ay + 12);
    c.setColour(d.palette["amber"]);
    cairo_set_line_width(c.cr(), 5);
    cairo_stroke(c.cr());
}

void drawWall(Canvas& c, const DrawContext& d)
{
    double w = c.width(), h = c.height();
    Rgba ink = d.palette["ink"];
    int id = idOf(d, "stationID");
    static const char* colours[] = {"teal", "blue", "green", "orange", "purple", "red"};
    Rgba accent = d.palette[colours[(id + 5) % 6]];
    c.verticalGradient(0, 0, w, h, d.palette["wall"], d.palette["wall"].mix(ink, 0.2));
    for (double y = 0; y < h; y += 24) c.line(0, y, w, y, ink.withAlpha(0.07), 1.5);
    for (double x = 0; x < w; x += 48) c.line(x, 0, x, h, ink.withAlpha(0.05), 1.5);
    c.box(w - 12, 0, 12, h, 0, accent, ink, 0);
    // The station's name plaque, below the notice board.
    double top = h * 0.27, ph = h * 0.2;
    c.box(14, top, w - 40, ph, 10, d.palette["white"], ink, 3);
    c.box(14, top, w - 40, 18, 6, accent, ink, 0);
    TextStyle first{40, ink, true, 0.5};
    TextStyle second{16, ink, false, 0.5};
    const StationNames names = stationNames(d);
    c.text(names.first, 18, top + 20, w - 48, ph * 0.5, first);
    c.text(names.second, 18, top + 20 + ph * 0.48, w - 48, ph * 0.35, second);
    // A kerb under the buttons.
    c.box(0, h * 0.85, w - 12, h * 0.15, 0, ink.withAlpha(0.12), ink, 0);
}

}  // namespace

void addPlatformDrawings(DrawingTable& table)
{
    table["floor"] = drawFloor;
    table["gate"] = drawGate;
    table["leaf"] = {drawLeaf, {{"side", {"left", "right"}}}};
    table["lamp"] = drawLamp;
    table["view"] = drawView;
    table["toptext"] = drawTopText;
    table["wall"] = drawWall;
}

}  // namespace contentgen
