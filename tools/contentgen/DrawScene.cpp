// Full-screen backgrounds, bars, the route map, route diagrams, tutorial pages, souvenirs and the
// short sparkle, coin and car sequences.
#include "Drawings.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace contentgen {
namespace {

Rgba routeColour(const DrawContext& d, const std::string& lineId)
{
    static const char* colours[] = {"red", "teal", "green", "orange", "purple", "blue", "amber"};
    return d.palette[colours[(std::atoi(lineId.c_str()) + 6) % 7]];
}

constexpr double kOutline = 2.5;

// A small deterministic generator, so that every scene detail lands in the same place each run.
struct Scatter {
    unsigned seed;
    double next()
    {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 8) % 10000) / 10000.0;
    }
};

// A distant skyline between `top` and `base`: blocks in sky tones with rows of lit windows.
void skyline(Canvas& c, const DrawContext& d, double top, double base, unsigned seed)
{
    Rgba sky = d.palette["backdrop"], ink = d.palette["ink"];
    Scatter r{seed};
    for (int layer = 0; layer < 2; ++layer) {
        Rgba tone = sky.mix(ink, layer ? 0.26 : 0.14);
        for (double x = -20 - layer * 40; x < c.width();) {
            double bw = 60 + r.next() * 90, bh = (base - top) * (0.35 + r.next() * 0.65) * (layer ? 0.8 : 1);
            c.box(x, base - bh, bw, bh + 2, 3, tone, ink, 0);
            if (r.next() > 0.6) c.box(x + bw * 0.4, base - bh - 18, 4, 18, 0, tone, ink, 0);
            for (double wy = base - bh + 12; wy < base - 10; wy += 18) {
                for (double wx = x + 10; wx < x + bw - 14; wx += 16) {
                    c.box(wx, wy, 8, 9, 1, d.palette["white"].withAlpha(layer ? 0.28 : 0.38), ink, 0);
                }
            }
            x += bw + 6 + r.next() * 30;
        }
    }
}

// A wall of large glazed tiles from y0 to y1 with a darker skirting at the bottom.
void tiledWall(Canvas& c, const DrawContext& d, double y0, double y1, const Rgba& tile)
{
    double w = c.width();
    Rgba ink = d.palette["ink"];
    c.box(0, y0, w, y1 - y0, 0, tile, ink, 0);
    for (double y = y0 + 34; y < y1 - 20; y += 34) c.line(0, y, w, y, ink.withAlpha(0.08), 1.5);
    int row = 0;
    for (double y = y0; y < y1 - 20; y += 34, ++row) {
        for (double x = (row % 2) * 34; x < w; x += 68) c.line(x, y, x, y + 34, ink.withAlpha(0.08), 1.5);
    }
    c.box(0, y1 - 22, w, 22, 0, tile.mix(ink, 0.22), ink, 0);
    c.line(0, y1 - 22, w, y1 - 22, ink, kOutline);
}

// The width of a 16:9 window at the 768 pixels pictures are drawn for.
constexpr double kSixteenByNineWidth = 1366;

// The platform floor from `top` down: coping, the yellow line with its tactile dots, then tiles
// in light perspective seen from x = `centre`, the same as the game's floor.
void platformFloor(Canvas& c, const DrawContext& d, double top, const Rgba& tile, double centre)
{
    double w = c.width(), h = c.height();
    Rgba ink = d.palette["ink"];
    c.verticalGradient(0, top, w, h - top, tile, tile.mix(ink, 0.12));
    double y = top + 34, step = 22;
    std::vector<double> rows;
    for (; y < h; y += step, step += 5) rows.push_back(y);
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        for (double x = -400, k = 0; x < w + 400; x += 110, ++k) {
            if ((static_cast<int>(k) + static_cast<int>(i)) % 2) continue;
            double t0 = (rows[i] - top) / (h - top), t1 = (rows[i + 1] - top) / (h - top);
            auto at = [&](double gx, double t) { return gx + (gx - centre) * t * 0.5; };
            cairo_move_to(c.cr(), at(x, t0), rows[i]);
            cairo_line_to(c.cr(), at(x + 110, t0), rows[i]);
            cairo_line_to(c.cr(), at(x + 110, t1), rows[i + 1]);
            cairo_line_to(c.cr(), at(x, t1), rows[i + 1]);
            cairo_close_path(c.cr());
            c.setColour(ink.withAlpha(0.03));
            cairo_fill(c.cr());
        }
    }
    for (double ry : rows) c.line(0, ry, w, ry, ink.withAlpha(0.09), 1.5);
    for (double x = -400; x < w + 400; x += 110)
        c.line(x, top + 34, x + (x - centre) * 0.5, h, ink.withAlpha(0.09), 1.5);
    c.box(0, top, w, 8, 0, d.palette["greyLight"], ink, 0);
    c.box(0, top, w, 3, 0, d.palette["white"].withAlpha(0.8), ink, 0);
    c.line(0, top + 8, w, top + 8, ink.withAlpha(0.6), 1.5);
    c.box(0, top + 12, w, 18, 0, d.palette["amber"], ink, 0);
    c.line(0, top + 12, w, top + 12, d.palette["amberDark"], 1.5);
    c.line(0, top + 30, w, top + 30, d.palette["amberDark"], 1.5);
    for (double x = 5; x < w; x += 10) {
        double dy = static_cast<int>(x / 10) % 2 ? 4.5 : -4.5;
        c.disc(x, top + 21 + dy, 2.2, d.palette["amberDark"], ink, 0);
    }
}

// A steel column with a base and a cap, outlined like the platform's pieces.
void column(Canvas& c, const DrawContext& d, double x, double y0, double y1, double width)
{
    Rgba ink = d.palette["ink"];
    drawBandedBox(c, d, x - width / 2, y0, width, y1 - y0, 3, d.palette["steel"], kOutline);
    c.box(x - width / 2 + 4, y0 + 6, width * 0.22, y1 - y0 - 12, 2, d.palette["white"].withAlpha(0.5), ink,
          0);
    c.box(x - width / 2 - 6, y1 - 16, width + 12, 16, 3, d.palette["greyDark"], ink, kOutline);
    c.box(x - width / 2 - 6, y0, width + 12, 12, 3, d.palette["greyDark"], ink, kOutline);
}

