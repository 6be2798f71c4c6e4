// Full-screen backgrounds, bars, the route map, route diagrams, tutorial pages, souvenirs and the
// short sparkle, coin and car sequences.
#include "Drawings.h"
#include "Shapes.h"

#include <cmath>

namespace contentgen {
namespace {

Rgba routeColour(const DrawContext& d, const std::string& lineId) {
  static const char* colours[] = {"red", "teal", "green", "orange", "purple", "blue", "amber"};
  return d.palette[colours[(std::atoi(lineId.c_str()) + 6) % 7]];
}

void platformBand(Canvas& c, const DrawContext& d, double top) {
  double w = c.width(), h = c.height();
  Rgba ink = d.palette["ink"];
  c.verticalGradient(0, top, w, h - top, d.palette["floorLight"], d.palette["floorLight"].mix(ink, 0.12));
  c.box(0, top, w, 10, 0, d.palette["amber"], ink, 0);
  for (double x = -200; x < w + 200; x += 120) c.line(x, top + 10, x + (x - w / 2) * 0.4, h, ink.withAlpha(0.06), 2);
}

void drawBackground(Canvas& c, const DrawContext& d) {
  std::string style = d.p.value("style", "menu");
  double w = c.width(), h = c.height();
  Rgba ink = d.palette["ink"], sky = d.palette["backdrop"];
  if (style == "stars") {
    c.verticalGradient(0, 0, w, h, ink, ink.mix(sky, 0.35));
    unsigned seed = 7;
    for (int i = 0; i < 140; ++i) {
      seed = seed * 1103515245u + 12345u;
      double x = (seed >> 8) % 10000 / 10000.0 * w;
      seed = seed * 1103515245u + 12345u;
      double y = (seed >> 8) % 10000 / 10000.0 * h;
      c.disc(x, y, 1 + i % 3, d.palette["white"].withAlpha(0.5 + (i % 5) * 0.1), ink, 0);
    }
    return;
  }
  if (style == "bar") {
    c.verticalGradient(0, 0, w, h, ink, ink.mix(d.palette["blue"], 0.4));
    c.box(0, h - 8, w, 8, 0, d.palette["amber"], ink, 0);
    return;
  }
  if (style == "lowerbar") {
    c.verticalGradient(0, 0, w, h, d.palette["white"].withAlpha(0.9), sky);
    c.box(0, 0, w, 6, 0, d.palette["amber"], ink, 0);
    return;
  }
  c.verticalGradient(0, 0, w, h, sky.mix(d.palette["white"], 0.3), sky);
  if (style == "title" || style == "menu") {
    // A station hall: roof beams, a departure board and the platform floor.
    for (double x = 0; x < w; x += 160) c.box(x + 60, 0, 24, h * 0.55, 0, d.palette["white"].withAlpha(0.55), ink, 0);
    c.box(0, h * 0.08, w, 14, 0, d.palette["teal"], ink, 0);
    platformBand(c, d, h * 0.55);
    if (style == "title") {
      c.box(w * 0.18, h * 0.16, w * 0.64, h * 0.3, 30, ink, ink, 0);
      TextStyle title{h * 0.16, d.palette["amber"], true, 0.5};
      c.text(d.text("title"), w * 0.2, h * 0.17, w * 0.6, h * 0.18, title);
      TextStyle sub{h * 0.05, d.palette["white"], false, 0.5};
      c.text(d.text("subtitle"), w * 0.2, h * 0.35, w * 0.6, h * 0.08, sub);
      drawIcon(c, d, "train", w * 0.06, h * 0.6, h * 0.3, h * 0.3);
    }
    return;
  }
  if (style == "office" || style == "customer") {
    c.box(0, h * 0.62, w, h * 0.38, 0, d.palette["floorWarm"], ink, 0);
    c.box(w * 0.05, h * 0.12, w * 0.35, h * 0.32, 12, d.palette["white"], ink, 4);
    c.box(w * 0.55, h * 0.1, w * 0.38, h * 0.2, 10, ink, ink, 0);
    TextStyle board{h * 0.06, d.palette["amber"], true, 0.5};
    c.text(d.text("sign"), w * 0.56, h * 0.11, w * 0.36, h * 0.18, board);
    c.box(w * 0.45, h * 0.5, w * 0.5, h * 0.16, 10, d.palette["teal"], ink, 4);
    return;
  }
  if (style == "collection") {
    platformBand(c, d, h * 0.58);
    for (int i = 0; i < 6; ++i) c.box(40 + i * 230, h * 0.12, 180, 120, 14, d.palette["white"].withAlpha(0.6), ink, 2);
    return;
  }
  if (style == "route") {
    for (double y = h * 0.1; y < h; y += 60) c.line(0, y, w, y, d.palette["white"].withAlpha(0.4), 2);
    platformBand(c, d, h * 0.8);
    return;
  }
  if (style == "panel") {
    Rgba fill = d.palette["white"].withAlpha(0.75);
    c.box(4, 4, w - 8, h - 8, 18, fill, ink, 3);
    TextStyle tab{h * 0.12, d.palette["white"], true, 0.5};
    c.box(10, 0, w * 0.22, h * 0.18, 8, d.palette["ink"], ink, 0);
    c.text(d.text("caption"), 14, 0, w * 0.22 - 8, h * 0.18, tab);
  }
}

// The route map: every route of the bundle drawn where its "position" puts it, so that locating
// a route brings its spot under the bubble in the middle of the screen.
void drawMap(Canvas& c, const DrawContext& d) {
  double w = c.width(), h = c.height(), unit = d.number("unit", 2.4);
  Rgba ink = d.palette["ink"];
  c.verticalGradient(0, 0, w, h, d.palette["sea"], d.palette["sea"].mix(d.palette["white"], 0.2));
  c.ellipse(w * 0.5, h * 0.52, w * 0.44, h * 0.4);
  c.paintPath(d.palette["land"], ink, 4);
  c.ellipse(w * 0.25, h * 0.3, w * 0.18, h * 0.16);
  c.paintPath(d.palette["land"].mix(d.palette["green"], 0.3), ink, 3);
  const Json& routes = d.p.value("records", Json::array());
  for (const Json& route : routes) {
    std::string pos = route.value("position", "0_0");
    double px = std::atof(pos.substr(0, pos.find('_')).c_str());
    double py = pos.find('_') == std::string::npos ? 0 : std::atof(pos.substr(pos.find('_') + 1).c_str());
    // Spot relative to the map centre in menu units, y up: (-50 - px, 8 - py).
    double sx = w / 2 + (-50 - px) * unit, sy = h / 2 - (8 - py) * unit;
    Rgba colour = routeColour(d, route.value("lineID", "1"));
    int count = std::atoi(route.value("stationCount", "5").c_str());
    double angle = std::atoi(route.value("lineID", "1").c_str()) * 0.9;
    double dx = std::cos(angle) * 34 * unit / count, dy = std::sin(angle) * 34 * unit / count;
    double x0 = sx - dx * (count - 1) / 2, y0 = sy - dy * (count - 1) / 2;
    c.line(x0, y0, x0 + dx * (count - 1), y0 + dy * (count - 1), ink, 16);
    c.line(x0, y0, x0 + dx * (count - 1), y0 + dy * (count - 1), colour, 10);
    for (int i = 0; i < count; ++i) c.disc(x0 + dx * i, y0 + dy * i, 8, d.palette["white"], ink, 3);
    c.disc(sx, sy, 14, colour, ink, 4);
  }
}

// A route diagram: a line with one station per stage at the 92-unit spacing of the stage list.
void drawRoute(Canvas& c, const DrawContext& d) {
  double w = c.width(), h = c.height(), unit = d.number("unit", 2.4);
  Rgba ink = d.palette["ink"];
  Rgba colour = routeColour(d, d.rec("lineID"));
  const Json& stations = d.p.value("rec", Json::object()).value("stations", Json::array());
  int count = std::max<int>(1, static_cast<int>(stations.size()));
  double first = 32 * unit, step = 92 * unit, lineY = h * 0.62;
  double last = first + step * (count - 1);
  c.box(first - 20, lineY - 12, last - first + 40, 24, 12, colour, ink, 3);
  TextStyle name{h * 0.2, ink, true, 0.5};
  name.outline = 2;
  name.outlineColour = d.palette["white"];
  for (int i = 0; i < count; ++i) {
    double x = first + step * i;
    c.disc(x, lineY, 16, d.palette["white"], ink, 4);
    std::string label = stations[i].value(d.lang == "en" ? "stationName_en" : "stationName", "");
    if (label.empty()) label = stations[i].value("stationShortName", "");
    c.text(label, x - step / 2 + 4, lineY + 18, step - 8, h - lineY - 18, name);
  }
  (void)w;
}

void drawTutorial(Canvas& c, const DrawContext& d) {
  double w = c.width(), h = c.height();
  Rgba ink = d.palette["ink"];
  c.box(4, 4, w - 8, h - 8, 24, d.palette["paper"], ink, 5);
  c.box(4, 4, w - 8, h * 0.16, 24, d.palette["backdrop"], ink, 5);
  TextStyle title{h * 0.08, ink, true, 0.5};
  c.text(d.text("title"), 30, 10, w - 60, h * 0.14, title);
  TextStyle body{h * 0.045, ink, false, 0.0};
  body.wrap = true;
  c.text(d.text("body"), w * 0.45, h * 0.22, w * 0.5, h * 0.66, body);
  drawIcon(c, d, d.p.value("icon", "train"), w * 0.06, h * 0.25, w * 0.34, h * 0.6);
  TextStyle page{h * 0.05, ink, true, 0.5};
  c.text(d.rec("page") + " / 8", w * 0.4, h * 0.88, w * 0.2, h * 0.08, page);
}

void drawSouvenir(Canvas& c, const DrawContext& d) {
  double w = c.width(), h = c.height();
  static const char* icons[] = {"train", "emblem:gold", "clock", "cart", "heart", "money",
                                "crown:gold", "book", "staffhead", "machine"};
  int id = std::atoi(d.rec("itemID").c_str());
  c.disc(w / 2, h / 2, std::min(w, h) * 0.47, d.palette["backdrop"], d.palette["ink"], 3);
  drawIcon(c, d, icons[(id + 9) % 10], w * 0.16, h * 0.16, w * 0.68, h * 0.68);
}

void drawSequence(Canvas& c, const DrawContext& d) {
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

}  // namespace

void addSceneDrawings(DrawingTable& table) {
  table["background"] = drawBackground;
  table["map"] = drawMap;
  table["route"] = drawRoute;
  table["tutorial"] = drawTutorial;
  table["souvenir"] = drawSouvenir;
  table["sequence"] = drawSequence;
}

}  // namespace contentgen
