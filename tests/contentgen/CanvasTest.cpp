#include <gtest/gtest.h>

#include "contentgen/Canvas.h"

namespace {

using namespace contentgen;

// An outlined label as a menu's text picture draws it: fitted on a recording surface first, as
// every atlas frame is, so what it paints decides whether the frame is shrunk. The outline must
// stay round its glyphs: a mitred corner of 牧 or of a w stuck out by tens of pixels.
TEST(CanvasTest, AnOutlinedTextPaintsNothingOutsideItsBox)
{
    for (const char* text : {"牧野線", "Meadow Line", "Skyport Express", "天港快線"}) {
        Canvas sketch(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr), 216, 56);
        TextStyle style(39, Rgba{0, 0, 0.2, 1});
        style.outline = 3.4;
        style.outlineColour = Rgba{1, 1, 1, 1};
        sketch.text(text, 0, 0, 216, 56, style);
        double x, y, w, h;
        ASSERT_TRUE(paintedBounds(sketch.surface(), 216, 56, x, y, w, h)) << text;
        EXPECT_GE(x, 0.0) << text;
        EXPECT_GE(y, 0.0) << text;
        EXPECT_LE(x + w, 216.0) << text;
        EXPECT_LE(y + h, 56.0) << text;
    }
}

}  // namespace
