// Text pictures, buttons and panels: the flat signage style of every menu.
#include "Drawings.h"
#include "Shapes.h"

namespace contentgen {
namespace {

}  // namespace

// Chinese over English, the way bilingual station signs read, when the picture serves both.
void drawLabel(Canvas& c, const DrawContext& d, const Json& text, double x, double y, double w,
               double h, TextStyle style) {
  if (d.lang.empty() && text.is_object() && text.contains("zh") && text.contains("en")) {
    TextStyle small = style;
    small.size = style.size * 0.5;
    small.bold = false;
    c.text(text["zh"].get<std::string>(), x, y, w, h * 0.62, style);
    c.text(text["en"].get<std::string>(), x, y + h * 0.6, w, h * 0.38, small);
    return;
  }
  c.text(textFor(text, d.lang), x, y, w, h, style);
}

namespace {

void drawText(Canvas& c, const DrawContext& d) {
  double w = c.width(), h = c.height();
  std::string plate = d.p.value("plate", "none");
  Rgba ink = d.palette["ink"];
  double pad = 0;
  if (plate != "none") {
    Rgba fill = d.colour("plateColour", plate == "ribbon" ? "ink" : "white");
    double r = plate == "pill" ? h / 2 : h * 0.18;
    c.box(1, 1, w - 2, h - 2, r, fill, ink, std::max(1.5, h * 0.05));
    pad = plate == "pill" ? h * 0.35 : h * 0.12;
  }
  TextStyle style;
  style.size = d.number("fontSize", h * 0.7);
  style.colour = d.colour("colour", plate == "ribbon" ? "white" : "ink");
  style.halign = d.number("align", 0.5);
  style.wrap = d.p.value("wrap", false);
  double outline = d.number("outline", plate == "none" ? std::max(1.0, h * 0.06) : 0);
  style.outline = outline;
  style.outlineColour = d.colour("outlineColour", "white");
  drawLabel(c, d, d.p.value("text", Json()), pad, pad * 0.4, w - 2 * pad, h - pad * 0.8, style);
}

void drawButton(Canvas& c, const DrawContext& d) {
  double w = c.width(), h = c.height();
  Rgba fill = d.colour("colour", "amber");
  Rgba ink = d.palette["ink"];
  double lw = std::max(2.0, h * 0.06);
  double r = d.p.value("shape", "pill") == "pill" ? h / 2 : h * 0.22;
  c.box(lw, lw * 2.2, w - 2 * lw, h - 2.6 * lw, r, fill.mix(ink, 0.35), ink, lw);  // base
  c.box(lw, lw * 0.6, w - 2 * lw, h - 2.8 * lw, r, fill, ink, lw);
  c.roundRect(lw * 3, lw * 1.8, w - 6 * lw, (h - 2.8 * lw) * 0.32, r * 0.6);
  c.paintPath(Rgba{1, 1, 1, 0.28}, ink, 0);
  double textLeft = h * 0.35;
  if (d.p.contains("icon")) {
    drawIcon(c, d, d.p["icon"].get<std::string>(), h * 0.18, h * 0.12, h * 0.6, h * 0.6);
    textLeft = h * 0.85;
  }
  TextStyle style;
  style.size = d.number("fontSize", h * 0.42);
  style.colour = d.colour("textColour", "ink");
  drawLabel(c, d, d.p.value("text", Json()), textLeft, lw, w - textLeft - h * 0.35,
            h - 3.4 * lw, style);
}

// A card: rounded box with an optional title band and caption rows.
void drawPanel(Canvas& c, const DrawContext& d) {
  double w = c.width(), h = c.height();
  Rgba ink = d.palette["ink"];
  Rgba fill = d.colour("fill", "paper");
  double lw = d.number("border", 4);
  double r = d.number("radius", 18);
  if (d.p.value("shadow", true)) {
    c.roundRect(lw + 4, lw + 6, w - 2 * lw - 4, h - 2 * lw - 6, r);
    c.paintPath(ink.withAlpha(0.25), ink, 0);
  }
  c.box(lw / 2, lw / 2, w - lw - 4, h - lw - 6, r, fill, ink, lw);
  double bandH = d.number("band", 0);
  if (bandH > 0) {
    cairo_save(c.cr());
    c.roundRect(lw, lw, w - 2 * lw - 4, h - 2 * lw - 6, r - lw / 2);
    cairo_clip(c.cr());
    cairo_rectangle(c.cr(), 0, 0, w, bandH);
    c.setColour(d.colour("bandColour", "backdrop"));
    cairo_fill(c.cr());
    c.line(0, bandH, w, bandH, ink, lw * 0.6);
    cairo_restore(c.cr());
  }
  if (d.p.contains("inner")) {
    const Json& in = d.p["inner"];
    c.box(in[0].get<double>(), in[1].get<double>(), in[2].get<double>(), in[3].get<double>(),
          r * 0.6, d.colour("innerFill", "white"), ink.withAlpha(0.5), lw * 0.5);
  }
  for (const Json& row : d.p.value("rows", Json::array())) {
    TextStyle style;
    style.size = row.value("size", 20.0);
    style.colour = palette(d, row.value("colour", "ink"));
    style.halign = row.value("align", 0.0);
    style.wrap = row.value("wrap", false);
    style.bold = row.value("bold", true);
    const Json& box = row["box"];
    if (row.contains("icon")) {
      drawIcon(c, d, row["icon"].get<std::string>(), box[0].get<double>(), box[1].get<double>(),
               box[2].get<double>(), box[3].get<double>());
      continue;
    }
    drawLabel(c, d, row.value("text", Json()), box[0].get<double>(), box[1].get<double>(),
              box[2].get<double>(), box[3].get<double>(), style);
  }
}

}  // namespace

Rgba palette(const DrawContext& d, const std::string& name) { return d.palette[name]; }

void addTextDrawings(DrawingTable& table) {
  table["text"] = drawText;
  table["button"] = drawButton;
  table["panel"] = drawPanel;
}

}  // namespace contentgen