// The roof of a station hall: a steel band with its lights along the top of the picture.
void roof(Canvas& c, const DrawContext& d, double depth)
{
    double w = c.width();
    Rgba ink = d.palette["ink"];
    c.box(-4, -4, w + 8, depth + 4, 0, d.palette["steel"], ink, kOutline);
    c.box(0, 0, w, depth * 0.35, 0, d.palette["white"].withAlpha(0.35), ink, 0);
    c.box(0, depth - 10, w, 8, 0, ink.withAlpha(0.12), ink, 0);
    for (double x = 90; x < w; x += 180) {
        c.box(x - 40, depth - 2, 80, 10, 4, d.palette["white"], ink, 2);
        cairo_move_to(c.cr(), x - 40, depth + 8);
        cairo_line_to(c.cr(), x + 40, depth + 8);
        cairo_line_to(c.cr(), x + 90, depth + 90);
        cairo_line_to(c.cr(), x - 90, depth + 90);
        cairo_close_path(c.cr());
        cairo_pattern_t* glow = cairo_pattern_create_linear(0, depth + 8, 0, depth + 90);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.35);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
        cairo_set_source(c.cr(), glow);
        cairo_fill(c.cr());
        cairo_pattern_destroy(glow);
    }
}

// A departure board: a navy screen with amber rows and a clock disc beside it.
void departureBoard(Canvas& c, const DrawContext& d, double x, double y, double w, double h)
{
    Rgba ink = d.palette["ink"];
    c.line(x + w * 0.2, y - 30, x + w * 0.2, y, d.palette["greyDark"], 4);
    c.line(x + w * 0.8, y - 30, x + w * 0.8, y, d.palette["greyDark"], 4);
    drawBandedBox(c, d, x, y, w, h, 10, ink, kOutline);
    double rowH = (h - 24) / 3;
    static const double lengths[] = {0.62, 0.5, 0.7};
    for (int i = 0; i < 3; ++i) {
        double ry = y + 12 + i * rowH;
        c.box(x + 14, ry + rowH * 0.2, 40, rowH * 0.6, 4, d.palette[i == 0 ? "green" : "teal"], ink, 0);
        c.box(x + 64, ry + rowH * 0.3, (w - 160) * lengths[i], rowH * 0.4, 3,
              d.palette["amber"].withAlpha(0.9), ink, 0);
        c.box(x + w - 80, ry + rowH * 0.3, 62, rowH * 0.4, 3, d.palette["amberLight"].withAlpha(0.8), ink, 0);
    }
}

void clockFace(Canvas& c, const DrawContext& d, double cx, double cy, double r)
{
    Rgba ink = d.palette["ink"];
    c.disc(cx, cy, r, d.palette["white"], ink, kOutline + 1);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        c.line(cx + std::cos(a) * r * 0.78, cy + std::sin(a) * r * 0.78, cx + std::cos(a) * r * 0.9,
               cy + std::sin(a) * r * 0.9, ink, i % 3 ? 1.5 : 3);
    }
    c.line(cx, cy, cx + r * 0.45, cy - r * 0.3, ink, 4);
    c.line(cx, cy, cx - r * 0.1, cy - r * 0.7, ink, 3);
    c.disc(cx, cy, 4, d.palette["red"], ink, 0);
}

// A train standing at the platform, seen from the side between y0 and y1: body, roof band,
// windows with reflections, the belt and the doors.
void trainSide(Canvas& c, const DrawContext& d, double y0, double y1)
{
    double w = c.width(), h = y1 - y0;
    Rgba ink = d.palette["ink"];
    drawBandedBox(c, d, -20, y0, w + 40, h, 14, d.palette["trainBody"], kOutline);
    c.box(-20, y0 + 2, w + 40, h * 0.1, 0, d.palette["steel"], ink, 0);
    c.line(-20, y0 + h * 0.1 + 2, w + 20, y0 + h * 0.1 + 2, ink, 1.5);
    double beltY = y0 + h * 0.66;
    c.box(-20, beltY, w + 40, h * 0.1, 0, d.palette["blue"], ink, 0);
    c.line(-20, beltY, w + 20, beltY, ink, 1.5);
    c.line(-20, beltY + h * 0.1, w + 20, beltY + h * 0.1, ink, 1.5);
    c.box(-20, beltY + h * 0.12, w + 40, h * 0.03, 0, d.palette["amber"], ink, 0);
    for (double x = 30, k = 0; x < w; x += 170, ++k) {
        bool door = static_cast<int>(k) % 3 == 1;
        if (door) {
            drawBandedBox(c, d, x, y0 + h * 0.16, 120, h * 0.84, 6, d.palette["steel"], kOutline);
            for (double dx : {8.0, 64.0})
                c.box(x + dx, y0 + h * 0.22, 48, h * 0.34, 5, d.palette["trainGlass"], ink, 2);
            c.line(x + 60, y0 + h * 0.16, x + 60, y1, ink, 1.5);
            continue;
        }
        c.box(x, y0 + h * 0.2, 150, h * 0.38, 10, d.palette["trainGlass"], ink, kOutline);
        cairo_move_to(c.cr(), x + 30, y0 + h * 0.22);
        cairo_line_to(c.cr(), x + 60, y0 + h * 0.22);
        cairo_line_to(c.cr(), x + 30, y0 + h * 0.56);
        cairo_line_to(c.cr(), x + 10, y0 + h * 0.56);
        cairo_close_path(c.cr());
        c.setColour(d.palette["white"].withAlpha(0.22));
        cairo_fill(c.cr());
    }
}

// A framed poster: a banded card with a pictogram and two rule lines, for walls.
void poster(Canvas& c, const DrawContext& d, double x, double y, double w, double h, const std::string& icon,
            const Rgba& colour)
{
    Rgba ink = d.palette["ink"];
    drawBandedBox(c, d, x, y, w, h, 8, d.palette["white"], kOutline);
    c.box(x + 8, y + 8, w - 16, h * 0.56, 5, colour.mix(d.palette["white"], 0.55), ink, 0);
    drawIcon(c, d, icon, x + w * 0.22, y + 12, w * 0.56, h * 0.5);
    c.box(x + 12, y + h * 0.7, w * 0.7, 6, 3, ink.withAlpha(0.35), ink, 0);
    c.box(x + 12, y + h * 0.82, w * 0.5, 6, 3, ink.withAlpha(0.2), ink, 0);
}

