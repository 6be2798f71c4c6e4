/*
 * Draws shapes, gradients and text through cairo and Pango onto a surface the canvas owns. The
 * shape helpers leave a current path on the context, and paintPath consumes it, so a path must be
 * painted before the next one is begun. Text is measured repeatedly at falling sizes until it fits
 * its box. paintedBounds stands apart from the canvas: it renders a recording to pixels and scans
 * them for the box they cover.
 */
#include "Canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace contentgen {

// Linear in each channel, alpha included: t 0 gives this colour, 1 the other, and red 0.2 towards
// 0.6 at t 0.25 gives 0.3. t is not clamped.
Rgba Rgba::mix(const Rgba& other, double t) const
{
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
}

Rgba Rgba::hex(const std::string& text)
{
    std::string digits = text.size() && text[0] == '#' ? text.substr(1) : text;
    // A wrong number of digits gives opaque magenta, which stands out in the picture instead of
    // failing.
    if (digits.size() != 6 && digits.size() != 8) return {1, 0, 1, 1};
    unsigned long v = std::strtoul(digits.c_str(), nullptr, 16);
    // Six digits get a full alpha byte: "#3366cc" becomes 0x3366ccff, that is 0.2, 0.4, 0.8 and 1.
    if (digits.size() == 6) v = (v << 8) | 0xff;
    return {((v >> 24) & 0xff) / 255.0, ((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0,
            (v & 0xff) / 255.0};
}

Canvas::Canvas(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)),
      width_(width),
      height_(height)
{
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

// Takes over the caller's reference, which the destructor releases. Line joins and caps stay at
// cairo's defaults here, unlike in the constructor above.
Canvas::Canvas(cairo_surface_t* adopted)
    : surface_(adopted),
      cr_(cairo_create(adopted)),
      width_(cairo_image_surface_get_width(adopted)),
      height_(cairo_image_surface_get_height(adopted))
{
}

// The size is passed in because cairo reports an image width and height of 0 for a surface that is
// not an image.
Canvas::Canvas(cairo_surface_t* adopted, int width, int height)
    : surface_(adopted), cr_(cairo_create(adopted)), width_(width), height_(height)
{
}

Canvas::~Canvas()
{
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::setColour(const Rgba& c)
{
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
}

void Canvas::roundRect(double x, double y, double w, double h, double r)
{
    // Caps the radius at half the shorter side so the corner arcs don't overlap: a 40 by 10 box
    // with radius 8 gets 5.
    r = std::min({r, w / 2, h / 2});
    // Starts without a current point, so no stray line joins an earlier one to the first arc.
    // Cairo adds the straight sides between the arcs itself.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry)
{
    // Adds no path; scaling by zero would put the whole context into an error state.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    // The path survives the restore while the scaling does not, so a later stroke has an even
    // width instead of a stretched one.
    cairo_restore(cr_);
}

void Canvas::paintPath(const Rgba& fill, const Rgba& outline, double outlineWidth)
{
    setColour(fill);
    if (outlineWidth > 0) {
        // Keeps the path for the stroke, which is centred on it and covers the fill's outer edge.
        cairo_fill_preserve(cr_);
        setColour(outline);
        cairo_set_line_width(cr_, outlineWidth);
        cairo_stroke(cr_);
    } else {
        cairo_fill(cr_);
    }
}

void Canvas::box(double x, double y, double w, double h, double r, const Rgba& fill, const Rgba& outline,
                 double outlineWidth)
{
    // Pulls the path in by half the outline so the stroke ends at the box's edge: x 10, width 20
    // and outline 4 put the path at 12 to 28 and the ink at 10 to 30. disc does not do this, so
    // its outline reaches half its width past the radius.
    double inset = outlineWidth / 2;
    roundRect(x + inset, y + inset, w - 2 * inset, h - 2 * inset, r);
    paintPath(fill, outline, outlineWidth);
}

void Canvas::disc(double cx, double cy, double radius, const Rgba& fill, const Rgba& outline,
                  double outlineWidth)
{
    ellipse(cx, cy, radius, radius);
    paintPath(fill, outline, outlineWidth);
}

void Canvas::line(double x0, double y0, double x1, double y1, const Rgba& colour, double width)
{
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    setColour(colour);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::verticalGradient(double x, double y, double w, double h, const Rgba& top, const Rgba& bottom)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    // Drops just this function's reference; the context holds its own while the pattern is its
    // source.
    cairo_pattern_destroy(p);
}

void Canvas::text(const std::string& content, double x, double y, double w, double h, const TextStyle& style)
{
    if (content.empty() || w <= 0 || h <= 0) return;
    PangoLayout* layout = pango_cairo_create_layout(cr_);
    pango_layout_set_text(layout, content.c_str(), -1);
    pango_layout_set_alignment(layout, style.halign < 0.25   ? PANGO_ALIGN_LEFT
                                       : style.halign > 0.75 ? PANGO_ALIGN_RIGHT
                                                             : PANGO_ALIGN_CENTER);
    double size = style.size;
    int inkW = 0, inkH = 0;
    PangoRectangle ink, logical;
    // Each try is 7% smaller: 20, 18.6, about 17.3. After 40 tries the text is drawn at the last
    // size tried, about 6% of the first, even if it still doesn't fit.
    for (int attempt = 0; attempt < 40; ++attempt) {
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family(font, "Liberation Sans,WenQuanYi Micro Hei,sans-serif");
        pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        if (style.wrap) {
            pango_layout_set_width(layout, static_cast<int>((w - 2 * style.outline) * PANGO_SCALE));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        }
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        // These hold the logical extents, which include the font's line height, not the tight ink
        // box.
        inkW = logical.width;
        inkH = logical.height;
        // Wrapped text is judged by height alone, since its width is already set on the layout.
        if ((inkW + 2 * style.outline <= w || style.wrap) && inkH + 2 * style.outline <= h) break;
        size *= 0.93;
    }
    // halign shares out the spare width: box 100, outline 3 and text 60 leave 34, so 0.5 starts
    // the text 20 from x.
    double left = x + style.outline + (w - 2 * style.outline - inkW) * style.halign - logical.x;
    // A wrapped layout spans the box inside the outline and Pango aligns its lines within that, so
    // no further shift is due.
    if (style.wrap) left = x + style.outline;
    double top = y + (h - inkH) / 2 - logical.y;
    cairo_save(cr_);
    cairo_move_to(cr_, left, top);
    if (style.outline > 0) {
        pango_cairo_layout_path(cr_, layout);
        setColour(style.outlineColour);
        // Doubled because the stroke is centred on the glyph edge and the text painted afterwards
        // covers the inner half.
        cairo_set_line_width(cr_, style.outline * 2);
        // Round whatever surface this canvas draws on (a sketch for fitting is a recording one):
        // mitred, the sharp corners of some glyphs (the strokes of 牧, a w) grow spikes many times
        // the outline's width, which stick out of the picture and shrink it to fit them.
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr_);
        // Stroking cleared the path and the current point with it, so the position is set again
        // for the fill.
        cairo_move_to(cr_, left, top);
    }
    setColour(style.colour);
    pango_cairo_show_layout(cr_, layout);
    cairo_restore(cr_);
    g_object_unref(layout);
}

void Canvas::mirror()
{
    // Mirrors through a copy, as a surface can't be reliably read and overwritten in one paint.
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    cairo_t* c = cairo_create(copy);
    cairo_translate(c, width_, 0);
    // Together with the translation this maps x to width - x, so the left edge lands on the right.
    cairo_scale(c, -1, 1);
    cairo_set_source_surface(c, surface_, 0, 0);
    cairo_paint(c);
    cairo_destroy(c);
    cairo_save(cr_);
    // Replaces the pixels, transparent ones included; the default operator would leave the old
    // drawing showing through. The paint follows the context's current transform and clip, so
    // neither should be set.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr_, copy, 0, 0);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(copy);
}

bool paintedBounds(cairo_surface_t* recording, int width, int height, double& x, double& y, double& w,
                   double& h)
{
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3 * width, 3 * height);
    cairo_t* cr = cairo_create(scratch);
    // Shifts the recording so that its origin lies at (width, height), leaving a full canvas of
    // room on each side.
    cairo_set_source_surface(cr, recording, width, height);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(scratch);
    const unsigned char* data = cairo_image_surface_get_data(scratch);
    const int stride = cairo_image_surface_get_stride(scratch);
    int minX = 3 * width, minY = 3 * height, maxX = -1, maxY = -1;
    for (int py = 0; py < 3 * height; ++py) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + py * stride);
        for (int px = 0; px < 3 * width; ++px) {
            // The top byte of a native-endian ARGB32 pixel is its alpha.
            if ((row[px] >> 24) <= 1) continue;
            minX = std::min(minX, px), maxX = std::max(maxX, px);
            minY = std::min(minY, py), maxY = std::max(maxY, py);
        }
    }
    cairo_surface_destroy(scratch);
    // Paint touching the border may have been cut off there, so its true extent is unknown. The
    // outputs are left unset.
    if (maxX < 0 || minX == 0 || minY == 0 || maxX == 3 * width - 1 || maxY == 3 * height - 1) return false;
    // Back to canvas coordinates: for width 100, columns 95 to 210 give x -5 and w 116.
    x = minX - width, y = minY - height, w = maxX - minX + 1, h = maxY - minY + 1;
    return true;
}

}  // namespace contentgen
