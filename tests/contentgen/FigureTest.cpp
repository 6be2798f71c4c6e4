#include <gtest/gtest.h>

#include "contentgen/Figure.h"

namespace {

using namespace contentgen;

// A passenger with a guide dog on a 116 x 150 frame, as the game's passenger frames are drawn:
// the group is wider than the frame, so every pose of it is fitted smaller about the feet.
struct DogFrame {
    Palette palette{Json{{"ink", "#101820"}}};
    Look look;
    double footX = 58, footY = 148, unit = 144.0 / 112;
    DogFrame()
    {
        look.props = {Prop::dog, Prop::shades};
        look.shift = 23;
        look.span = 84;
    }
};

TEST(FigureTest, APoseReachingFurtherOnOneSideKeepsTheStandingSizeAndStaysInside)
{
    DogFrame frame;
    const Pose stand;
    Pose reach;  // both arms flung back, past the frame's right edge
    reach.nearArm = {-1.6, 0.2};
    reach.farArm = {-1.7, 0.1};
    Canvas probe(116, 150);
    const double standing =
        fitScale(probe, frame.palette, frame.look, stand, frame.footX, frame.footY, frame.unit);
    ASSERT_LT(standing, 1.0);
    ASSERT_LT(fitScale(probe, frame.palette, frame.look, reach, frame.footX, frame.footY, frame.unit),
              standing);

    Canvas sketch(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr), 116, 150);
    const double drawn = drawPersonInside(sketch, frame.palette, frame.look, reach, frame.footX, frame.footY,
                                          frame.unit, 1.5, standing);
    EXPECT_DOUBLE_EQ(drawn, standing);
    double x, y, w, h;
    ASSERT_TRUE(paintedBounds(sketch.surface(), 116, 150, x, y, w, h));
    EXPECT_GE(x, 1.0);
    EXPECT_LE(x + w, 115.0);
    EXPECT_GE(y, 1.0);
    EXPECT_LE(y + h, 149.0);
}

}  // namespace