void drawBackground(Canvas& c, const DrawContext& d)
{
    std::string style = d.p.value("style", "menu");
    double w = c.width(), h = c.height();
    Rgba ink = d.palette["ink"], sky = d.palette["backdrop"];
    if (style == "stars") {
        c.verticalGradient(0, 0, w, h, ink, ink.mix(sky, 0.35));
        Scatter r{7};
        for (int i = 0; i < 140; ++i) {
            double x = r.next() * w, y = r.next() * h * 0.8;
            c.disc(x, y, 1 + i % 3, d.palette["white"].withAlpha(0.5 + (i % 5) * 0.1), ink, 0);
        }
        // The city at night along the bottom, its windows lit amber.
        Scatter b{11};
        for (double x = -10; x < w;) {
            double bw = 50 + b.next() * 80, bh = h * (0.08 + b.next() * 0.14);
            c.box(x, h - bh, bw, bh + 2, 2, ink.mix(sky, 0.12), ink, 0);
            for (double wy = h - bh + 10; wy < h - 8; wy += 16) {
                for (double wx = x + 8; wx < x + bw - 10; wx += 14) {
                    if (b.next() > 0.45) c.box(wx, wy, 6, 7, 1, d.palette["amber"].withAlpha(0.55), ink, 0);
                }
            }
            x += bw + 4;
        }
        return;
    }
    if (style == "bar") {
        c.verticalGradient(0, 0, w, h, ink, ink.mix(d.palette["blue"], 0.4));
        c.box(0, 0, w, h * 0.3, 0, d.palette["white"].withAlpha(0.08), ink, 0);
        for (double x = 0; x < w; x += 28) {
            cairo_move_to(c.cr(), x, h - 8);
            cairo_line_to(c.cr(), x + 14, h - 8);
            cairo_line_to(c.cr(), x + 8, h * 0.55);
            cairo_line_to(c.cr(), x - 6, h * 0.55);
            cairo_close_path(c.cr());
            c.setColour(d.palette["white"].withAlpha(0.04));
            cairo_fill(c.cr());
        }
        c.box(0, h - 10, w, 10, 0, d.palette["amber"], ink, 0);
        c.line(0, h - 10, w, h - 10, ink, kOutline);
        return;
    }
    if (style == "lowerbar") {
        c.verticalGradient(0, 0, w, h, d.palette["white"].withAlpha(0.92), sky);
        c.box(0, h - 14, w, 14, 0, ink.withAlpha(0.08), ink, 0);
        c.box(0, 0, w, 8, 0, d.palette["amber"], ink, 0);
        c.line(0, 8, w, 8, ink, kOutline);
        return;
    }
    if (style == "panel") {
        Rgba fill = d.palette["white"].withAlpha(0.8);
        double tabH = h * 0.18;
        drawBandedBox(c, d, 4, tabH * 0.5, w - 8, h - tabH * 0.5 - 4, 18, fill, kOutline);
        for (double y = tabH * 1.4; y < h - 24; y += 30) c.line(24, y, w - 24, y, ink.withAlpha(0.05), 1.5);
        // The heading tab sits inside the box, right of the left end where the upgrade
        // screen lays its two upgrade cards over the panels.
        double tabX = 228, tabY = tabH * 0.5 + 6, tabW = 300;
        drawBandedBox(c, d, tabX, tabY, tabW, tabH, 10, ink, kOutline);
        c.box(tabX + 40, tabY + tabH - 8, tabW - 80, 4, 2, d.palette["amber"], ink, 0);
        TextStyle tab{tabH * 0.62, d.palette["white"], true, 0.5};
        c.text(d.text("caption"), tabX + 8, tabY, tabW - 16, tabH - 6, tab);
        return;
    }
    c.verticalGradient(0, 0, w, h, sky.mix(d.palette["white"], 0.35), sky);
    if (style == "title") {
        // The hall seen from the platform: the city through the glazing, a train at rest, columns
        // under the roof and the title board hanging in the middle. The screen lays the picture's
        // middle on the window's: the board and columns stand where a 16:9 window has them, and a
        // wider picture only adds hall at both ends.
        const double lw = std::min(w, kSixteenByNineWidth), ox = (w - lw) / 2;
        skyline(c, d, h * 0.14, h * 0.42, 3);
        trainSide(c, d, h * 0.36, h * 0.64);
        c.box(0, h * 0.64, w, 10, 0, ink.withAlpha(0.7), ink, 0);
        platformFloor(c, d, h * 0.64 + 8, d.palette["floorLight"], w / 2);
        roof(c, d, h * 0.09);
        for (double x : {ox + lw * 0.06, ox + lw * 0.94}) column(c, d, x, h * 0.09, h * 0.7, 34);
        double bx = ox + lw * 0.2, by = h * 0.15, bw = lw * 0.6, bh = h * 0.31;
        for (double rx : {bx + bw * 0.15, bx + bw * 0.85})
            c.line(rx, h * 0.09, rx, by + 4, d.palette["greyDark"], 5);
        c.roundRect(bx + 6, by + 10, bw, bh, 30);
        c.paintPath(ink.withAlpha(0.25), ink, 0);
        drawBandedBox(c, d, bx, by, bw, bh, 30, ink, kOutline);
        c.box(bx + 14, by + 14, bw - 28, bh - 28, 22, ink, d.palette["skyMid"].withAlpha(0.6), 2);
        c.box(bx + bw * 0.2, by + bh * 0.66, bw * 0.6, 5, 2, d.palette["amber"], ink, 0);
        TextStyle title{h * 0.16, d.palette["amber"], true, 0.5};
        c.text(d.text("title"), bx + 20, by + bh * 0.06, bw - 40, bh * 0.58, title);
        TextStyle sub{h * 0.05, d.palette["white"], false, 0.5};
        c.text(d.text("subtitle"), bx + 20, by + bh * 0.72, bw - 40, bh * 0.22, sub);
        drawIcon(c, d, "train", bx + 28, by + bh * 0.12, bh * 0.36, bh * 0.36);
        drawIcon(c, d, "staffhead", bx + bw - 28 - bh * 0.36, by + bh * 0.12, bh * 0.36, bh * 0.36);
        return;
    }
    if (style == "menu") {
        // The concourse: a tiled back wall with windows on the city, the departure board and a clock
        // (clear of the side panel on the left), and the floor where the crowd walks.
        double wallBottom = h * 0.4;
        tiledWall(c, d, 0, wallBottom, d.palette["wall"]);
        for (double x = 340; x + 200 < w; x += 260) {
            cairo_save(c.cr());
            c.roundRect(x, h * 0.11, 200, wallBottom - h * 0.11 - 40, 12);
            cairo_clip(c.cr());
            c.verticalGradient(x, h * 0.1, 200, wallBottom - h * 0.1, sky.mix(d.palette["white"], 0.4), sky);
            skyline(c, d, h * 0.14, wallBottom - 40, static_cast<unsigned>(x));
            cairo_restore(c.cr());
            c.box(x, h * 0.11, 200, wallBottom - h * 0.11 - 40, 12, Rgba{0, 0, 0, 0}, ink, kOutline);
            c.line(x + 100, h * 0.11, x + 100, wallBottom - 40, ink, kOutline);
        }
        roof(c, d, h * 0.06);
        // The clock stays inside the 1024 pixels a 4:3 window shows.
        departureBoard(c, d, 600, h * 0.115, 300, 96);
        clockFace(c, d, 955, h * 0.17, 40);
        // Seen from the middle of a 16:9 window: the picture is wider so that a 64:27 one shows
        // no repeat, and the part right of 1366 pixels is only for such windows.
        platformFloor(c, d, wallBottom, d.palette["floorLight"], kSixteenByNineWidth / 2);
        for (double x : {570.0, 1090.0}) column(c, d, x, h * 0.06, wallBottom + 10, 30);
        return;
    }
    if (style == "office" || style == "customer") {
        // A service office: tiled wall, the sign over the window, posters and the counter. The
        // office is laid out on the first 1366 pixels (a 16:9 window, where the screen's buttons
        // stand on it); a wider picture only adds wall and floor on the right.
        const double lw = std::min(w, kSixteenByNineWidth);
        double floorTop = h * 0.62;
        tiledWall(c, d, 0, floorTop, d.palette["wall"].mix(d.palette["white"], 0.3));
        platformFloor(c, d, floorTop, d.palette["floorWarm"], lw / 2);
        c.box(0, floorTop, w, 40, 0, d.palette["floorWarm"].mix(ink, 0.04), ink, 0);
        double wx = lw * 0.05, wy = h * 0.12, ww = lw * 0.35, wh = h * 0.32;
        cairo_save(c.cr());
        c.roundRect(wx, wy, ww, wh, 12);
        cairo_clip(c.cr());
        c.verticalGradient(wx, wy, ww, wh, sky.mix(d.palette["white"], 0.5), sky);
        skyline(c, d, wy + wh * 0.2, wy + wh, 5);
        cairo_restore(c.cr());
        c.box(wx, wy, ww, wh, 12, Rgba{0, 0, 0, 0}, ink, kOutline);
        c.line(wx + ww / 2, wy, wx + ww / 2, wy + wh, ink, kOutline);
        bool isCustomer = style == "customer";
        TextStyle board{h * 0.07, d.palette["amber"], true, 0.5};
        if (isCustomer) {
            // The notice button hangs on the pin board; the sign hangs over the counter.
            double px = lw * 0.575, py = h * 0.07, pw = lw * 0.2, ph = h * 0.34;
            drawBandedBox(c, d, px, py, pw, ph, 10, d.palette["brown"], kOutline);
            c.box(px + 12, py + 12, pw - 24, ph - 24, 6, d.palette["cream"].mix(d.palette["brown"], 0.25),
                  ink, 2);
            static const char* notes[] = {"skyMid", "amberLight", "pink", "green"};
            for (int i = 0; i < 4; ++i) {
                double nx = px + 22 + (i % 2) * (pw - 100), ny = py + 22 + (i / 2) * (ph - 110);
                c.box(nx, ny, 56, 66, 3, d.palette[notes[i]].mix(d.palette["white"], 0.3), ink, 1.5);
                c.disc(nx + 28, ny + 6, 4, d.palette["red"], ink, 1.5);
            }
            double sx = lw * 0.79, sy = h * 0.16, sw = lw * 0.19, sh = h * 0.13;
            for (double rx : {sx + sw * 0.2, sx + sw * 0.8}) c.line(rx, 0, rx, sy, d.palette["greyDark"], 4);
            drawBandedBox(c, d, sx, sy, sw, sh, 10, ink, kOutline);
            c.box(sx + 14, sy + sh - 14, sw - 28, 4, 2, d.palette["amber"], ink, 0);
            drawLabel(c, d, d.p.value("sign", Json()), sx + 10, sy + 6, sw - 20, sh - 22, board);
        } else {
            drawBandedBox(c, d, lw * 0.55, h * 0.1, lw * 0.38, h * 0.2, 10, ink, kOutline);
            c.box(lw * 0.57, h * 0.1 + h * 0.2 - 14, lw * 0.34, 4, 2, d.palette["amber"], ink, 0);
            drawLabel(c, d, d.p.value("sign", Json()), lw * 0.57, h * 0.115, lw * 0.34, h * 0.15, board);
        }
        poster(c, d, lw * 0.43, h * 0.14, lw * 0.09, h * 0.26, "warn:bad", d.palette["red"]);
        // The counter: its front in panels, the white top and a ticket machine at the end. On the
        // service centre it stands right of the three big buttons.
        double cx0 = isCustomer ? lw * 0.56 : lw * 0.45, cx1 = isCustomer ? lw * 0.98 : lw * 0.95;
        drawBandedBox(c, d, cx0, h * 0.5, cx1 - cx0, h * 0.16, 8, d.palette["teal"], kOutline);
        for (double x = cx0 + 90; x < cx1 - 40; x += 120) {
            c.box(x - 40, h * 0.53, 80, h * 0.1, 5, d.palette["white"].withAlpha(0.16), ink.withAlpha(0.4),
                  1.5);
        }
        drawBandedBox(c, d, cx0 - lw * 0.01, h * 0.48, cx1 - cx0 + lw * 0.02, h * 0.035, 6, d.palette["white"],
                      kOutline);
        double mx = cx1 - lw * 0.06;
        drawBandedBox(c, d, mx, h * 0.36, lw * 0.045, h * 0.12, 5, d.palette["skyMid"], kOutline);
        c.box(mx + lw * 0.005, h * 0.375, lw * 0.035, h * 0.035, 3, ink, ink, 0);
        c.box(mx + lw * 0.01, h * 0.43, lw * 0.025, 5, 2, d.palette["amber"], ink, 0);
        return;
    }
    if (style == "collection") {
        // A gallery on the concourse: frames on a tiled wall above the platform floor.
        tiledWall(c, d, 0, h * 0.58, d.palette["wall"]);
        // The signs hang in front of it as frames of their own, laid out to the window.
        platformFloor(c, d, h * 0.58, d.palette["floorLight"], std::min(w, kSixteenByNineWidth) / 2);
        roof(c, d, h * 0.05);
        return;
    }
    if (style == "route") {
        // The line board room: a faint route grid on the wall and the platform edge below.
        // The line board hall: windows on the city high up, the route board the diagram sits on
        // just above the platform edge, and the floor where the buttons stand.
        // The scene lays the picture's middle on the window's: the board keeps the width it has
        // in a 16:9 window, and a wider picture only adds wall, windows and floor at both ends.
        tiledWall(c, d, 0, h * 0.8, d.palette["wall"]);
        const double boardLeft = w / 2 - kSixteenByNineWidth * 0.46, boardWidth = kSixteenByNineWidth * 0.92;
        const double firstWindow = std::fmod(w / 2 - 643, 330) - 330;
        for (double x = firstWindow; x < w; x += 330) {
            double top = h * 0.13, bottom = h * 0.4;
            cairo_save(c.cr());
            c.roundRect(x, top, 240, bottom - top, 12);
            cairo_clip(c.cr());
            c.verticalGradient(x, top, 240, bottom - top, sky.mix(d.palette["white"], 0.4), sky);
            skyline(c, d, top + 30, bottom, static_cast<unsigned>(x - firstWindow) + 17);
            cairo_restore(c.cr());
            c.box(x, top, 240, bottom - top, 12, Rgba{0, 0, 0, 0}, ink, kOutline);
            c.line(x + 120, top, x + 120, bottom, ink, kOutline);
        }
        roof(c, d, h * 0.05);
        double boardTop = h * 0.47, boardBottom = h * 0.78;
        c.roundRect(boardLeft + 4, boardTop + 8, boardWidth, boardBottom - boardTop, 18);
        c.paintPath(ink.withAlpha(0.18), ink, 0);
        drawBandedBox(c, d, boardLeft, boardTop, boardWidth, boardBottom - boardTop, 18, d.palette["paper"],
                      kOutline);
        for (double x = boardLeft + 40; x < boardLeft + boardWidth - 30; x += 40) {
            c.line(x, boardTop + 16, x, boardBottom - 16, d.palette["backdrop"].withAlpha(0.5), 1.5);
        }
        c.box(boardLeft, boardTop + 14, boardWidth, 6, 0, d.palette["amber"], ink, 0);
        platformFloor(c, d, h * 0.8, d.palette["floorLight"], w / 2);
    }
}

