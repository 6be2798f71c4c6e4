// Text pictures, buttons and panels: the flat signage style of every menu.
#include "Drawings.h"
#include "Shapes.h"

#include <algorithm>

namespace contentgen {

// Chinese over English, the way bilingual station signs read, when the picture serves both;
// English over Chinese in its English twin. A "joined" text keeps both on one line.
void drawLabel(Canvas& c, const DrawContext& d, const Json& text, double x, double y, double w, double h,
               TextStyle style)
{
    const bool isBoth = d.lang.empty() || d.lang == "en-first";
    if (isBoth && text.is_object() && text.contains("zh") && text.contains("en") &&
        !text.contains("joined")) {
        TextStyle small = style;
        small.size = style.size * 0.58;
        small.bold = false;
        const bool isEnglishFirst = d.lang == "en-first";
        c.text(text[isEnglishFirst ? "en" : "zh"].get<std::string>(), x, y, w, h * 0.62, style);
        c.text(text[isEnglishFirst ? "zh" : "en"].get<std::string>(), x, y + h * 0.6, w, h * 0.38, small);
        return;
    }
    c.text(textFor(text, d.lang), x, y, w, h, style);
}

namespace {

// Outline widths of the finished style: 2.5 px on large pieces (as on the platform and the
// trains), 2 px on small plates so that the outline never swallows the text.
double outlineFor(double h)
{
    return h >= 40 ? 2.5 : 2.0;
}

void drawText(Canvas& c, const DrawContext& d)
{
    double w = c.width(), h = c.height();
    // "plateBox" [x, y, w, h]: the plate and its text take only that part of the frame (a badge
    // whose frame is placed by its centre but must sit further in).
    cairo_save(c.cr());
    if (d.p.contains("plateBox")) {
        const Json& box = d.p["plateBox"];
        cairo_translate(c.cr(), box[0].get<double>(), box[1].get<double>());
        w = box[2].get<double>(), h = box[3].get<double>();
    }
    std::string plate = d.p.value("plate", "none");
    Rgba ink = d.palette["ink"];
    double pad = 0;
    if (plate != "none") {
        Rgba fill = d.colour("plateColour", plate == "ribbon" ? "ink" : "white");
        double lw = outlineFor(h);
        if (plate == "ribbon") {
            // A banner: notched tails behind a navy band with an amber rule under the text.
            double tail = std::min(h * 0.45, w * 0.08);
            for (int side : {0, 1}) {
                double x0 = side ? w - tail - lw : lw, x1 = side ? w - lw : tail + lw;
                double notch = side ? x1 - tail * 0.45 : x0 + tail * 0.45;
                cairo_move_to(c.cr(), side ? x0 - 4 : x1 + 4, h * 0.22);
                cairo_line_to(c.cr(), side ? x1 : x0, h * 0.22);
                cairo_line_to(c.cr(), notch, h * 0.58);
                cairo_line_to(c.cr(), side ? x1 : x0, h - lw);
                cairo_line_to(c.cr(), side ? x0 - 4 : x1 + 4, h - lw);
                cairo_close_path(c.cr());
                c.paintPath(fill.mix(ink, 0.45), ink, lw);
            }
            drawBandedBox(c, d, tail * 0.6, lw * 0.5, w - tail * 1.2, h * 0.86, h * 0.14, fill, lw);
            c.line(tail * 0.6 + h * 0.3, h * 0.86 - lw * 1.6, w - tail * 0.6 - h * 0.3, h * 0.86 - lw * 1.6,
                   d.palette["amber"], std::max(1.5, h * 0.05));
            pad = tail * 0.6 + h * 0.12;
        } else {
            double r = plate == "pill" ? h / 2 : h * 0.18;
            drawBandedBox(c, d, 0.5, 0.5, w - 1, h - 1, r, fill, lw);
            pad = plate == "pill" ? h * 0.35 : h * 0.12;
        }
    }
    TextStyle style;
    style.size = d.number("fontSize", h * 0.7);
    style.colour = d.colour("colour", plate == "ribbon" ? "white" : "ink");
    style.halign = d.number("align", 0.5);
    style.wrap = d.p.value("wrap", false);
    double outline = d.number("outline", plate == "none" ? std::max(1.0, h * 0.06) : 0);
    style.outline = outline;
    style.outlineColour = d.colour("outlineColour", "white");
    double top = plate == "pill" ? h * 0.1 : pad * 0.4;
    double bottom = h - top;
    if (plate == "ribbon") top = h * 0.06, bottom = h * 0.86 - std::max(1.5, h * 0.05) * 2;
    drawLabel(c, d, d.p.value("text", Json()), pad, top, w - 2 * pad, bottom - top, style);
    cairo_restore(c.cr());
}

// A pressable slab: a darker base below the face, the face with its light and shade bands, and
// the label (with an optional pictogram at the left) centred on the face.
void drawButton(Canvas& c, const DrawContext& d)
{
    double w = c.width(), h = c.height();
    Rgba fill = d.colour("colour", "amber");
    Rgba ink = d.palette["ink"];
    double lw = outlineFor(h);
    double depth = std::max(4.0, h * 0.08);
    double r = d.p.value("shape", "pill") == "pill" ? (h - depth) / 2 : h * 0.2;
    double faceH = h - depth - lw;
    c.box(lw * 0.5, depth + lw * 0.5, w - lw, faceH, r, fill.mix(ink, 0.4), ink, lw);
    drawBandedBox(c, d, lw * 0.5, lw * 0.5, w - lw, faceH, r, fill, lw);
    // A small gloss spot at the upper left, as on the platform's glass.
    c.roundRect(std::max(r * 0.8, lw * 4), faceH * 0.16, std::min(w * 0.14, h * 0.45), faceH * 0.12,
                faceH * 0.06);
    c.paintPath(d.palette["white"].withAlpha(0.55), ink, 0);
    double textLeft = h * 0.32;
    if (d.p.contains("icon")) {
        double side = faceH * 0.66;
        drawIcon(c, d, d.p["icon"].get<std::string>(), h * 0.2, (faceH - side) / 2 + lw * 0.5, side, side);
        textLeft = h * 0.2 + side + h * 0.08;
    }
    TextStyle style;
    style.size = d.number("fontSize", h * 0.42);
    style.colour = d.colour("textColour", "ink");
    // "textRight" keeps room at the right for what a screen writes over the button (a number).
    double textRight = d.number("textRight", h * 0.32);
    drawLabel(c, d, d.p.value("text", Json()), textLeft, lw * 1.5, w - textLeft - textRight, faceH - lw * 2.5,
              style);
}

// A card: rounded box with a soft drop shadow, its light and shade bands, an optional title band
// with an amber rule, an optional inner well and caption rows.
void drawPanel(Canvas& c, const DrawContext& d)
{
    double w = c.width(), h = c.height();
    Rgba ink = d.palette["ink"];
    Rgba fill = d.colour("fill", "paper");
    double lw = d.number("border", 2.5);
    double r = d.number("radius", 18);
    double shadow = d.p.value("shadow", true) ? 6 : 0;
    if (shadow > 0) {
        c.roundRect(lw + 3, lw + shadow, w - 2 * lw - 3, h - 2 * lw - shadow, r);
        c.paintPath(ink.withAlpha(0.22), ink, 0);
    }
    double bw = w - (shadow > 0 ? 4 : 0), bh = h - shadow;
    if (lw > 0 || r > 0) {
        drawBandedBox(c, d, 0, 0, bw, bh, r, fill, lw);
    } else {
        c.box(0, 0, bw, bh, 0, fill, ink, 0);
    }
    double bandH = d.number("band", 0);
    if (bandH > 0) {
        cairo_save(c.cr());
        c.roundRect(lw, lw, bw - 2 * lw, bh - 2 * lw, std::max(0.0, r - lw / 2));
        cairo_clip(c.cr());
        Rgba band = d.colour("bandColour", "backdrop");
        cairo_rectangle(c.cr(), 0, 0, w, bandH);
        c.setColour(band);
        cairo_fill(c.cr());
        cairo_rectangle(c.cr(), 0, lw, w, bandH * 0.3);
        c.setColour(d.palette["white"].withAlpha(0.35));
        cairo_fill(c.cr());
        c.box(0, bandH - 4, w, 6, 0, d.palette["amber"], ink, 0);
        c.line(0, bandH - 4, w, bandH - 4, ink, lw * 0.8);
        c.line(0, bandH + 2, w, bandH + 2, ink, lw * 0.8);
        cairo_restore(c.cr());
    }
    if (d.p.contains("inner")) {
        const Json& in = d.p["inner"];
        c.box(in[0].get<double>(), in[1].get<double>(), in[2].get<double>(), in[3].get<double>(), r * 0.6,
              d.colour("innerFill", "white"), ink.withAlpha(0.5), std::max(1.5, lw * 0.6));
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

Rgba palette(const DrawContext& d, const std::string& name)
{
    return d.palette[name];
}

void drawBandedBox(Canvas& c, const DrawContext& d, double x, double y, double w, double h, double r,
                   const Rgba& fill, double outlineWidth)
{
    Rgba ink = d.palette["ink"];
    double inset = outlineWidth / 2;
    c.roundRect(x + inset, y + inset, w - 2 * inset, h - 2 * inset, r);
    c.paintPath(fill, ink, 0);
    cairo_save(c.cr());
    c.roundRect(x + inset, y + inset, w - 2 * inset, h - 2 * inset, r);
    cairo_clip(c.cr());
    double light = std::clamp(h * 0.12, 4.0, 14.0);
    cairo_rectangle(c.cr(), x, y, w, inset + light);
    // On dark fills a strong light band would read as a grey bar, so it stays faint there.
    bool isDark = 0.3 * fill.r + 0.59 * fill.g + 0.11 * fill.b < 0.35;
    c.setColour(d.palette["white"].withAlpha(isDark ? 0.1 : fill.a < 0.9 ? 0.25 : 0.32));
    cairo_fill(c.cr());
    double shade = std::clamp(h * 0.1, 4.0, 12.0);
    cairo_rectangle(c.cr(), x, y + h - inset - shade, w, shade + inset);
    c.setColour(ink.withAlpha(0.1));
    cairo_fill(c.cr());
    cairo_restore(c.cr());
    if (outlineWidth > 0) {
        c.roundRect(x + inset, y + inset, w - 2 * inset, h - 2 * inset, r);
        c.setColour(ink);
        cairo_set_line_width(c.cr(), outlineWidth);
        cairo_stroke(c.cr());
    }
}

void addTextDrawings(DrawingTable& table)
{
    table["text"] = {drawText, {{"plate", {"none", "ribbon", "pill", "board"}}}};
    table["button"] = {drawButton, {{"shape", {"pill", "round"}}}};
    table["panel"] = drawPanel;
}

}  // namespace contentgen
