// The platform of the game screen: floor, screen-door wall and its leaves, lamps, the view beyond
// the track, the top sign band and the station wall. Sizes follow the game screen's layout
// (1536 design units per screen height, 2 units per pixel at 768 pixels).
#include "Drawings.h"
#include "Shapes.h"

#include <cmath>

namespace contentgen {
namespace {

// Door centres of one car section, in pixels: doors start at 515 and 1398 units, leaves 200 wide.
constexpr double kDoorCentre[2] = {356.5, 798.0};
constexpr double kDoorHalfOpening = 100;  // the screen-door opening, in pixels either side

Rgba styleColour(const DrawContext& d, const std::string& base, int id) {
  static const char* accents[] = {"teal", "blue", "green", "orange", "purple", "red"};
  return d.palette[id > 0 ? accents[(id - 1) % 6] : base];
}

int idOf(const DrawContext& d, const char* key) { return std::atoi(d.rec(key).c_str()); }

void drawFloor(Canvas& c, const DrawContext& d) {
  int id = idOf(d, "floorID");
  double w = c.width(), h = c.height();
  Rgba tile = d.palette[id % 2 ? "floorLight" : "floorWarm"];
  c.verticalGradient(0, 0, w, h, tile, tile.mix(d.palette["ink"], 0.08));
  // Tiles in light perspective: rows grow toward the viewer.
  Rgba joint = d.palette["ink"].withAlpha(0.08);
  double y = 30;
  for (int row = 0; y < h; ++row) {
    c.line(0, y, w, y, joint, 1.5);
    y += 22 + row * 6;
  }
  for (double x = -400; x < w + 400; x += 90) {
    c.line(x + (x - w / 2) * 0.02, 26, x + (x - w / 2) * 0.5, h, joint, 1.5);
  }
  // Platform edge and the tactile warning strip behind it.
  c.box(0, 0, w, 10, 0, d.palette["greyDark"], d.palette["ink"], 0);
  c.box(0, 10, w, 14, 0, d.palette["amber"], d.palette["ink"], 0);
  for (double x = 6; x < w; x += 12) c.disc(x, 17, 2.4, d.palette["amberDark"], d.palette["ink"], 0);
  // Boarding marks at each door: a clear zone in front and arrows where the queues stand.
  Rgba mark = styleColour(d, "teal", id);
  for (double centre : kDoorCentre) {
    cairo_rectangle(c.cr(), centre - 70, 28, 140, 60);
    c.setColour(mark.withAlpha(0.18));
    cairo_fill(c.cr());
    for (int i = -3; i <= 3; ++i) c.line(centre + i * 20 - 10, 30, centre + i * 20 + 10, 86, mark.withAlpha(0.5), 3);
    for (int side : {-1, 1}) {
      double qx = centre + side * 100;
      c.box(qx - 26, 110, 52, 34, 8, mark.withAlpha(0.85), d.palette["white"], 2);
      cairo_move_to(c.cr(), qx - 12, 136);
      cairo_line_to(c.cr(), qx, 118);
      cairo_line_to(c.cr(), qx + 12, 136);
      c.setColour(d.palette["white"]);
      cairo_set_line_width(c.cr(), 4);
      cairo_stroke(c.cr());
      for (int k = 1; k < 4; ++k) {
        c.ellipse(qx + side * k * 7, 150 + k * 50, 18, 6);
        c.setColour(mark.withAlpha(0.35));
        cairo_fill(c.cr());
      }
    }
  }
}

void drawGate(Canvas& c, const DrawContext& d) {
  int id = idOf(d, "platDoor");
  double w = c.width(), h = c.height();
  Rgba steel = d.palette["steel"], ink = d.palette["ink"];
  Rgba accent = styleColour(d, "teal", id);
  bool halfHeight = id % 3 == 2;
  double glassTop = halfHeight ? h * 0.45 : 32;
  // Glass panels between posts, with the door openings left clear.
  cairo_rectangle(c.cr(), 0, glassTop, w, h - glassTop - 6);
  for (double centre : kDoorCentre) {
    cairo_rectangle(c.cr(), centre + kDoorHalfOpening, glassTop, -2 * kDoorHalfOpening, h);
  }
  cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_EVEN_ODD);
  c.setColour(d.palette["glass"]);
  cairo_fill(c.cr());
  cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_WINDING);
  for (double x = 55; x < w; x += 110) {
    bool inDoor = false;
    for (double centre : kDoorCentre) inDoor |= std::abs(x - centre) < kDoorHalfOpening + 14;
    if (!inDoor) c.box(x - 4, glassTop, 8, h - glassTop, 2, steel, ink, 1.5);
    c.line(x - 30, glassTop + 20, x - 10, glassTop + 60, d.palette["white"].withAlpha(0.5), 3);
  }
  for (double centre : kDoorCentre) {
    c.box(centre - kDoorHalfOpening - 14, glassTop, 14, h - glassTop, 2, steel, ink, 2);
    c.box(centre + kDoorHalfOpening, glassTop, 14, h - glassTop, 2, steel, ink, 2);
  }
  // Header beam with the lamp seats and door numbers; a base rail at the platform edge.
  if (!halfHeight) {
    c.box(0, 0, w, 34, 0, steel, ink, 2);
    c.box(0, 26, w, 8, 0, accent, ink, 0);
  } else {
    c.box(0, glassTop - 10, w, 12, 3, accent, ink, 2);
  }
  c.box(0, h - 8, w, 8, 0, d.palette["greyDark"], ink, 0);
  for (int i = 0; i < 2; ++i) {
    double centre = kDoorCentre[i];
    if (!halfHeight) {
      c.box(centre - 24, 3, 48, 20, 5, d.palette["ink"], ink, 0);
      TextStyle num{16, d.palette["amber"], true, 0.5};
      c.text(std::to_string(i + 1), centre + 30, 4, 24, 20, num);
    }
  }
}