// The island's coast: the ellipse (cx, cy, rx, ry) with a gently wavy edge, as a closed path.
void coast(Canvas& c, double cx, double cy, double rx, double ry, double wobble, double phase)
{
    cairo_new_sub_path(c.cr());
    for (int i = 0; i <= 180; ++i) {
        double a = i * 2 * M_PI / 180;
        double k = 1 + wobble * (std::sin(a * 3 + phase) * 0.5 + std::sin(a * 7 + phase * 2) * 0.3 +
                                 std::sin(a * 13 + phase * 3) * 0.2);
        double x = cx + std::cos(a) * rx * k, y = cy + std::sin(a) * ry * k;
        if (i == 0)
            cairo_move_to(c.cr(), x, y);
        else
            cairo_line_to(c.cr(), x, y);
    }
    cairo_close_path(c.cr());
}

// The scenery each route runs through, drawn beside its spot: harbour boats, meadow fields,
// lantern roofs, mountains, a river bridge, an airport with its plane.
void routeScenery(Canvas& c, const DrawContext& d, int lineId, double x, double y)
{
    Rgba ink = d.palette["ink"];
    double lw = kOutline;
    switch ((lineId - 1) % 6) {
        case 0:  // harbour: a lighthouse and a boat
            drawBandedBox(c, d, x - 12, y - 70, 24, 70, 4, d.palette["white"], lw);
            c.box(x - 12, y - 50, 24, 12, 0, d.palette["red"], ink, 0);
            c.box(x - 16, y - 84, 32, 16, 5, d.palette["amber"], ink, lw);
            cairo_move_to(c.cr(), x + 40, y - 10);
            cairo_line_to(c.cr(), x + 110, y - 10);
            cairo_line_to(c.cr(), x + 96, y + 6);
            cairo_line_to(c.cr(), x + 52, y + 6);
            cairo_close_path(c.cr());
            c.paintPath(d.palette["red"], ink, lw);
            c.box(x + 66, y - 32, 18, 22, 3, d.palette["white"], ink, lw);
            break;
        case 1:  // meadow: striped fields
            for (int i = 0; i < 3; ++i) {
                drawBandedBox(c, d, x + i * 48, y - 40 + (i % 2) * 14, 44, 40, 6,
                              d.palette[i % 2 ? "amberLight" : "green"].mix(d.palette["white"], 0.25), lw);
            }
            break;
        case 2:  // lantern streets: tiled roofs with a lantern
            for (int i = 0; i < 3; ++i) {
                double rx = x + i * 46;
                c.box(rx, y - 30, 40, 30, 3, d.palette["cream"], ink, lw);
                cairo_move_to(c.cr(), rx - 8, y - 28);
                cairo_line_to(c.cr(), rx + 20, y - 48);
                cairo_line_to(c.cr(), rx + 48, y - 28);
                cairo_close_path(c.cr());
                c.paintPath(d.palette["red"], ink, lw);
            }
            c.disc(x + 70, y - 62, 9, d.palette["orange"], ink, lw);
            break;
        case 3:  // summit: two peaks with snow
            for (int i = 0; i < 2; ++i) {
                double px = x + i * 70, ph = i ? 80 : 110;
                cairo_move_to(c.cr(), px - 60, y);
                cairo_line_to(c.cr(), px, y - ph);
                cairo_line_to(c.cr(), px + 60, y);
                cairo_close_path(c.cr());
                c.paintPath(d.palette["greyDark"].mix(d.palette["green"], 0.3), ink, lw);
                cairo_move_to(c.cr(), px - 18, y - ph * 0.7);
                cairo_line_to(c.cr(), px, y - ph);
                cairo_line_to(c.cr(), px + 18, y - ph * 0.7);
                cairo_line_to(c.cr(), px, y - ph * 0.62);
                cairo_close_path(c.cr());
                c.paintPath(d.palette["white"], ink, 2);
            }
            break;
        case 4:  // riverside: an arched bridge
            drawBandedBox(c, d, x - 10, y - 40, 150, 16, 4, d.palette["steel"], lw);
            for (int i = 0; i < 3; ++i) {
                cairo_new_sub_path(c.cr());
                cairo_arc(c.cr(), x + 15 + i * 50, y - 24, 20, M_PI, 2 * M_PI);
                c.setColour(ink);
                cairo_set_line_width(c.cr(), lw);
                cairo_stroke(c.cr());
            }
            break;
        default: {  // airport: a runway and a plane
            drawBandedBox(c, d, x - 20, y - 26, 180, 26, 6, d.palette["greyDark"], lw);
            for (double sx = x; sx < x + 140; sx += 30)
                c.box(sx, y - 15, 16, 4, 1, d.palette["white"], ink, 0);
            double px = x + 70, py = y - 70;
            c.box(px - 50, py - 8, 100, 16, 8, d.palette["white"], ink, lw);
            cairo_move_to(c.cr(), px - 6, py);
            cairo_line_to(c.cr(), px + 14, py + 34);
            cairo_line_to(c.cr(), px + 26, py + 34);
            cairo_line_to(c.cr(), px + 18, py);
            cairo_close_path(c.cr());
            c.paintPath(d.palette["blue"], ink, lw);
            cairo_move_to(c.cr(), px - 44, py - 6);
            cairo_line_to(c.cr(), px - 52, py - 26);
            cairo_line_to(c.cr(), px - 40, py - 26);
            cairo_line_to(c.cr(), px - 30, py - 6);
            cairo_close_path(c.cr());
            c.paintPath(d.palette["blue"], ink, lw);
            break;
        }
    }
}

