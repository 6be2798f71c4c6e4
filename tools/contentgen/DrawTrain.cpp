// Trains per trainID: the cab ends, car bodies with open doorways, couplings, door leaves, the
// interior boards seen through the doorways and the small cars of the train map.
#include "Drawings.h"
#include "Shapes.h"

namespace contentgen {
namespace {

// Doorway openings of a car body in pixels (train door leaves start at 566 and 1450 units).
constexpr double kDoorways[2][2] = {{297, 418}, {739, 860}};
constexpr double kDoorTop = 70;  // the leaves' top, 5 units below the screen-door frame's top

Rgba trainColour(const DrawContext& d) {
  static const char* colours[] = {"teal", "red", "green", "orange", "blue", "purple", "amber"};
  int id = std::atoi(d.rec("trainID").c_str());
  return d.palette[colours[(id + 6) % 7]];
}

void bodyShell(Canvas& c, const DrawContext& d, double x, double w, double h) {
  Rgba ink = d.palette["ink"], stripe = trainColour(d);
  c.box(x, 6, w, h - 6, 26, d.palette["trainBody"], ink, 3);
  c.box(x, 34, w, 10, 0, stripe, ink, 0);
  c.box(x, h * 0.72, w, 22, 0, stripe, ink, 0);
  c.box(x, h * 0.72 + 26, w, 6, 0, stripe.mix(ink, 0.3), ink, 0);
}

void drawCarBody(Canvas& c, const DrawContext& d) {
  double w = c.width(), h = c.height();
  Rgba ink = d.palette["ink"];
  bodyShell(c, d, 8, w - 16, h);
  // Windows between the doors.
  auto window = [&](double x0, double x1) {
    for (double x = x0; x + 80 <= x1; x += 110) {
      c.box(x, 90, 90, 110, 12, d.palette["trainGlass"], ink, 3);
      c.line(x + 14, 100, x + 34, 150, d.palette["white"].withAlpha(0.35), 4);
    }
  };
  window(40, kDoorways[0][0] - 20);
  window(kDoorways[0][1] + 30, kDoorways[1][0] - 20);
  window(kDoorways[1][1] + 30, w - 40);
  // Cut the doorways out so that the interior and the passengers inside show through.
  cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
  for (const auto& door : kDoorways) {
    cairo_rectangle(c.cr(), door[0], kDoorTop + 4, door[1] - door[0], h);
  }
  cairo_fill(c.cr());
  cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
  for (const auto& door : kDoorways) {
    c.box(door[0] - 16, kDoorTop - 6, door[1] - door[0] + 32, 10, 3, d.palette["steel"], ink, 2);
  }
}

void drawEnd(Canvas& c, const DrawContext& d) {
  double w = c.width(), h = c.height();
  Rgba ink = d.palette["ink"], stripe = trainColour(d);
  // The cab faces left: a rounded nose, the driver's window and headlights.
  cairo_t* cr = c.cr();
  cairo_move_to(cr, w, 6);
  cairo_line_to(cr, 120, 6);
  cairo_curve_to(cr, 40, 10, 8, 80, 8, 170);
  cairo_line_to(cr, 8, h);
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  c.paintPath(d.palette["trainBody"], ink, 3);
  c.box(14, h * 0.72, w - 14, 22, 0, stripe, ink, 0);
  cairo_move_to(cr, 110, 60);
  cairo_line_to(cr, 240, 60);
  cairo_line_to(cr, 240, 170);
  cairo_line_to(cr, 40, 170);
  cairo_curve_to(cr, 50, 110, 70, 70, 110, 60);
  cairo_close_path(cr);
  c.paintPath(d.palette["trainGlass"], ink, 3);
  c.disc(40, h * 0.62, 12, d.palette["amberLight"], ink, 2);
  c.box(150, 200, 120, 40, 6, ink, ink, 0);
  TextStyle led{22, d.palette["amber"], true, 0.5};
  c.text(d.rec("trainID"), 150, 200, 120, 40, led);
}

void drawCoupling(Canvas& c, const DrawContext& d) {
  double w = c.width(), h = c.height();
  Rgba ink = d.palette["ink"];
  c.box(0, 40, w, h - 40, 4, d.palette["greyDark"], ink, 2);
  for (double y = 50; y < h; y += 14) c.line(2, y, w - 2, y, ink.withAlpha(0.5), 2);
}

void drawTrainDoor(Canvas& c, const DrawContext& d) {
  double w = c.width(), h = c.height();
  bool right = d.p.value("side", "left") == "right";
  Rgba ink = d.palette["ink"];
  c.box(1, 1, w - 2, h - 2, 6, d.palette["trainBody"], ink, 2.5);
  c.box(12, 24, w - 24, 120, 8, d.palette["trainGlass"], ink, 2.5);
  c.box(0, h * 0.72 - 70, w, 22, 0, trainColour(d), ink, 0);
  c.box(right ? 4 : w - 10, h * 0.35, 6, 60, 3, d.palette["steel"], ink, 1.5);
}

void drawStatus(Canvas& c, const DrawContext& d) {
  double w = c.width(), h = c.height();
  Rgba ink = d.palette["ink"];
  c.verticalGradient(0, 0, w, h, d.palette["interior"], d.palette["interior"].mix(ink, 0.25));
  // Seats and a grab pole inside the car, and the information display above the doorway.
  c.box(0, h * 0.62, w, h * 0.14, 8, trainColour(d).mix(d.palette["white"], 0.3), ink, 2);
  c.line(w * 0.5, 50, w * 0.5, h, d.palette["steel"], 6);
  c.box(w * 0.12, 8, w * 0.76, 36, 5, ink, ink, 0);
  TextStyle led{20, d.palette["amber"], true, 0.5};
  c.text(d.text("text"), w * 0.14, 10, w * 0.72, 32, led);
  c.box(0, h * 0.78, w, h * 0.22, 0, d.palette["floorWarm"].mix(ink, 0.2), ink, 0);
}

void drawSmallTrain(Canvas& c, const DrawContext& d) {
  double w = c.width(), h = c.height();
  Rgba ink = d.palette["ink"];
  std::string look = d.p.value("look", "car");
  if (look == "track") {
    c.box(0, h - 10, w, 6, 0, d.palette["greyDark"], ink, 0);
    for (double x = 4; x < w; x += 16) c.box(x, h - 14, 6, 12, 1, d.palette["brown"], ink, 0);
    return;
  }
  bool selected = d.p.value("selected", false);
  bool cab = look == "cab";
  Rgba body = selected ? d.palette["amber"] : d.palette["white"];
  c.box(0, h - 10, w, 6, 0, d.palette["greyDark"], ink, 0);
  if (cab) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, w - 4, 8);
    cairo_line_to(cr, 60, 8);
    cairo_curve_to(cr, 20, 10, 4, 40, 4, 70);
    cairo_line_to(cr, w - 4, 70);
    cairo_close_path(cr);
    c.paintPath(body, ink, 3);
  } else {
    c.box(6, 8, w - 12, 62, 12, body, ink, 3);
  }
  c.box(cab ? 40 : 10, 48, w - (cab ? 50 : 20), 8, 0, trainColour(d), ink, 0);
  for (double x = cab ? 70 : 22; x + 24 < w - 10; x += 36) {
    c.box(x, 18, 24, 22, 4, d.palette["trainGlass"], ink, 2);
  }
  c.disc(w * 0.25, h - 10, 7, ink, ink, 0);
  c.disc(w * 0.75, h - 10, 7, ink, ink, 0);
}

}  // namespace

void addTrainDrawings(DrawingTable& table) {
  table["carbody"] = drawCarBody;
  table["trainend"] = drawEnd;
  table["coupling"] = drawCoupling;
  table["traindoor"] = drawTrainDoor;
  table["trainstatus"] = drawStatus;
  table["smalltrain"] = drawSmallTrain;
}

}  // namespace contentgen
