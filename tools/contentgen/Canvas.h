// Canvas: one RGBA cairo image surface plus the shape and text helpers every drawing kind shares.
// The canvas owns its surface and cairo context; Pango layouts are made per call.
#pragma once

#include <cairo.h>

#include <string>

namespace contentgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
    Rgba mix(const Rgba& other, double t) const;
    static Rgba hex(const std::string& text);  // "#rrggbb" or "#rrggbbaa"
};

struct TextStyle {
    TextStyle() = default;
    TextStyle(double size_, Rgba colour_, bool bold_ = true, double halign_ = 0.5)
        : size(size_), colour(colour_), bold(bold_), halign(halign_)
    {
    }
    double size = 20;  // pixels; shrunk until the text fits its box
    Rgba colour;
    bool bold = true;
    double halign = 0.5;  // 0 left, 0.5 centre, 1 right
    bool wrap = false;    // break lines at the box width
    double outline = 0;   // outline width in pixels, 0 for none
    Rgba outlineColour;
};

// The box of the pixels a recording surface paints (alpha above 1/255), found by rendering it
// into a scratch picture three times the canvas size around the canvas: exact where the
// recording's own extents are only an estimate (stroke joins, text). False when nothing shows
// or the painting reaches past the scratch picture.
bool paintedBounds(cairo_surface_t* recording, int width, int height, double& x, double& y, double& w,
                   double& h);

class Canvas {
public:
    Canvas(int width, int height);
    explicit Canvas(cairo_surface_t* adopted);
    // A surface of another kind (a recording surface) that stands for a canvas of this size.
    Canvas(cairo_surface_t* adopted, int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void setColour(const Rgba& c);
    void roundRect(double x, double y, double w, double h, double r);
    void ellipse(double cx, double cy, double rx, double ry);
    // Fills the current path, then outlines it when outlineWidth > 0.
    void paintPath(const Rgba& fill, const Rgba& outline, double outlineWidth);
    void box(double x, double y, double w, double h, double r, const Rgba& fill, const Rgba& outline,
             double outlineWidth);
    void disc(double cx, double cy, double radius, const Rgba& fill, const Rgba& outline,
              double outlineWidth);
    void line(double x0, double y0, double x1, double y1, const Rgba& colour, double width);
    void verticalGradient(double x, double y, double w, double h, const Rgba& top, const Rgba& bottom);
    // Draws text centred vertically in the box, shrinking the font until it fits.
    void text(const std::string& text, double x, double y, double w, double h, const TextStyle& style);
    // Mirrors everything drawn so far left to right (for "-flip" frames).
    void mirror();

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
    int width_;
    int height_;
};

}  // namespace contentgen