// The route map: every route of the bundle drawn where its "position" puts it, so that locating
// a route brings its spot under the bubble in the middle of the screen.
void drawMap(Canvas& c, const DrawContext& d)
{
    double w = c.width(), h = c.height(), unit = d.number("unit", 2.4);
    Rgba ink = d.palette["ink"], sea = d.palette["sea"], land = d.palette["land"];
    c.verticalGradient(0, 0, w, h, sea.mix(d.palette["white"], 0.1), sea);
    Scatter waves{21};
    for (int i = 0; i < 70; ++i) {
        double x = waves.next() * w, y = waves.next() * h;
        for (int k = 0; k < 2; ++k) {
            cairo_new_sub_path(c.cr());
            cairo_arc(c.cr(), x + k * 22, y, 11, M_PI * 1.15, M_PI * 1.85);
        }
        c.setColour(d.palette["white"].withAlpha(0.35));
        cairo_set_line_width(c.cr(), 2.5);
        cairo_stroke(c.cr());
    }
    double cx = w * 0.5, cy = h * 0.52, rx = w * 0.44, ry = h * 0.4;
    // Shallows, the cliff (the land's shade band), the land and a light band along its north shore.
    coast(c, cx, cy, rx + 26, ry + 24, 0.05, 0.7);
    c.paintPath(sea.mix(d.palette["white"], 0.35), ink, 0);
    coast(c, cx, cy + 14, rx, ry, 0.05, 0.7);
    c.paintPath(land.mix(d.palette["green"], 0.35).mix(ink, 0.2), ink, kOutline + 0.5);
    coast(c, cx, cy, rx, ry, 0.05, 0.7);
    c.paintPath(land, ink, kOutline + 0.5);
    cairo_save(c.cr());
    coast(c, cx, cy, rx, ry, 0.05, 0.7);
    cairo_clip(c.cr());
    coast(c, cx, cy + 18, rx, ry, 0.05, 0.7);
    cairo_rectangle(c.cr(), 0, 0, w, h);
    cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    c.setColour(d.palette["white"].withAlpha(0.5));
    cairo_fill(c.cr());
    cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_WINDING);
    // Parks and woods and a river across the island.
    Scatter parks{5};
    for (int i = 0; i < 9; ++i) {
        double px = cx + (parks.next() - 0.5) * rx * 1.5, py = cy + (parks.next() - 0.5) * ry * 1.4;
        coast(c, px, py, 60 + parks.next() * 60, 40 + parks.next() * 40, 0.12, i);
        c.paintPath(d.palette["green"].mix(land, 0.55), ink.withAlpha(0.35), 2);
    }
    cairo_move_to(c.cr(), cx - rx * 0.2, cy - ry * 1.1);
    cairo_curve_to(c.cr(), cx + rx * 0.1, cy - ry * 0.3, cx - rx * 0.35, cy + ry * 0.2, cx - rx * 0.05,
                   cy + ry * 1.1);
    c.setColour(ink.withAlpha(0.6));
    cairo_set_line_width(c.cr(), 26);
    cairo_stroke_preserve(c.cr());
    c.setColour(sea);
    cairo_set_line_width(c.cr(), 21);
    cairo_stroke(c.cr());
    cairo_restore(c.cr());
    const Json& routes = d.p.value("records", Json::array());
    struct Spot {
        double x, y, dx, dy;
        int count, id;
    };
    std::vector<Spot> spots;
    for (const Json& route : routes) {
        std::string pos = route.value("position", "0_0");
        double px = std::atof(pos.substr(0, pos.find('_')).c_str());
        double py = pos.find('_') == std::string::npos ? 0 : std::atof(pos.substr(pos.find('_') + 1).c_str());
        // Spot relative to the map centre in menu units, y up: (-50 - px, 8 - py).
        double sx = w / 2 + (-50 - px) * unit, sy = h / 2 - (8 - py) * unit;
        int id = std::atoi(route.value("lineID", "1").c_str());
        int count = std::atoi(route.value("stationCount", "5").c_str());
        double angle = id * 0.9;
        // The stations spread along 60 units, far enough apart to read as separate stops.
        double step = 60 * unit / std::max(1, count - 1);
        spots.push_back({sx, sy, std::cos(angle) * step, std::sin(angle) * step, count, id});
    }
    // A town around every route: blocks clustered round its spot, on the land only.
    cairo_save(c.cr());
    coast(c, cx, cy, rx, ry, 0.05, 0.7);
    cairo_clip(c.cr());
    Scatter blocks{9};
    for (const Spot& s : spots) {
        for (int i = 0; i < 22; ++i) {
            double a = blocks.next() * 2 * M_PI, r = 50 + blocks.next() * 150;
            double bw = 20 + blocks.next() * 24, bh = 16 + blocks.next() * 16;
            c.box(s.x + std::cos(a) * r - bw / 2, s.y + std::sin(a) * r * 0.8 - bh / 2, bw, bh, 4,
                  d.palette["greyLight"].mix(d.palette["white"], 0.3), ink.withAlpha(0.4), 1.5);
        }
    }
    cairo_restore(c.cr());
    // Each route's scenery sits beside its line, never above the spot (the bubble that locating a
    // route drops there comes from above): of a few places round the spot, the one farthest from
    // every station and every scenery already placed.
    std::vector<std::pair<double, double>> taken;
    for (const Spot& s : spots) {
        for (int i = 0; i < s.count; ++i) {
            taken.push_back({s.x + s.dx * (i - (s.count - 1) / 2.0), s.y + s.dy * (i - (s.count - 1) / 2.0)});
        }
    }
    for (const Spot& s : spots) {
        double bestX = s.x, bestY = s.y + 150, bestGap = -1;
        for (double angle : {90.0, 45.0, 135.0, 0.0, 180.0, 20.0, 160.0}) {
            double a = angle * M_PI / 180, x = s.x + std::cos(a) * 150, y = s.y + std::sin(a) * 130;
            double gap = 1e9;
            for (const auto& [tx, ty] : taken) gap = std::min(gap, std::hypot(tx - x, (ty - y) * 1.2));
            if (gap > bestGap + 1) bestGap = gap, bestX = x, bestY = y;
        }
        taken.push_back({bestX, bestY});
        taken.push_back({bestX - 50, bestY});
        taken.push_back({bestX + 50, bestY});
        routeScenery(c, d, s.id, bestX - 60, bestY + 35);
    }
    for (const Spot& s : spots) {
        Rgba colour = routeColour(d, std::to_string(s.id));
        double x0 = s.x - s.dx * (s.count - 1) / 2, y0 = s.y - s.dy * (s.count - 1) / 2;
        double x1 = x0 + s.dx * (s.count - 1), y1 = y0 + s.dy * (s.count - 1);
        c.line(x0 + 3, y0 + 6, x1 + 3, y1 + 6, ink.withAlpha(0.2), 20);
        c.line(x0, y0, x1, y1, ink, 19);
        c.line(x0, y0, x1, y1, colour, 13);
        c.line(x0, y0 - 3, x1, y1 - 3, d.palette["white"].withAlpha(0.35), 3);
        for (int i = 0; i < s.count; ++i)
            c.disc(x0 + s.dx * i, y0 + s.dy * i, 9, d.palette["white"], ink, kOutline);
    }
    for (const Spot& s : spots) {
        Rgba colour = routeColour(d, std::to_string(s.id));
        c.disc(s.x + 2, s.y + 5, 20, ink.withAlpha(0.25), ink, 0);
        c.disc(s.x, s.y, 20, d.palette["white"], ink, kOutline);
        c.disc(s.x, s.y, 13, colour, ink, 2);
        c.disc(s.x - 4, s.y - 4, 4, d.palette["white"].withAlpha(0.7), ink, 0);
    }
    // The sea fades into the route map screen's backdrop at the picture's edges, so that the
    // window past the map (it is smaller than a wide window, and pans) shows no seam.
    Rgba backdrop = d.palette["backdrop"];
    const double fade = 96;
    const struct {
        double x0, y0, x1, y1;
    } edges[] = {{0, 0, fade, 0}, {w, 0, w - fade, 0}, {0, 0, 0, fade}, {0, h, 0, h - fade}};
    for (const auto& e : edges) {
        cairo_pattern_t* p = cairo_pattern_create_linear(e.x0, e.y0, e.x1, e.y1);
        cairo_pattern_add_color_stop_rgba(p, 0, backdrop.r, backdrop.g, backdrop.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, backdrop.r, backdrop.g, backdrop.b, 0);
        cairo_rectangle(c.cr(), 0, 0, w, h);
        cairo_set_source(c.cr(), p);
        cairo_fill(c.cr());
        cairo_pattern_destroy(p);
    }
}

