// Trains per trainID: the cab ends, car bodies with open doorways, couplings, door leaves, the
// interior boards seen through the doorways and the small cars of the train map. Every piece
// shares one set of heights (roof, windows, livery belt, skirt) in car-body pixels, so that the
// end, the bodies, the leaves and the couplings join into one train at the platform.
#include "Drawings.h"
#include "Shapes.h"

#include <cmath>

namespace contentgen {
namespace {

// Doorway openings of a car body in pixels (train door leaves start at 566 and 1450 units).
constexpr double kDoorways[2][2] = {{297, 418}, {739, 860}};
constexpr double kDoorTop = 70;  // the leaves' top, 5 units below the screen-door frame's top
constexpr double kOutline = 2.5;
// Heights in car-body pixels (the body is 338 high; a door leaf starts kDoorTop lower).
constexpr double kRoof = 6, kRoofBand = 30, kWindowTop = 92, kWindowBottom = 196;
constexpr double kBeltTop = 226, kBeltBottom = 250, kSkirt = 316;

// The livery of each trainID: body, the belt along the windows' foot, a thin line under it and
// the roof band.
struct Livery {
    const char* body;
    const char* belt;
    const char* line;
    const char* roof;
};

Livery liveryOf(const DrawContext& d)
{
    static const Livery liveries[] = {
        {"trainBody", "teal", "blueDark", "steel"},     // 1: harbour commuter
        {"steel", "red", "white", "greyDark"},          // 2: city metro in stainless steel
        {"cream", "green", "amberDark", "green"},       // 3: the meadow railcar
        {"trainBody", "orange", "red", "steel"},        // 4: mountain line
        {"trainBody", "blueDark", "amber", "blueDark"}  // 5: airport express
    };
    int id = std::atoi(d.rec("trainID").c_str());
    return liveries[(std::max(id, 1) - 1) % 5];
}

Rgba col(const DrawContext& d, const char* name)
{
    return d.palette[name];
}

// A window pane with its frame, a soft inner shade at the top and two diagonal reflections.
void pane(Canvas& c, const DrawContext& d, double x, double y, double w, double h, double r)
{
    Rgba ink = col(d, "ink");
    c.box(x, y, w, h, r, col(d, "trainGlass"), ink, kOutline);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    c.roundRect(x + 2, y + 2, w - 4, h - 4, r - 1);
    cairo_clip(cr);
    c.box(x, y, w, h * 0.22, 0, ink.withAlpha(0.25), ink, 0);
    for (double offset : {0.18, 0.42}) {
        double x0 = x + w * offset;
        cairo_move_to(cr, x0, y + h);
        cairo_line_to(cr, x0 + h * 0.55, y);
        cairo_line_to(cr, x0 + h * 0.55 + w * (offset < 0.3 ? 0.16 : 0.07), y);
        cairo_line_to(cr, x0 + w * (offset < 0.3 ? 0.16 : 0.07), y + h);
        cairo_close_path(cr);
        c.setColour(col(d, "white").withAlpha(0.22));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The side of a car between x0 and x1: roof band, body, shade and highlight bands, belt, skirt.
void sideShell(Canvas& c, const DrawContext& d, double x0, double x1, double h)
{
    Livery l = liveryOf(d);
    Rgba ink = col(d, "ink"), body = col(d, l.body);
    double w = x1 - x0;
    c.box(x0, kRoof, w, kSkirt - kRoof, 10, body, ink, kOutline);
    c.box(x0 + 1, kRoof + 1, w - 2, kRoofBand - kRoof, 8, col(d, l.roof), ink, 0);
    c.line(x0, kRoofBand, x1, kRoofBand, ink, 1.5);
    c.box(x0 + 1, kRoofBand + 2, w - 2, 8, 0, col(d, "white").withAlpha(0.45), ink, 0);
    c.box(x0 + 1, kBeltBottom + 8, w - 2, kSkirt - kBeltBottom - 9, 0, ink.withAlpha(0.08), ink, 0);
    c.box(x0 + 1, kSkirt - 14, w - 2, 13, 0, ink.withAlpha(0.1), ink, 0);
    c.box(x0, kBeltTop, w, kBeltBottom - kBeltTop, 0, col(d, l.belt), ink, 0);
    c.line(x0, kBeltTop, x1, kBeltTop, ink, 1.5);
    c.line(x0, kBeltBottom, x1, kBeltBottom, ink, 1.5);
    c.box(x0, kBeltBottom + 3, w, 4, 0, col(d, l.line), ink, 0);
    c.box(x0 + 4, kSkirt, w - 8, h - kSkirt, 3, col(d, "greyDark"), ink, kOutline);
    c.box(x0 + 4, kSkirt + 2, w - 8, 5, 0, col(d, "grey"), ink, 0);
}

void drawCarBody(Canvas& c, const DrawContext& d)
{
    double w = c.width(), h = c.height();
    Rgba ink = col(d, "ink");
    sideShell(c, d, 0, w, h);
    // Windows between the doors, in pairs with a pillar, and the car number plate.
    auto windows = [&](double x0, double x1) {
        double span = x1 - x0;
        int count = std::max(1, static_cast<int>(span / 112));
        double pitch = span / count;
        for (int i = 0; i < count; ++i) {
            pane(c, d, x0 + i * pitch + 6, kWindowTop, pitch - 12, kWindowBottom - kWindowTop, 10);
        }
    };
    windows(24, kDoorways[0][0] - 26);
    windows(kDoorways[0][1] + 26, kDoorways[1][0] - 26);
    windows(kDoorways[1][1] + 26, w - 24);
    // Cut the doorways out so that the interior and the passengers inside show through.
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
    for (const auto& door : kDoorways) cairo_rectangle(c.cr(), door[0], kDoorTop + 4, door[1] - door[0], h);
    cairo_fill(c.cr());
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
    for (const auto& door : kDoorways) {
        double cx = (door[0] + door[1]) / 2;
        // The door frame, the indicator light above it and the step plate below.
        c.box(door[0] - 18, kDoorTop - 4, door[1] - door[0] + 36, 10, 3, col(d, "steel"), ink, 2);
        c.line(door[0] - 4, kDoorTop + 6, door[0] - 4, kSkirt, ink.withAlpha(0.5), 2);
        c.line(door[1] + 4, kDoorTop + 6, door[1] + 4, kSkirt, ink.withAlpha(0.5), 2);
        c.box(cx - 14, kDoorTop - 26, 28, 14, 7, ink, ink, 0);
        c.disc(cx, kDoorTop - 19, 4.5, col(d, "amber"), ink, 1.2);
        c.disc(cx - 1.5, kDoorTop - 20.5, 1.6, col(d, "white").withAlpha(0.8), ink, 0);
    }
}

void drawEnd(Canvas& c, const DrawContext& d)
{
    double w = c.width(), h = c.height();
    Livery l = liveryOf(d);
    Rgba ink = col(d, "ink"), body = col(d, l.body);
    cairo_t* cr = c.cr();
    // The cab faces left: a raked nose, the driver's window, head and tail lights, the coupler.
    auto nose = [&] {
        cairo_move_to(cr, w + 10, kRoof);
        cairo_line_to(cr, 130, kRoof);
        cairo_curve_to(cr, 60, kRoof, 22, 70, 16, 170);
        cairo_line_to(cr, 12, kSkirt);
        cairo_line_to(cr, w + 10, kSkirt);
        cairo_close_path(cr);
    };
    nose();
    c.paintPath(body, ink, kOutline);
    cairo_save(cr);
    nose();
    cairo_clip(cr);
    c.box(0, kRoof, w + 10, kRoofBand - kRoof, 0, col(d, l.roof), ink, 0);
    c.line(0, kRoofBand, w, kRoofBand, ink, 1.5);
    c.box(0, kBeltBottom + 8, w + 10, kSkirt - kBeltBottom - 8, 0, ink.withAlpha(0.08), ink, 0);
    c.box(0, kBeltTop, w + 10, kBeltBottom - kBeltTop, 0, col(d, l.belt), ink, 0);
    c.line(0, kBeltTop, w, kBeltTop, ink, 1.5);
    c.line(0, kBeltBottom, w, kBeltBottom, ink, 1.5);
    c.box(0, kBeltBottom + 3, w + 10, 4, 0, col(d, l.line), ink, 0);
    // Highlight down the curve of the nose.
    cairo_move_to(cr, 120, kRoof + 8);
    cairo_curve_to(cr, 66, kRoof + 10, 38, 70, 32, 160);
    c.setColour(col(d, "white").withAlpha(0.5));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_restore(cr);
    nose();
    c.setColour(ink);
    cairo_set_line_width(cr, kOutline);
    cairo_stroke(cr);
    // The driver's window follows the rake of the nose.
    cairo_move_to(cr, 118, 50);
    cairo_line_to(cr, 236, 50);
    cairo_line_to(cr, 236, 168);
    cairo_line_to(cr, 40, 168);
    cairo_curve_to(cr, 48, 110, 72, 58, 118, 50);
    cairo_close_path(cr);
    c.paintPath(col(d, "trainGlass"), ink, kOutline);
    cairo_move_to(cr, 130, 166);
    cairo_line_to(cr, 180, 54);
    cairo_line_to(cr, 200, 54);
    cairo_line_to(cr, 150, 166);
    cairo_close_path(cr);
    c.setColour(col(d, "white").withAlpha(0.2));
    cairo_fill(cr);
    // A side window behind the cab and the route and number board.
    pane(c, d, 252, kWindowTop, 40, kWindowBottom - kWindowTop, 8);
    c.box(130, 186, 96, 30, 6, ink, ink, 0);
    TextStyle led{20, col(d, "amber"), true, 0.5};
    c.text(d.rec("trainID"), 130, 186, 96, 30, led);
    c.disc(34, 214, 11, col(d, "amberLight"), ink, 2);
    c.disc(31, 211, 3.5, col(d, "white"), ink, 0);
    c.box(22, 262, 22, 10, 4, col(d, "red"), ink, 1.5);
    // Skirt with the coupler.
    c.box(16, kSkirt, w - 16, h - kSkirt, 3, col(d, "greyDark"), ink, kOutline);
    c.box(2, kSkirt + 4, 28, 12, 3, col(d, "grey"), ink, 2);
}

void drawCoupling(Canvas& c, const DrawContext& d)
{
    double w = c.width();
    Rgba ink = col(d, "ink"), rubber = col(d, "greyDark");
    // The gangway bellows between two cars, pleated, on a coupler bar.
    c.box(3, 40, w - 6, kSkirt - 40, 4, rubber, ink, kOutline);
    for (double x = 8; x < w - 5; x += 5) c.line(x, 44, x, kSkirt - 4, ink.withAlpha(0.45), 1.5);
    c.box(4, 44, 4, kSkirt - 48, 2, col(d, "white").withAlpha(0.2), ink, 0);
    c.box(0, kSkirt + 2, w, 14, 3, col(d, "grey"), ink, 2);
}

void drawTrainDoor(Canvas& c, const DrawContext& d)
{
    double w = c.width(), h = c.height();
    bool right = d.p.value("side", "left") == "right";
    Livery l = liveryOf(d);
    Rgba ink = col(d, "ink");
    auto y = [](double bodyY) { return bodyY - kDoorTop; };
    c.box(1, 1, w - 2, h - 2, 5, col(d, l.body), ink, kOutline);
    c.box(2, y(kBeltBottom + 8), w - 4, y(kSkirt) - y(kBeltBottom + 8), 0, ink.withAlpha(0.08), ink, 0);
    c.box(2, 3, w - 4, 6, 0, col(d, "white").withAlpha(0.45), ink, 0);
    pane(c, d, 11, y(kWindowTop), w - 22, kWindowBottom - kWindowTop, 10);
    c.box(1, y(kBeltTop), w - 2, kBeltBottom - kBeltTop, 0, col(d, l.belt), ink, 0);
    c.line(1, y(kBeltTop), w - 1, y(kBeltTop), ink, 1.5);
    c.line(1, y(kBeltBottom), w - 1, y(kBeltBottom), ink, 1.5);
    c.box(1, y(kBeltBottom) + 3, w - 2, 4, 0, col(d, l.line), ink, 0);
    // The rubber edge where the two leaves meet.
    c.box(right ? 1 : w - 7, 2, 6, h - 4, 3, col(d, "ink").withAlpha(0.75), ink, 0);
}

void drawStatus(Canvas& c, const DrawContext& d)
{
    double w = c.width(), h = c.height();
    Livery l = liveryOf(d);
    Rgba ink = col(d, "ink");
    // The car's inside seen through the doorway: the far wall with its windows, a bench, a pole,
    // hand straps and the information display under the doorway's top edge.
    c.verticalGradient(0, 0, w, h, col(d, "interior"), col(d, "interior").mix(ink, 0.18));
    c.box(16, 84, w - 32, 80, 10, col(d, "sky").mix(col(d, "white"), 0.2), ink, 2);
    c.line(w / 2, 84, w / 2, 164, ink, 2);
    c.box(18, 86, w - 36, 12, 0, col(d, "white").withAlpha(0.4), ink, 0);
    c.box(6, 172, w - 12, 30, 8, col(d, l.belt).mix(col(d, "white"), 0.15), ink, 2);
    c.box(6, 196, w - 12, 28, 6, col(d, l.belt).mix(ink, 0.2), ink, 2);
    c.box(10, 174, w - 20, 6, 3, col(d, "white").withAlpha(0.35), ink, 0);
    c.line(w * 0.5 + 36, 40, w * 0.5 + 36, h, col(d, "steel"), 6);
    c.line(w * 0.5 + 36, 40, w * 0.5 + 36, h, ink.withAlpha(0.3), 1);
    for (double x : {44.0, 74.0}) {
        c.line(x, 76, x, 92, col(d, "greyDark"), 2);
        c.disc(x, 98, 6, col(d, "white").withAlpha(0), col(d, "greyDark"), 2.5);
    }
    c.box(0, 226, w, h - 226, 0, col(d, "floorWarm").mix(ink, 0.2), ink, 0);
    c.line(0, 226, w, 226, ink.withAlpha(0.5), 2);
    c.box(33, 42, w - 66, 30, 5, ink, ink, 0);
    TextStyle led{16, col(d, "amber"), true, 0.5};
    c.text(d.text("text"), 35, 43, w - 70, 28, led);
}

void drawSmallTrain(Canvas& c, const DrawContext& d)
{
    double w = c.width(), h = c.height();
    Livery l = liveryOf(d);
    Rgba ink = col(d, "ink");
    std::string look = d.p.value("look", "car");
    if (look == "track") {
        for (double x = 4; x < w; x += 16) c.box(x, h - 14, 6, 12, 1, col(d, "brown"), ink, 0);
        c.box(0, h - 10, w, 5, 2, col(d, "greyDark"), ink, 0);
        return;
    }
    bool selected = d.p.value("selected", false);
    bool cab = look == "cab";
    Rgba body = selected ? col(d, "amber") : col(d, l.body);
    cairo_t* cr = c.cr();
    c.box(0, h - 10, w, 5, 2, col(d, "greyDark"), ink, 0);
    auto shape = [&] {
        if (cab) {
            cairo_move_to(cr, w - 4, 8);
            cairo_line_to(cr, 56, 8);
            cairo_curve_to(cr, 22, 10, 6, 40, 5, 70);
            cairo_line_to(cr, w - 4, 70);
            cairo_close_path(cr);
        } else {
            c.roundRect(6, 8, w - 12, 62, 12);
        }
    };
    shape();
    c.paintPath(body, ink, 2.5);
    cairo_save(cr);
    shape();
    cairo_clip(cr);
    c.box(0, 8, w, 9, 0, col(d, l.roof).mix(body, selected ? 0.6 : 0), ink, 0);
    c.box(0, 18, w, 4, 0, col(d, "white").withAlpha(0.5), ink, 0);
    c.box(0, 50, w, 9, 0, col(d, l.belt), ink, 0);
    c.box(0, 60, w, 10, 0, ink.withAlpha(0.1), ink, 0);
    cairo_restore(cr);
    shape();
    c.setColour(ink);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    for (double x = cab ? 62 : 22; x + 24 < w - 10; x += 36) {
        c.box(x, 24, 24, 20, 4, col(d, "trainGlass"), ink, 2);
        c.line(x + 6, 41, x + 13, 27, col(d, "white").withAlpha(0.35), 3);
    }
    if (cab) {
        cairo_move_to(cr, 50, 22);
        cairo_line_to(cr, 54, 44);
        cairo_line_to(cr, 14, 44);
        cairo_curve_to(cr, 18, 32, 30, 23, 50, 22);
        cairo_close_path(cr);
        c.paintPath(col(d, "trainGlass"), ink, 2);
    }
    c.disc(w * 0.25, h - 10, 7, ink, ink, 0);
    c.disc(w * 0.75, h - 10, 7, ink, ink, 0);
    c.disc(w * 0.25, h - 10, 2.5, col(d, "grey"), ink, 0);
    c.disc(w * 0.75, h - 10, 2.5, col(d, "grey"), ink, 0);
}

}  // namespace

void addTrainDrawings(DrawingTable& table)
{
    table["carbody"] = drawCarBody;
    table["trainend"] = drawEnd;
    table["coupling"] = drawCoupling;
    table["traindoor"] = {drawTrainDoor, {{"side", {"left", "right"}}}};
    table["trainstatus"] = drawStatus;
    table["smalltrain"] = {drawSmallTrain, {{"look", {"car", "cab", "track"}}}};
}

}  // namespace contentgen