void drawLeaf(Canvas& c, const DrawContext& d) {
  int id = idOf(d, "platDoor");
  bool right = d.p.value("side", "left") == "right";
  double w = c.width(), h = c.height();
  Rgba ink = d.palette["ink"], accent = styleColour(d, "teal", id);
  bool halfHeight = id % 3 == 2;
  double top = halfHeight ? h * 0.45 : 0;
  c.box(1, top + 1, w - 2, h - top - 2, 4, d.palette["steel"], ink, 2);
  c.box(8, top + 10, w - 16, h - top - 40, 3, d.palette["glassDoor"], ink, 1.5);
  c.line(20, top + 40, 40, top + 100, d.palette["white"].withAlpha(0.6), 4);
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
  c.box(right ? 0 : w - 8, top, 8, h - top, 2, d.palette["greyDark"], ink, 1);
}

void drawLamp(Canvas& c, const DrawContext& d) {
  bool on = d.p.value("on", false);
  double w = c.width(), h = c.height();
  c.box(1, 1, w - 2, h - 2, h * 0.3, d.palette["ink"], d.palette["ink"], 0);
  for (int i = 0; i < 3; ++i) {
    Rgba col = on ? d.palette["red"] : d.palette["greyDark"];
    c.disc(w * (0.25 + 0.25 * i), h / 2, h * 0.3, col, d.palette["ink"], 1);
    if (on) c.disc(w * (0.25 + 0.25 * i) - 1.5, h / 2 - 1.5, h * 0.1, d.palette["white"].withAlpha(0.7), d.palette["ink"], 0);
  }
}

void drawView(Canvas& c, const DrawContext& d) {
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
  for (double x = 0; x <= w; x += 40) cairo_line_to(c.cr(), x, h * (0.45 + 0.12 * std::sin(x / 180.0 + id)));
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

void drawTopText(Canvas& c, const DrawContext& d) {
  double w = c.width(), h = c.height();
  Rgba ink = d.palette["ink"];
  c.box(0, 0, w, h, 0, d.palette["steel"], ink, 0);
  c.box(0, h - 8, w, 8, 0, ink, ink, 0);
  if (d.rec("toptext") == "0") return;
  // A hanging sign over each door pair: this station and the way the trains run.
  for (double centre : kDoorCentre) {
    c.box(centre - 190, 8, 380, h - 22, 8, d.palette["ink"], ink, 0);
    TextStyle zh{30, d.palette["white"], true, 0.5};
    TextStyle en{16, d.palette["amber"], false, 0.5};
    c.text(d.text("nameZh"), centre - 180, 10, 360, (h - 26) * 0.6, zh);
    c.text(d.text("nameEn"), centre - 180, 10 + (h - 26) * 0.58, 360, (h - 26) * 0.4, en);
  }
}

void drawWall(Canvas& c, const DrawContext& d) {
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
  TextStyle zh{40, ink, true, 0.5};
  TextStyle en{16, ink, false, 0.5};
  c.text(d.text("nameZh"), 18, top + 20, w - 48, ph * 0.5, zh);
  c.text(d.text("nameEn"), 18, top + 20 + ph * 0.48, w - 48, ph * 0.35, en);
  // A kerb under the buttons.
  c.box(0, h * 0.85, w - 12, h * 0.15, 0, ink.withAlpha(0.12), ink, 0);
}

}  // namespace

void addPlatformDrawings(DrawingTable& table) {
  table["floor"] = drawFloor;
  table["gate"] = drawGate;
  table["leaf"] = drawLeaf;
  table["lamp"] = drawLamp;
  table["view"] = drawView;
  table["toptext"] = drawTopText;
  table["wall"] = drawWall;
}

}  // namespace contentgen