// A route diagram: a line with one station per stage at the 92-unit spacing of the stage list.
void drawRoute(Canvas& c, const DrawContext& d)
{
    double w = c.width(), h = c.height(), unit = d.number("unit", 2.4);
    Rgba ink = d.palette["ink"];
    Rgba colour = routeColour(d, d.rec("lineID"));
    const Json& stations = d.p.value("rec", Json::object()).value("stations", Json::array());
    int count = std::max<int>(1, static_cast<int>(stations.size()));
    double first = 32 * unit, step = 92 * unit, lineY = h * 0.62;
    double last = first + step * (count - 1);
    // The line as a banded bar with a dark underside, like a painted route strip on a wall.
    c.box(first - 24, lineY - 10, last - first + 48, 28, 14, ink.withAlpha(0.2), ink, 0);
    drawBandedBox(c, d, first - 24, lineY - 14, last - first + 48, 28, 14, colour, kOutline);
    c.line(first - 8, lineY - 6, last + 8, lineY - 6, d.palette["white"].withAlpha(0.4), 3);
    // English names run longer: a little smaller, to stay inside the picture.
    const bool isEnglish = d.lang == "en" || d.lang == "en-first";
    TextStyle name{h * (isEnglish ? 0.15 : 0.2), ink, true, 0.5};
    name.outline = 2.5;
    name.outlineColour = d.palette["white"];
    for (int i = 0; i < count; ++i) {
        double x = first + step * i;
        c.disc(x + 1.5, lineY + 3, 17, ink.withAlpha(0.25), ink, 0);
        c.disc(x, lineY, 17, d.palette["white"], ink, kOutline);
        c.disc(x, lineY, 8, colour.mix(ink, 0.15), ink, 0);
        c.disc(x - 2.5, lineY - 2.5, 2.5, d.palette["white"].withAlpha(0.7), ink, 0);
        std::string label = stations[i].value(isEnglish ? "stationName_en" : "stationName", "");
        if (label.empty()) label = stations[i].value("stationShortName", "");
        // Kept inside the picture: the outer names may not run off its edges.
        const double left = std::max(4.0, x - step / 2 + 4), right = std::min(w - 4, x + step / 2 - 4);
        c.text(label, left, lineY + 20, right - left, h - lineY - 20, name);
    }
}

