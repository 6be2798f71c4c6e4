/*
 * Draws the small pictograms of the game from code, each chosen by a text name. addIconDrawings()
 * registers drawIconKind(), which reads the drawing's parameters, adds an optional tile and
 * caption and hands the pictogram to drawIcon(). That function sets up a Pen, a unit square fitted
 * into the given box, and calls the drawer that drawerOf() finds, first among the whole names and
 * then among the prefix families. isIconName() asks the same lookup, so a name it accepts is one
 * that drawIcon() has a drawer for. Shapes are painted in call order, so later ones cover earlier
 * ones, and many pictograms rely on that.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace contentgen {
namespace {

// Maps fractions of a square to canvas pixels, with v growing downward. X() and Y() give positions
// and include the offset, while L() gives lengths and does not: with x0 = 10 and s = 100, X(0.5)
// is 60 but L(0.5) is 50. It holds references to the canvas and the context, so it must not
// outlive the call it is made for.
struct Pen {
    Canvas& c;
    const DrawContext& d;
    double x0, y0, s;  // the icon's square: left, top, side
    double X(double u) const { return x0 + u * s; }
    double Y(double v) const { return y0 + v * s; }
    double L(double v) const { return v * s; }
    Rgba ink() const { return d.palette["ink"]; }
    // Outlines grow with the pictogram but stop at 3.5 px, near the 2.5 px of the large game and
    // menu pieces, so that a big medal or tile icon does not look heavier than everything else.
    double lw() const { return std::clamp(s * 0.06, 1.5, 3.5); }
    // Filled shapes share this pattern: position and size are fractions, while the outline is in
    // the ink colour at the clamped width of lw(). A 20-pixel square gets 1.5 (its 1.2 is raised),
    // a 40-pixel one 2.4 and a 100-pixel one 3.5 (its 6 is cut).
    void disc(double u, double v, double r, const Rgba& fill) const
    {
        c.disc(X(u), Y(v), L(r), fill, ink(), lw());
    }
    void box(double u, double v, double w, double h, double r, const Rgba& fill) const
    {
        c.box(X(u), Y(v), L(w), L(h), L(r), fill, ink(), lw());
    }
    // Closes the outline itself, so the first point is not repeated at the end of the list. The
    // points are added to cairo's current path without clearing it, which means no half-built path
    // may be left over from an earlier shape.
    void poly(std::initializer_list<std::pair<double, double>> pts, const Rgba& fill) const
    {
        bool first = true;
        for (auto [u, v] : pts) {
            if (first)
                cairo_move_to(c.cr(), X(u), Y(v));
            else
                cairo_line_to(c.cr(), X(u), Y(v));
            first = false;
        }
        cairo_close_path(c.cr());
        c.paintPath(fill, ink(), lw());
    }
    // The width is a fraction of the square and grows with it without limit, unlike the outline of
    // the filled shapes. 0.05 in a 100-pixel square is 5 pixels.
    void stroke(double u0, double v0, double u1, double v1, double width, const Rgba& col) const
    {
        c.line(X(u0), Y(v0), X(u1), Y(v1), col, L(width));
    }
    void arc(double u, double v, double r, double a0, double a1, double width) const
    {
        // Starting a new sub-path keeps cairo from joining a left-over current point to the start
        // of the arc with a straight line. Because y points down, angles run clockwise: 0 to pi
        // passes through the bottom, pi to 2 pi through the top.
        cairo_new_sub_path(c.cr());
        cairo_arc(c.cr(), X(u), Y(v), L(r), a0, a1);
        c.setColour(ink());
        cairo_set_line_width(c.cr(), L(width));
        cairo_stroke(c.cr());
    }
    void glyph(const std::string& text, double u, double v, double w, double h, const Rgba& col) const
    {
        TextStyle style;
        style.size = L(h);
        style.colour = col;
        c.text(text, X(u), Y(v), L(w), L(h), style);
    }
};

// The five moods differ by fill, mouth and brows. Red is the colour of whatever is not named above
// it, which in practice is "angry", since the "face:" family lets only the five known moods
// through.
void face(const Pen& p, const std::string& mood)
{
    Rgba fill = mood == "happy"    ? p.d.palette["amber"]
                : mood == "smile"  ? p.d.palette["amberLight"]
                : mood == "normal" ? p.d.palette["skyMid"]
                : mood == "mad"    ? p.d.palette["orange"]
                                   : p.d.palette["red"];
    p.disc(0.5, 0.5, 0.44, fill);
    double eyeY = mood == "angry" || mood == "mad" ? 0.42 : 0.4;
    p.disc(0.35, eyeY, 0.05, p.ink());
    p.disc(0.65, eyeY, 0.05, p.ink());
    if (mood == "happy") {
        // The mouth is an open laugh: one curve dips between the two corners and closing the path
        // draws the straight upper lip.
        cairo_move_to(p.c.cr(), p.X(0.28), p.Y(0.58));
        cairo_curve_to(p.c.cr(), p.X(0.36), p.Y(0.85), p.X(0.64), p.Y(0.85), p.X(0.72), p.Y(0.58));
        cairo_close_path(p.c.cr());
        p.c.paintPath(p.d.palette["white"], p.ink(), p.lw());
    } else if (mood == "smile") {
        // A lower arc around v 0.52 makes the smile, with its lowest point at 0.72. The frown
        // further down uses an upper arc around 0.85, whose highest point is at 0.65.
        p.arc(0.5, 0.52, 0.2, 0.35, M_PI - 0.35, 0.06);
    } else if (mood == "normal") {
        p.stroke(0.33, 0.66, 0.67, 0.66, 0.06, p.ink());
    } else {
        // "mad" and "angry" share this frown and the brows that slope down toward the nose; only
        // the fill tells them apart.
        p.arc(0.5, 0.85, 0.2, M_PI + 0.5, 2 * M_PI - 0.5, 0.06);
        p.stroke(0.25, 0.28, 0.42, 0.34, 0.05, p.ink());
        p.stroke(0.75, 0.28, 0.58, 0.34, 0.05, p.ink());
    }
}

void medal(const Pen& p, const Rgba& metal, bool ribbon)
{
    if (ribbon) {
        p.poly({{0.3, 0.0}, {0.45, 0.0}, {0.55, 0.4}, {0.4, 0.4}}, p.d.palette["red"]);
        p.poly({{0.7, 0.0}, {0.55, 0.0}, {0.45, 0.4}, {0.6, 0.4}}, p.d.palette["blue"]);
    }
    double cy = ribbon ? 0.62 : 0.5, r = ribbon ? 0.36 : 0.44;
    p.disc(0.5, cy, r, metal);
    p.disc(0.5, cy, r * 0.7, metal.mix({1, 1, 1, 1}, 0.35));
    // A small station-sign star in the middle of every emblem.
    double R = r * 0.45;
    cairo_new_path(p.c.cr());
    // Ten points at steps of 36 degrees alternate between the outer radius and 0.45 of it, which
    // gives five tips. Starting at -pi/2 puts the first tip straight up. With a ribbon the outer
    // radius is 0.36 * 0.45 = 0.162 of the square.
    for (int i = 0; i < 10; ++i) {
        double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? R * 0.45 : R;
        double px = p.X(0.5) + p.L(rr) * std::cos(a), py = p.Y(cy) + p.L(rr) * std::sin(a);
        if (i == 0)
            cairo_move_to(p.c.cr(), px, py);
        else
            cairo_line_to(p.c.cr(), px, py);
    }
    cairo_close_path(p.c.cr());
    p.c.paintPath(metal.mix(p.ink(), 0.2), p.ink(), p.lw() * 0.6);
}

void crown(const Pen& p, const Rgba& metal)
{
    p.poly({{0.1, 0.8}, {0.1, 0.3}, {0.3, 0.55}, {0.5, 0.2}, {0.7, 0.55}, {0.9, 0.3}, {0.9, 0.8}}, metal);
    p.disc(0.5, 0.2, 0.07, p.d.palette["red"]);
    // The band is drawn last so that it covers the lower edge of the crown.
    p.box(0.1, 0.72, 0.8, 0.12, 0.02, metal.mix(p.ink(), 0.2));
}

// Traces the arrow clockwise from its tip at the left: the head widens until u 0.5, and the shaft
// runs from there to 0.95 between v 0.32 and 0.68. The points are symmetrical about the middle
// line.
void arrowLeft(const Pen& p, const Rgba& fill)
{
    p.poly({{0.05, 0.5}, {0.5, 0.1}, {0.5, 0.32}, {0.95, 0.32}, {0.95, 0.68}, {0.5, 0.68}, {0.5, 0.9}}, fill);
}

// u is the centre line of the figure. The scale changes the widths, the head's radius and the
// corner radius, but the head stays centred at v 0.25 and the body keeps its span from 0.42 to
// 0.92.
void personShape(const Pen& p, const Rgba& fill, double u, double scale)
{
    p.disc(u, 0.25, 0.14 * scale, fill);
    p.box(u - 0.2 * scale, 0.42, 0.4 * scale, 0.5, 0.15 * scale, fill);
}

void litter(const Pen& p, const std::string& kind)
{
    int k = std::atoi(kind.c_str());
    // Any number picks one of five looks by its remainder, so an id beyond the list still draws
    // something: 7 gives 2, the crumpled paper, while 5 and 10 give 0, the paper cup.
    switch (k % 5) {
        case 1:  // drink can
            p.box(0.3, 0.25, 0.4, 0.6, 0.08, p.d.palette["red"]);
            p.stroke(0.3, 0.45, 0.7, 0.45, 0.05, p.d.palette["white"]);
            break;
        case 2:  // crumpled paper
            p.poly({{0.2, 0.5}, {0.35, 0.25}, {0.6, 0.3}, {0.8, 0.45}, {0.7, 0.75}, {0.4, 0.8}},
                   p.d.palette["white"]);
            p.stroke(0.35, 0.45, 0.6, 0.6, 0.03, p.ink());
            break;
        case 3:  // plastic bottle
            p.box(0.38, 0.15, 0.24, 0.14, 0.03, p.d.palette["blue"]);
            p.box(0.3, 0.28, 0.4, 0.6, 0.12, p.d.palette["skyMid"].withAlpha(0.9));
            break;
        case 4:  // banana peel
            p.poly({{0.5, 0.3}, {0.2, 0.85}, {0.42, 0.6}, {0.5, 0.9}, {0.58, 0.6}, {0.8, 0.85}},
                   p.d.palette["amber"]);
            break;
        default:  // paper cup
            p.poly({{0.28, 0.25}, {0.72, 0.25}, {0.64, 0.85}, {0.36, 0.85}}, p.d.palette["white"]);
            p.stroke(0.3, 0.4, 0.7, 0.4, 0.06, p.d.palette["green"]);
            break;
    }
}

}  // namespace

namespace {

// The box an icon is given. Most pictograms draw into its centred square (the Pen); a few fill
// the box itself.
struct IconBox {
    double x, y, w, h;
};
using IconDrawer = void (*)(const Pen& p, const IconBox& box, const std::string& name);

void medalIcon(const Pen& p, const std::string& metal, bool ribbon)
{
    medal(p, p.d.palette[metal], ribbon);
}

// The two hands meet at the centre of the face. "timer" adds a red knob whose lower edge, at v
// 0.12, just touches the top of the disc (0.52 - 0.4).
void clockIcon(const Pen& p, const IconBox&, const std::string& name)
{
    const Palette& pal = p.d.palette;
    p.disc(0.5, 0.52, 0.4, pal["white"]);
    p.stroke(0.5, 0.52, 0.5, 0.28, 0.07, p.ink());
    p.stroke(0.5, 0.52, 0.68, 0.6, 0.07, p.ink());
    if (name == "timer") p.box(0.42, 0.02, 0.16, 0.1, 0.02, pal["red"]);
}

void roundArrowIcon(const Pen& p, const IconBox&, const std::string& name)
{
    const Palette& pal = p.d.palette;
    // The direction is tested as a prefix so that "arrow:upgrey" also points up. Anything else
    // points down, which is right because the table sends only the four up and down names here.
    bool up = name.rfind("arrow:up", 0) == 0;
    bool grey = name.find("grey") != std::string::npos;
    p.disc(0.5, 0.5, 0.44, grey ? pal["grey"] : pal["amber"]);
    if (up)
        p.poly({{0.5, 0.22}, {0.78, 0.6}, {0.22, 0.6}}, pal["white"]);
    else
        p.poly({{0.5, 0.78}, {0.78, 0.4}, {0.22, 0.4}}, pal["white"]);
}

void sideArrowIcon(const Pen& p, const IconBox&, const std::string& name)
{
    const Palette& pal = p.d.palette;
    p.disc(0.5, 0.5, 0.42, pal["amber"]);
    if (name == "arrow:leftbtn")
        p.poly({{0.28, 0.5}, {0.64, 0.25}, {0.64, 0.75}}, pal["white"]);
    else
        p.poly({{0.72, 0.5}, {0.36, 0.25}, {0.36, 0.75}}, pal["white"]);
}

void questionIcon(const Pen& p, const IconBox&, const std::string& name)
{
    const Palette& pal = p.d.palette;
    // The comparison is with the whole name, so "warn:qmcircle" does not count as "warn:qm": it
    // gets the amber disc and an ink question mark instead of red and white.
    p.disc(0.5, 0.5, 0.44, name == "warn:qm" ? pal["red"] : pal["amber"]);
    p.glyph("?", 0.2, 0.15, 0.6, 0.7, name == "warn:qm" ? pal["white"] : p.ink());
}

void staffHeadIcon(const Pen& p, const IconBox&, const std::string& name)
{
    const Palette& pal = p.d.palette;
    // This variant is a bare amber disc and leaves before any head is drawn.
    if (name == "staffhead_y") return p.disc(0.5, 0.5, 0.48, pal["amber"]);
    p.disc(0.5, 0.56, 0.3, pal["skin1"]);
    // The cap goes over the head, and its band then hides the lower edge of the cap's triangle.
    p.poly({{0.18, 0.38}, {0.5, 0.14}, {0.82, 0.38}}, pal["blue"]);
    p.box(0.16, 0.34, 0.68, 0.1, 0.04, pal["ink"]);
    p.disc(0.4, 0.58, 0.035, p.ink());
    p.disc(0.6, 0.58, 0.035, p.ink());
    p.arc(0.5, 0.64, 0.1, 0.4, M_PI - 0.4, 0.04);
}

void cartIcon(const Pen& p, const IconBox&, const std::string& name)
{
    const Palette& pal = p.d.palette;
    Rgba body = name == "cart" ? pal["blue"] : pal["green"];
    p.box(0.05, 0.25, 0.9, 0.5, 0.12, body);
    // The three windows start at 0.14, 0.40 and 0.66 and are 0.18 wide, so the last ends at 0.84,
    // inside the body that ends at 0.95.
    for (int i = 0; i < 3; ++i) p.box(0.14 + i * 0.26, 0.33, 0.18, 0.16, 0.03, pal["white"]);
    p.disc(0.25, 0.8, 0.08, p.ink());
    p.disc(0.75, 0.8, 0.08, p.ink());
}

// Uses the full box instead of the centred square, so the shape stretches with the width it is
// given. A "bubble" is a rounded body with a narrow pointer below it; a "tail" is the pointer
// alone, starting 2 pixels below the top. In a box 100 wide the tail's mouth runs from 20 to 80,
// the bubble's from 42 to 58.
void bubbleIcon(const Pen& p, const IconBox& b, const std::string& name)
{
    Canvas& c = p.c;
    cairo_t* cr = c.cr();
    // The body is only added to the path here; it is filled and outlined together with the pointer
    // by the single paintPath() below.
    if (name == "bubble") c.roundRect(b.x + 3, b.y + 3, b.w - 6, b.h * 0.78, b.h * 0.2);
    double spread = name == "tail" ? 0.3 : 0.08;
    cairo_move_to(cr, b.x + b.w * (0.5 - spread), b.y + (name == "bubble" ? b.h * 0.78 : 2));
    cairo_line_to(cr, b.x + b.w * 0.5, b.y + b.h - 3);
    cairo_line_to(cr, b.x + b.w * (0.5 + spread), b.y + (name == "bubble" ? b.h * 0.78 : 2));
    // The info box's tail is navy like the box it hangs from; the speech bubble is white.
    c.paintPath(name == "tail" ? p.ink() : p.d.palette["white"], p.ink(), b.h >= 60 ? 2.5 : 2.0);
    if (name == "bubble") {
        // A second white body is laid inside the first. Its inset of lw() is at least 1.5 pixels,
        // more than the 1.25 or 1 pixel by which the outline reaches inward, so the border stays
        // visible.
        c.roundRect(b.x + 3 + p.lw(), b.y + 3 + p.lw(), b.w - 6 - 2 * p.lw(), b.h * 0.78 - 2 * p.lw(),
                    b.h * 0.18);
        c.paintPath(p.d.palette["white"], p.ink(), 0);
    }
}

void doorButtonIcon(const Pen& p, const IconBox&, const std::string& name)
{
    const Palette& pal = p.d.palette;
    bool on = name == "doorbutton:on";
    p.disc(0.5, 0.54, 0.44, pal["greyDark"]);
    // The cap sits 0.06 higher than its dark base and is smaller, so more of the base shows below
    // it, as on a raised button. The lit state has the full red and a highlight; the other state
    // mixes the red with grey.
    p.disc(0.5, 0.48, 0.38, on ? pal["red"] : pal["red"].mix(pal["grey"], 0.6));
    if (on) p.disc(0.4, 0.36, 0.1, pal["white"].withAlpha(0.6));
    // Two leaves closing toward each other.
    p.poly({{0.22, 0.48}, {0.4, 0.36}, {0.4, 0.6}}, pal["white"]);
    p.poly({{0.78, 0.48}, {0.6, 0.36}, {0.6, 0.6}}, pal["white"]);
}

// Every pictogram drawn by its whole name. Several names of one look share a drawer that tells
// them apart by the name it is given.
const std::map<std::string, IconDrawer>& wholeIcons()
{
    static const std::map<std::string, IconDrawer> icons = {
        {"emblem:gold", [](const Pen& p, const IconBox&, const std::string&) { medalIcon(p, "gold", true); }},
        {"emblem:silver",
         [](const Pen& p, const IconBox&, const std::string&) { medalIcon(p, "silver", true); }},
        {"coin", [](const Pen& p, const IconBox&, const std::string&) { medalIcon(p, "gold", false); }},
        {"crown:gold",
         [](const Pen& p, const IconBox&, const std::string&) { crown(p, p.d.palette["gold"]); }},
        {"crown:silver",
         [](const Pen& p, const IconBox&, const std::string&) { crown(p, p.d.palette["silver"]); }},
        {"crown:bronze",
         [](const Pen& p, const IconBox&, const std::string&) { crown(p, p.d.palette["bronze"]); }},
        {"money",
         [](const Pen& p, const IconBox&, const std::string&) {
             Rgba gold = p.d.palette["gold"];
             // The second coin overlaps the first, and the box of the sign is centred on that
             // front coin at 0.58, 0.45.
             p.disc(0.42, 0.55, 0.3, gold);
             p.disc(0.58, 0.45, 0.3, gold.mix({1, 1, 1, 1}, 0.2));
             p.glyph("$", 0.4, 0.25, 0.36, 0.4, p.ink());
         }},
        {"clock", clockIcon},
        {"timer", clockIcon},
        {"lock",
         [](const Pen& p, const IconBox&, const std::string&) {
             // The shackle is an upper half circle lengthened by two short strokes. The body comes
             // afterwards and starts at v 0.48, hiding the stroke ends at 0.5.
             p.arc(0.5, 0.42, 0.2, M_PI, 2 * M_PI, 0.09);
             p.stroke(0.3, 0.42, 0.3, 0.5, 0.09, p.ink());
             p.stroke(0.7, 0.42, 0.7, 0.5, 0.09, p.ink());
             p.box(0.2, 0.48, 0.6, 0.44, 0.08, p.d.palette["gold"]);
             p.disc(0.5, 0.68, 0.06, p.ink());
         }},
        {"heart",
         [](const Pen& p, const IconBox&, const std::string&) {
             cairo_t* cr = p.c.cr();
             // Two mirrored curves run from the lower tip up to the notch at v 0.3 and back again.
             // To keep the heart even, a control point changed on one side needs its counterpart
             // changed on the other: 0.05 pairs with 0.95, and 0.1 with 0.9.
             cairo_move_to(cr, p.X(0.5), p.Y(0.88));
             cairo_curve_to(cr, p.X(0.05), p.Y(0.55), p.X(0.1), p.Y(0.1), p.X(0.5), p.Y(0.3));
             cairo_curve_to(cr, p.X(0.9), p.Y(0.1), p.X(0.95), p.Y(0.55), p.X(0.5), p.Y(0.88));
             cairo_close_path(cr);
             p.c.paintPath(p.d.palette["red"], p.ink(), p.lw());
         }},
        {"man", [](const Pen& p, const IconBox&,
                   const std::string&) { personShape(p, p.d.palette["blue"], 0.5, 1.0); }},
        {"arrow:red",
         [](const Pen& p, const IconBox&, const std::string&) { arrowLeft(p, p.d.palette["red"]); }},
        {"arrow:white",
         [](const Pen& p, const IconBox&, const std::string&) { arrowLeft(p, p.d.palette["white"]); }},
        {"arrow:amber",
         [](const Pen& p, const IconBox&, const std::string&) { arrowLeft(p, p.d.palette["amber"]); }},
        {"arrow:up", roundArrowIcon},
        {"arrow:down", roundArrowIcon},
        {"arrow:upgrey", roundArrowIcon},
        {"arrow:downgrey", roundArrowIcon},
        {"arrow:leftbtn", sideArrowIcon},
        {"arrow:rightbtn", sideArrowIcon},
        {"warn:qm", questionIcon},
        {"warn:qmcircle", questionIcon},
        {"warn:bad",
         [](const Pen& p, const IconBox&, const std::string&) {
             p.poly({{0.5, 0.06}, {0.95, 0.9}, {0.05, 0.9}}, p.d.palette["amber"]);
             p.glyph("!", 0.3, 0.3, 0.4, 0.55, p.ink());
         }},
        {"warn:wave",
         [](const Pen& p, const IconBox&, const std::string&) {
             p.disc(0.5, 0.5, 0.44, p.d.palette["orange"]);
             // Three arcs share the centre at u 0.3 and have radii 0.12, 0.24 and 0.36, so they
             // open to the right like a spreading wave.
             for (int i = 0; i < 3; ++i) p.arc(0.3, 0.5, 0.12 + i * 0.12, -0.7, 0.7, 0.06);
         }},
        {"hurry",
         [](const Pen& p, const IconBox&, const std::string&) {
             const Palette& pal = p.d.palette;
             p.disc(0.5, 0.5, 0.44, pal["red"]);
             p.disc(0.58, 0.28, 0.08, pal["white"]);
             p.poly({{0.5, 0.4},
                     {0.64, 0.42},
                     {0.6, 0.62},
                     {0.72, 0.8},
                     {0.62, 0.82},
                     {0.5, 0.66},
                     {0.36, 0.8},
                     {0.3, 0.72},
                     {0.44, 0.58}},
                    pal["white"]);
         }},
        {"doorclose",
         [](const Pen& p, const IconBox&, const std::string&) {
             const Palette& pal = p.d.palette;
             p.box(0.14, 0.1, 0.72, 0.8, 0.05, pal["white"]);
             p.stroke(0.5, 0.1, 0.5, 0.9, 0.05, p.ink());
             // The red disc with its cross lies over the lower right part of the door, so the door
             // and its middle line must be drawn before it.
             p.disc(0.72, 0.72, 0.22, pal["red"]);
             p.stroke(0.62, 0.62, 0.82, 0.82, 0.06, pal["white"]);
             p.stroke(0.82, 0.62, 0.62, 0.82, 0.06, pal["white"]);
         }},
        {"staffhead", staffHeadIcon},
        {"staffhead_y", staffHeadIcon},
        {"pause",
         [](const Pen& p, const IconBox&, const std::string&) {
             p.disc(0.5, 0.5, 0.44, p.d.palette["white"]);
             p.box(0.34, 0.3, 0.1, 0.4, 0.03, p.ink());
             p.box(0.56, 0.3, 0.1, 0.4, 0.03, p.ink());
         }},
        {"ban",
         [](const Pen& p, const IconBox&, const std::string&) {
             // The fill has zero alpha, so only the outline of the disc is seen and whatever lies
             // behind the sign shows through. The ring is drawn in ink, the bar across it in red.
             p.disc(0.5, 0.5, 0.44, p.d.palette["white"].withAlpha(0));
             p.arc(0.5, 0.5, 0.4, 0, 2 * M_PI, 0.1);
             p.c.line(p.X(0.22), p.Y(0.22), p.X(0.78), p.Y(0.78), p.d.palette["red"], p.L(0.1));
         }},
        {"cart", cartIcon},
        {"cart_ae", cartIcon},
        {"check",
         [](const Pen& p, const IconBox&, const std::string&) {
             Canvas& c = p.c;
             p.disc(0.5, 0.5, 0.44, p.d.palette["green"]);
             // The tick is an open path of three points stroked as one line, so its two legs meet
             // in a proper join instead of two separate ends.
             cairo_move_to(c.cr(), p.X(0.28), p.Y(0.52));
             cairo_line_to(c.cr(), p.X(0.44), p.Y(0.68));
             cairo_line_to(c.cr(), p.X(0.74), p.Y(0.34));
             c.setColour(p.d.palette["white"]);
             cairo_set_line_width(c.cr(), p.L(0.1));
             cairo_stroke(c.cr());
         }},
        {"cross",
         [](const Pen& p, const IconBox&, const std::string&) {
             p.disc(0.5, 0.5, 0.44, p.d.palette["red"]);
             p.stroke(0.32, 0.32, 0.68, 0.68, 0.1, p.d.palette["white"]);
             p.stroke(0.68, 0.32, 0.32, 0.68, 0.1, p.d.palette["white"]);
         }},
        {"upup",
         [](const Pen& p, const IconBox&, const std::string&) {
             p.poly({{0.5, 0.1}, {0.85, 0.45}, {0.15, 0.45}}, p.d.palette["green"]);
             p.poly({{0.5, 0.45}, {0.85, 0.8}, {0.15, 0.8}}, p.d.palette["green"]);
         }},
        {"plus",
         [](const Pen& p, const IconBox&, const std::string&) {
             p.disc(0.5, 0.5, 0.44, p.d.palette["green"]);
             p.stroke(0.5, 0.28, 0.5, 0.72, 0.12, p.d.palette["white"]);
             p.stroke(0.28, 0.5, 0.72, 0.5, 0.12, p.d.palette["white"]);
         }},
        {"levelup",
         [](const Pen& p, const IconBox&, const std::string&) {
             p.disc(0.5, 0.5, 0.44, p.d.palette["blue"]);
             p.poly(
                 {{0.5, 0.2}, {0.78, 0.55}, {0.6, 0.55}, {0.6, 0.8}, {0.4, 0.8}, {0.4, 0.55}, {0.22, 0.55}},
                 p.d.palette["amber"]);
         }},
        {"train",
         [](const Pen& p, const IconBox&, const std::string&) {
             const Palette& pal = p.d.palette;
             p.box(0.1, 0.15, 0.8, 0.62, 0.16, pal["blue"]);
             p.box(0.2, 0.25, 0.6, 0.25, 0.05, pal["white"]);
             p.disc(0.3, 0.62, 0.06, pal["amber"]);
             p.disc(0.7, 0.62, 0.06, pal["amber"]);
             p.stroke(0.25, 0.78, 0.15, 0.92, 0.06, p.ink());
             p.stroke(0.75, 0.78, 0.85, 0.92, 0.06, p.ink());
         }},
        {"book",
         [](const Pen& p, const IconBox&, const std::string&) {
             p.poly({{0.5, 0.25}, {0.9, 0.15}, {0.9, 0.8}, {0.5, 0.9}}, p.d.palette["white"]);
             p.poly({{0.5, 0.25}, {0.1, 0.15}, {0.1, 0.8}, {0.5, 0.9}}, p.d.palette["skyMid"]);
         }},
        {"gear",
         [](const Pen& p, const IconBox&, const std::string&) {
             Canvas& c = p.c;
             cairo_new_path(c.cr());
             // Sixteen points at steps of 22.5 degrees alternate between radius 0.44 and 0.32,
             // which makes eight pointed teeth. The white disc on top is the hub.
             for (int i = 0; i < 16; ++i) {
                 double a = i * M_PI / 8, r = i % 2 ? 0.32 : 0.44;
                 double px = p.X(0.5) + p.L(r) * std::cos(a), py = p.Y(0.5) + p.L(r) * std::sin(a);
                 if (i == 0)
                     cairo_move_to(c.cr(), px, py);
                 else
                     cairo_line_to(c.cr(), px, py);
             }
             cairo_close_path(c.cr());
             c.paintPath(p.d.palette["grey"], p.ink(), p.lw());
             p.disc(0.5, 0.5, 0.14, p.d.palette["white"]);
         }},
        {"staff",
         [](const Pen& p, const IconBox&, const std::string&) {
             p.box(0.28, 0.45, 0.44, 0.5, 0.12, p.d.palette["blue"]);
             p.disc(0.5, 0.32, 0.17, p.d.palette["skin1"]);
             p.poly({{0.3, 0.24}, {0.5, 0.08}, {0.7, 0.24}}, p.d.palette["blue"]);
         }},
        {"camera",
         [](const Pen& p, const IconBox&, const std::string&) {
             p.box(0.15, 0.3, 0.7, 0.5, 0.08, p.d.palette["grey"]);
             p.disc(0.5, 0.55, 0.15, p.d.palette["white"]);
         }},
        {"machine",
         [](const Pen& p, const IconBox&, const std::string&) {
             // A ticket machine: banded body, a screen with its glare, buttons, the coin and ticket slots.
             const Palette& pal = p.d.palette;
             drawBandedBox(p.c, p.d, p.X(0.2), p.Y(0.05), p.L(0.6), p.L(0.9), p.L(0.08), pal["skyMid"],
                           p.lw());
             p.box(0.28, 0.13, 0.44, 0.26, 0.03, pal["ink"]);
             p.poly({{0.34, 0.17}, {0.44, 0.17}, {0.36, 0.33}, {0.31, 0.33}}, pal["white"].withAlpha(0.25));
             for (int i = 0; i < 3; ++i)
                 p.disc(0.34 + i * 0.16, 0.47, 0.045, pal[i == 1 ? "green" : "amber"]);
             p.box(0.6, 0.55, 0.08, 0.12, 0.02, pal["greyDark"]);
             p.box(0.3, 0.74, 0.4, 0.07, 0.02, pal["ink"]);
             // The ticket begins inside the dark slot, which spans v 0.74 to 0.81, and hangs out
             // of it down to 0.88, so it has to be drawn after the slot.
             p.box(0.36, 0.76, 0.28, 0.12, 0.01, pal["white"]);
         }},
        {"bubble", bubbleIcon},
        {"tail", bubbleIcon},
        {"doorbutton:on", doorButtonIcon},
        {"doorbutton:off", doorButtonIcon},
        {"noticeboard",
         [](const Pen& p, const IconBox& b, const std::string&) {
             // Fills the whole box, whatever its proportions. The border is 2% of the height but
             // never thinner than 2 pixels, so up to a height of 100 it stays at 2 and at 300 it
             // is 6.
             p.c.box(b.x, b.y, b.w, b.h, b.h * 0.1, p.d.palette["white"].withAlpha(0.94), p.ink(),
                     std::max(2.0, b.h * 0.02));
         }},
    };
    return icons;
}

// The souvenirs' keepsakes, each named after the stem of its picture ("souvenir_punch.png" is
// "keepsake:punch"), so that a souvenir shows the thing its name says.
const std::map<std::string, void (*)(const Pen& p)>& keepsakes()
{
    static const std::map<std::string, void (*)(const Pen& p)> drawers = {
        {"ticket",
         [](const Pen& p) {
             // A stiff card ticket with its printed number and a clipped corner.
             const Palette& pal = p.d.palette;
             p.poly({{0.08, 0.3}, {0.92, 0.3}, {0.92, 0.62}, {0.8, 0.72}, {0.08, 0.72}}, pal["cream"]);
             p.stroke(0.66, 0.34, 0.66, 0.68, 0.025, pal["greyDark"]);
             p.stroke(0.16, 0.42, 0.56, 0.42, 0.05, pal["blue"]);
             p.stroke(0.16, 0.54, 0.44, 0.54, 0.04, pal["greyDark"]);
             p.stroke(0.16, 0.63, 0.5, 0.63, 0.04, pal["greyDark"]);
             p.disc(0.79, 0.48, 0.06, pal["white"]);
         }},
        {"punch",
         [](const Pen& p) {
             // A conductor's punch: two handles meeting at a pivot, the jaws above it.
             const Palette& pal = p.d.palette;
             p.poly({{0.42, 0.48}, {0.5, 0.5}, {0.3, 0.94}, {0.18, 0.9}}, pal["red"]);
             p.poly({{0.58, 0.48}, {0.5, 0.5}, {0.7, 0.94}, {0.82, 0.9}}, pal["red"]);
             p.poly({{0.36, 0.1}, {0.5, 0.06}, {0.58, 0.48}, {0.42, 0.48}}, pal["steel"]);
             p.poly({{0.64, 0.16}, {0.78, 0.22}, {0.58, 0.5}, {0.48, 0.44}}, pal["steel"]);
             // The pivot comes after the handles and the jaws so that it covers the place where
             // all four meet.
             p.disc(0.5, 0.47, 0.06, pal["greyDark"]);
             p.disc(0.52, 0.2, 0.045, pal["white"]);
         }},
        {"lantern",
         [](const Pen& p) {
             // A railway hand lamp: the handle, the body and its red lens.
             const Palette& pal = p.d.palette;
             // The handle is drawn before the body, whose top edge at v 0.28 then hides the ends
             // of the arc at 0.3.
             p.arc(0.5, 0.3, 0.2, M_PI, 2 * M_PI, 0.06);
             p.box(0.26, 0.28, 0.48, 0.56, 0.06, pal["greyDark"]);
             p.box(0.22, 0.82, 0.56, 0.1, 0.03, pal["ink"]);
             p.disc(0.5, 0.56, 0.17, pal["red"]);
             p.disc(0.45, 0.51, 0.05, pal["white"].withAlpha(0.7));
         }},
        {"bell",
         [](const Pen& p) {
             // A brass hand bell with its clapper.
             const Palette& pal = p.d.palette;
             p.box(0.44, 0.04, 0.12, 0.16, 0.04, pal["brown"]);
             // The clapper goes down first and the bell covers its upper part: the disc begins at
             // v 0.78 and the bell's rim lies at 0.8.
             p.disc(0.5, 0.86, 0.08, pal["amberDark"]);
             p.poly({{0.34, 0.2}, {0.66, 0.2}, {0.74, 0.58}, {0.9, 0.8}, {0.1, 0.8}, {0.26, 0.58}}, pal["gold"]);
             p.stroke(0.22, 0.72, 0.78, 0.72, 0.04, pal["amberDark"]);
         }},
        {"cap",
         [](const Pen& p) {
             // A stationmaster's peaked cap: the crown, the band with its badge and the peak.
             const Palette& pal = p.d.palette;
             p.poly({{0.14, 0.46}, {0.3, 0.22}, {0.7, 0.2}, {0.9, 0.4}, {0.8, 0.5}, {0.2, 0.52}}, pal["blueDark"]);
             p.box(0.2, 0.48, 0.6, 0.16, 0.03, pal["ink"]);
             p.stroke(0.2, 0.56, 0.8, 0.56, 0.03, pal["gold"]);
             p.poly({{0.22, 0.64}, {0.8, 0.64}, {0.66, 0.78}, {0.3, 0.78}}, pal["ink"]);
             p.disc(0.5, 0.36, 0.08, pal["gold"]);
         }},
        {"token",
         [](const Pen& p) {
             // A single-line token: a brass tablet on the hoop that hands it from driver to signalman.
             const Palette& pal = p.d.palette;
             // The hoop reaches down to v 0.7, behind the tablet that is painted over it, so the
             // tablet appears to hang on the hoop. The letter's box is centred on the tablet.
             p.arc(0.5, 0.38, 0.32, 0, 2 * M_PI, 0.05);
             p.disc(0.5, 0.66, 0.24, pal["bronze"]);
             p.disc(0.5, 0.66, 0.15, pal["bronze"].mix(pal["white"], 0.3));
             p.glyph("A", 0.4, 0.56, 0.2, 0.2, pal["ink"]);
         }},
        {"hammer",
         [](const Pen& p) {
             // A wheel tapper's long-handled hammer over a wheel.
             const Palette& pal = p.d.palette;
             p.disc(0.36, 0.66, 0.26, pal["greyDark"]);
             p.disc(0.36, 0.66, 0.09, pal["steel"]);
             p.stroke(0.46, 0.2, 0.88, 0.9, 0.08, pal["brown"]);
             p.poly({{0.3, 0.2}, {0.56, 0.04}, {0.64, 0.16}, {0.38, 0.32}}, pal["steel"]);
         }},
        {"clock",
         [](const Pen& p) {
             // A platform clock hanging from its bracket.
             const Palette& pal = p.d.palette;
             p.box(0.44, 0.02, 0.12, 0.16, 0.02, pal["greyDark"]);
             // An ink disc with a smaller white one on top leaves a thick rim of 0.07, heavier
             // than the usual outline would give.
             p.disc(0.5, 0.56, 0.4, pal["ink"]);
             p.disc(0.5, 0.56, 0.33, pal["white"]);
             p.stroke(0.5, 0.56, 0.5, 0.32, 0.06, p.ink());
             p.stroke(0.5, 0.56, 0.68, 0.64, 0.06, p.ink());
             p.stroke(0.5, 0.56, 0.34, 0.7, 0.025, pal["red"]);
         }},
        {"semaphore",
         [](const Pen& p) {
             // A semaphore signal: the post, the red arm with its white band, the lamp below.
             const Palette& pal = p.d.palette;
             p.box(0.3, 0.06, 0.1, 0.88, 0.02, pal["greyDark"]);
             p.box(0.18, 0.86, 0.34, 0.08, 0.02, pal["ink"]);
             p.box(0.36, 0.16, 0.56, 0.14, 0.02, pal["red"]);
             p.stroke(0.76, 0.17, 0.76, 0.29, 0.05, pal["white"]);
             p.disc(0.35, 0.44, 0.09, pal["green"]);
             p.disc(0.35, 0.06, 0.05, pal["amber"]);
         }},
        {"model",
         [](const Pen& p) {
             // A model train on its display plinth.
             const Palette& pal = p.d.palette;
             p.box(0.06, 0.72, 0.88, 0.14, 0.03, pal["brown"]);
             p.stroke(0.1, 0.7, 0.9, 0.7, 0.03, pal["greyDark"]);
             p.poly({{0.08, 0.34}, {0.7, 0.34}, {0.92, 0.5}, {0.92, 0.64}, {0.08, 0.64}}, pal["white"]);
             p.stroke(0.08, 0.56, 0.92, 0.56, 0.05, pal["blue"]);
             // The side windows start at 0.14, 0.31 and 0.48 and the last ends at 0.60, clear of
             // the slanted cab window that begins at 0.7.
             for (int i = 0; i < 3; ++i) p.box(0.14 + i * 0.17, 0.4, 0.12, 0.1, 0.02, pal["trainGlass"]);
             p.poly({{0.7, 0.4}, {0.78, 0.4}, {0.86, 0.5}, {0.7, 0.5}}, pal["trainGlass"]);
             p.disc(0.24, 0.66, 0.045, p.ink());
             p.disc(0.76, 0.66, 0.045, p.ink());
         }},
        {"badge",
         [](const Pen& p) {
             // A golden staff badge: a shield with the station star.
             const Palette& pal = p.d.palette;
             p.poly({{0.5, 0.06}, {0.86, 0.18}, {0.82, 0.56}, {0.5, 0.92}, {0.18, 0.56}, {0.14, 0.18}}, pal["gold"]);
             p.poly({{0.5, 0.16}, {0.76, 0.25}, {0.73, 0.53}, {0.5, 0.8}, {0.27, 0.53}, {0.24, 0.25}},
                    pal["gold"].mix(pal["white"], 0.35));
             cairo_new_path(p.c.cr());
             // The same ten-point star as in medal(), here with radii 0.16 and 0.07 around v 0.46,
             // which places it in the upper, wider part of the shield.
             for (int i = 0; i < 10; ++i) {
                 double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 0.07 : 0.16;
                 double px = p.X(0.5) + p.L(r) * std::cos(a), py = p.Y(0.46) + p.L(r) * std::sin(a);
                 if (i == 0)
                     cairo_move_to(p.c.cr(), px, py);
                 else
                     cairo_line_to(p.c.cr(), px, py);
             }
             cairo_close_path(p.c.cr());
             p.c.paintPath(pal["amberDark"], p.ink(), p.lw() * 0.6);
         }},
        {"map",
         [](const Pen& p) {
             // A folded network map: three panels, coloured lines and their stations.
             const Palette& pal = p.d.palette;
             // Neighbouring panels share an edge, and the edges alternate between a higher and a
             // lower top, 0.2 and 0.14, which gives the folded look. The lines and stations cross
             // the folds and therefore follow after all three panels.
             p.poly({{0.06, 0.2}, {0.36, 0.14}, {0.36, 0.8}, {0.06, 0.86}}, pal["white"]);
             p.poly({{0.36, 0.14}, {0.64, 0.2}, {0.64, 0.86}, {0.36, 0.8}}, pal["greyLight"]);
             p.poly({{0.64, 0.2}, {0.94, 0.14}, {0.94, 0.8}, {0.64, 0.86}}, pal["white"]);
             p.stroke(0.12, 0.4, 0.88, 0.56, 0.05, pal["red"]);
             p.stroke(0.26, 0.24, 0.72, 0.74, 0.05, pal["blue"]);
             p.stroke(0.14, 0.7, 0.84, 0.3, 0.05, pal["green"]);
             p.disc(0.5, 0.48, 0.06, pal["white"]);
             p.disc(0.22, 0.42, 0.04, pal["white"]);
             p.disc(0.78, 0.35, 0.04, pal["white"]);
         }},
    };
    return drawers;
}

// Accepts digits only, so signs, spaces and an empty text are refused. That is why "dot" or
// "litter:" without a number is not an icon name.
bool isNumber(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// A family of pictograms named by a prefix and a tail: which tails it draws, and how (the drawer
// is given the tail, not the whole name).
struct IconFamily {
    const char* prefix;
    bool (*isTail)(const std::string& tail);
    IconDrawer draw;
};

// The prefixes "dot" and "load" have no colon, so their names read "dot2" or "load1". Their tail
// tests are what keeps other words with the same beginning out.
const std::vector<IconFamily>& iconFamilies()
{
    static const std::vector<IconFamily> families = {
        {"face:",
         [](const std::string& mood) {
             return mood == "happy" || mood == "smile" || mood == "normal" || mood == "mad" ||
                    mood == "angry";
         },
         [](const Pen& p, const IconBox&, const std::string& mood) { face(p, mood); }},
        {"keepsake:", [](const std::string& name) { return keepsakes().count(name) > 0; },
         [](const Pen& p, const IconBox&, const std::string& name) { keepsakes().at(name)(p); }},
        {"litter:", isNumber, [](const Pen& p, const IconBox&, const std::string& kind) { litter(p, kind); }},
        {"dot", isNumber,
         [](const Pen& p, const IconBox&, const std::string& count) {
             const Palette& pal = p.d.palette;
             // The first so many of the three dots are blue and the others grey: "dot2" gives two
             // blue and one grey. "dot0" lights none, and 3 or more lights all of them.
             int lit = std::atoi(count.c_str());
             p.box(0.02, 0.25, 0.96, 0.5, 0.25, pal["white"]);
             for (int i = 0; i < 3; ++i)
                 p.disc(0.22 + i * 0.28, 0.5, 0.09, i < lit ? pal["blue"] : pal["grey"]);
         }},
        {"load", [](const std::string& level) { return level == "1" || level == "2" || level == "3"; },
         [](const Pen& p, const IconBox& b, const std::string& level) {
             const Palette& pal = p.d.palette;
             // Red needs no test of its own, because only the levels 1, 2 and 3 get past the tail
             // check.
             Rgba fill = level == "1" ? pal["green"] : level == "2" ? pal["amber"] : pal["red"];
             p.c.box(b.x + 2, b.y + 2, b.w - 4, b.h - 4, b.h * 0.3, fill, p.ink(), std::max(2.0, b.h * 0.08));
         }},
        {"letter:",
         [](const std::string& tail) {
             // Allows one character, or one character followed by ":grey", which makes six:
             // "letter:B" and "letter:B:grey". Sizes count bytes, so a character that takes
             // several bytes in UTF-8 is not accepted.
             return tail.size() == 1 || (tail.size() == 6 && tail.substr(1) == ":grey");
         },
         [](const Pen& p, const IconBox&, const std::string& tail) {
             const Palette& pal = p.d.palette;
             bool grey = tail.find(":grey") != std::string::npos;
             p.disc(0.5, 0.5, 0.44, grey ? pal["grey"] : pal["green"]);
             p.glyph(tail.substr(0, 1), 0.2, 0.18, 0.6, 0.64, pal["white"]);
         }},
    };
    return families;
}

// The drawer of a name and what it is to be given (the whole name, or a family's tail); null for
// a name no pictogram has.
IconDrawer drawerOf(const std::string& name, std::string& given)
{
    auto whole = wholeIcons().find(name);
    if (whole != wholeIcons().end()) {
        given = name;
        return whole->second;
    }
    for (const IconFamily& family : iconFamilies()) {
        // A search from the end that may only start at position 0 is a test for the beginning of
        // the name. A family that refuses the tail does not end the search; later families still
        // get their turn.
        if (name.rfind(family.prefix, 0) != 0) continue;
        std::string tail = name.substr(std::string(family.prefix).size());
        if (!family.isTail(tail)) continue;
        given = tail;
        return family.draw;
    }
    return nullptr;
}

}  // namespace

// Runs the lookup without drawing, so a name can be checked beforehand. The tail it also yields is
// not needed here.
bool isIconName(const std::string& name)
{
    std::string given;
    return drawerOf(name, given) != nullptr;
}

void drawIcon(Canvas& c, const DrawContext& d, const std::string& name, double x, double y, double w,
              double h)
{
    // The square takes the shorter side and is centred along the longer one: a box 100 by 60 gives
    // a side of 60 that starts 20 pixels in from the left. The drawer also gets the untouched box,
    // for the few shapes that fill it.
    double s = std::min(w, h);
    Pen p{c, d, x + (w - s) / 2, y + (h - s) / 2, s};
    std::string given;
    if (IconDrawer draw = drawerOf(name, given)) return draw(p, {x, y, w, h}, given);
    // An unknown name is not an error here. It shows as a grey disc with a white question mark, so
    // that it stands out in the finished picture.
    p.disc(0.5, 0.5, 0.44, d.palette["grey"]);
    p.glyph("?", 0.2, 0.18, 0.6, 0.64, d.palette["white"]);
}

namespace {

// Chooses between three layouts: the pictogram alone over the whole canvas, a round badge with the
// caption to its right, or the pictogram with the caption below. The plate is painted first in
// each case, as a background independent of that choice.
void drawIconKind(Canvas& c, const DrawContext& d)
{
    std::string name = d.p.value("icon", "");
    bool plate = d.p.value("plate", false);
    double w = c.width(), h = c.height();
    if (plate) {
        // A tile: a soft shadow, the banded white face and a tinted well behind the pictogram.
        c.roundRect(4, 7, w - 6, h - 8, h * 0.16);
        c.paintPath(d.palette["ink"].withAlpha(0.22), d.palette["ink"], 0);
        drawBandedBox(c, d, 1, 1, w - 6, h - 8, h * 0.16, d.palette["white"], 2.5);
        c.box(w * 0.12, h * 0.07, w * 0.7, h * 0.56, h * 0.12, d.palette["backdrop"].withAlpha(0.6),
              d.palette["ink"], 0);
    }
    // Without a caption the pictogram takes the entire canvas, on a plate too, and the text
    // settings below are not needed.
    if (!d.p.contains("caption")) return drawIcon(c, d, name, 0, 0, w, h);
    TextStyle style(h * 0.24, d.palette["ink"]);
    // On a plate the ink-coloured caption already has the white face behind it. Without one it may
    // lie over anything, so it gets a white outline.
    style.outline = plate ? 0 : 2;
    style.outlineColour = d.palette["white"];
    if (d.p.value("captionSide", "below") == "right") {
        // The main menu's button icons: the pictogram on an amber badge, the caption beside it.
        c.disc(h * 0.5, h * 0.5, h * 0.46, d.palette["amberLight"], d.palette["ink"], 2.5);
        c.disc(h * 0.5, h * 0.5, h * 0.36, d.palette["white"].withAlpha(0.45), d.palette["ink"], 0);
        drawIcon(c, d, name, h * 0.16, h * 0.16, h * 0.68, h * 0.68);
        style.size = h * 0.45;
        drawLabel(c, d, d.p["caption"], h, 0, w - h - 4, h, style);
        return;
    }
    // Pictogram and caption are both centred at 0.48 of the width rather than at the half, because
    // the plate's face ends short of the right edge to leave room for the shadow. On a tile 100
    // wide the face spans 1 to 95, and its middle is 48 as well.
    drawIcon(c, d, name, w * 0.2, h * 0.09, w * 0.56, h * 0.5);
    // "captionSize" gives tiles that stand side by side one size of caption, whatever their
    // texts' lengths (each would otherwise shrink its own to fit).
    style.size = d.number("captionSize", h * 0.2);
    drawLabel(c, d, d.p["caption"], w * 0.06, h * 0.64, w * 0.84, h * 0.26, style);
}

}  // namespace

// Enters the drawing kind "icon" in the table, with the two values named for "captionSide". They
// have to match what drawIconKind() compares: it tests for "right" and treats everything else as
// "below".
void addIconDrawings(DrawingTable& table)
{
    table["icon"] = {drawIconKind, {{"captionSide", {"below", "right"}}}};
}

}  // namespace contentgen