// A tutorial page: a paper card with a title band, the pictogram on a tinted well at the left,
// the text at the right and the page number in a pill.
void drawTutorial(Canvas& c, const DrawContext& d)
{
    double w = c.width(), h = c.height();
    Rgba ink = d.palette["ink"];
    c.roundRect(8, 12, w - 10, h - 14, 24);
    c.paintPath(ink.withAlpha(0.22), ink, 0);
    drawBandedBox(c, d, 2, 2, w - 8, h - 10, 24, d.palette["paper"], kOutline);
    cairo_save(c.cr());
    c.roundRect(3.5, 3.5, w - 11, h - 13, 23);
    cairo_clip(c.cr());
    c.box(0, 0, w, h * 0.16, 0, d.palette["backdrop"], ink, 0);
    c.box(0, 0, w, h * 0.05, 0, d.palette["white"].withAlpha(0.35), ink, 0);
    c.box(0, h * 0.16 - 4, w, 6, 0, d.palette["amber"], ink, 0);
    c.line(0, h * 0.16 - 4, w, h * 0.16 - 4, ink, 2);
    c.line(0, h * 0.16 + 2, w, h * 0.16 + 2, ink, 2);
    cairo_restore(c.cr());
    TextStyle title{h * 0.08, ink, true, 0.5};
    c.text(d.text("title"), 30, 10, w - 60, h * 0.13, title);
    TextStyle body{h * 0.045, ink, false, 0.0};
    body.wrap = true;
    // The text keeps clear of the page's right end, where the next-page arrow lies on a 4:3 window.
    c.text(d.text("body"), w * 0.45, h * 0.22, w * 0.43, h * 0.62, body);
    c.box(w * 0.05, h * 0.23, w * 0.36, h * 0.6, 18, d.palette["backdrop"].withAlpha(0.5), ink, 2);
    drawIcon(c, d, d.p.value("icon", "train"), w * 0.08, h * 0.3, w * 0.3, h * 0.46);
    drawBandedBox(c, d, w * 0.42, h * 0.86, w * 0.16, h * 0.08, h * 0.04, d.palette["amber"], 2);
    TextStyle page{h * 0.045, ink, true, 0.5};
    c.text(d.rec("page") + " / 8", w * 0.42, h * 0.86, w * 0.16, h * 0.08, page);
}

// A souvenir: the keepsake's pictogram on a banded medallion with a white rim.
void drawSouvenir(Canvas& c, const DrawContext& d)
{
    double w = c.width(), h = c.height();
    static const char* tints[] = {"backdrop", "amberLight", "skyMid", "greyLight", "pink"};
    int id = std::atoi(d.rec("itemID").c_str());
    Rgba ink = d.palette["ink"];
    double r = std::min(w, h) * 0.46, lw = r > 80 ? kOutline : 2;
    c.disc(w / 2 + 2, h / 2 + 4, r, ink.withAlpha(0.22), ink, 0);
    c.disc(w / 2, h / 2, r, d.palette["white"], ink, lw);
    c.disc(w / 2, h / 2, r * 0.86, d.palette[tints[id % 5]], ink, lw * 0.7);
    cairo_save(c.cr());
    c.ellipse(w / 2, h / 2, r * 0.86, r * 0.86);
    cairo_clip(c.cr());
    cairo_rectangle(c.cr(), 0, 0, w, h / 2 - r * 0.5);
    c.setColour(d.palette["white"].withAlpha(0.3));
    cairo_fill(c.cr());
    cairo_rectangle(c.cr(), 0, h / 2 + r * 0.62, w, h);
    c.setColour(ink.withAlpha(0.08));
    cairo_fill(c.cr());
    cairo_restore(c.cr());
    // "souvenir_punch.png" shows the keepsake "punch".
    std::string keepsake = d.rec("png");
    keepsake = keepsake.substr(0, keepsake.rfind('.'));
    keepsake = keepsake.substr(keepsake.find('_') + 1);
    drawIcon(c, d, "keepsake:" + keepsake, w * 0.2, h * 0.2, w * 0.6, h * 0.6);
}

void drawSequence(Canvas& c, const DrawContext& d)
{
    std::string style = d.p.value("style", "sparkle");
    double w = c.width(), h = c.height();
    int frame = std::atoi(d.rec("n").c_str());
    int frames = d.p.value("frames", 18);
    double t = static_cast<double>(frame) / frames;
    if (style == "sparkle") {
        for (int i = 0; i < 8; ++i) {
            double a = i * M_PI / 4, r = std::min(w, h) * 0.45 * t;
            double size = std::min(w, h) * 0.08 * (1 - t * 0.7);
            c.disc(w / 2 + r * std::cos(a), h / 2 + r * std::sin(a), size,
                   d.palette[i % 2 ? "amber" : "white"].withAlpha(1 - t * 0.8), d.palette["ink"], 1);
        }
        return;
    }
    if (style == "coins") {
        int shown = std::min(frame, frames);
        for (int i = 0; i < 5; ++i) {
            double drop = std::min(1.0, shown / 21.0 * 1.6 - i * 0.12);
            if (drop <= 0) continue;
            double y = h * 0.15 + (h * 0.55 - i * h * 0.09) * drop;
            drawIcon(c, d, "coin", w * 0.3 + (i % 2) * w * 0.08, y, w * 0.4, h * 0.3);
        }
        return;
    }
    // The small car of the station total: it bounces to a stop.
    double bounce = std::abs(std::sin(t * M_PI * 3)) * (1 - t) * h * 0.15;
    drawIcon(c, d, "cart", 0, h * 0.1 - bounce, w, h * 0.8);
}

// A sign of the collection's gallery: hung on its wire, a tinted well with the pictogram and the
// caption under it.
void drawGallerySign(Canvas& c, const DrawContext& d)
{
    double w = c.width(), h = c.height();
    Rgba ink = d.palette["ink"];
    const double wire = 26, inset = 12;
    c.line(w / 2, 0, w / 2, wire, d.palette["greyDark"], 3);
    drawBandedBox(c, d, 2, wire, w - 4, h - wire - 2, 14, d.palette["white"], kOutline);
    double wellH = (h - wire) * 0.5;
    c.box(inset, wire + inset, w - 2 * inset, wellH, 8, d.palette[d.p.value("tint", "blue")].mix(d.palette["white"], 0.7),
          ink, 0);
    double iconSize = wellH * 0.75;
    drawIcon(c, d, d.p.value("icon", ""), (w - iconSize) / 2, wire + inset + (wellH - iconSize) / 2, iconSize,
             iconSize);
    double captionTop = wire + inset + wellH + 4;
    TextStyle style((h - captionTop) * 0.5, ink);
    drawLabel(c, d, d.p["caption"], inset, captionTop, w - 2 * inset, h - captionTop - inset, style);
}

}  // namespace

void addSceneDrawings(DrawingTable& table)
{
    table["background"] = {drawBackground,
                           {{"style",
                             {"menu", "stars", "bar", "lowerbar", "panel", "title", "office", "customer",
                              "collection", "route"}}}};
    table["map"] = drawMap;
    table["route"] = drawRoute;
    table["tutorial"] = drawTutorial;
    table["souvenir"] = drawSouvenir;
    table["gallerysign"] = drawGallerySign;
    table["sequence"] = {drawSequence, {{"style", {"sparkle", "coins", "car"}}}};
}

}  // namespace contentgen
