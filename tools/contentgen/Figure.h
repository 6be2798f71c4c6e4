// Figure: the one person model behind every passenger, staff member and portrait. A Look says who
// the person is (colours, outfit, hair, hat, props), a Pose how they stand in one frame; drawPerson
// turns both into a chunky flat-vector figure seen from the side, facing left, feet on a point.
#pragma once

#include "Canvas.h"
#include "Palette.h"

#include <vector>

namespace contentgen {

// What a person can be drawn with. The manifest names them in text; Looks turns the names into
// these once, at load, so a misspelt name stops the build instead of drawing a default.
enum class HairStyle { shortHair, longHair, bun, ponytail, curly, bald };
enum class Hat { none, cap, helmet, beret, chef, nurse, sunhat, beanie, headband, staff };
enum class Outfit { tee, suit, coat, hoodie, dress, uniform, jersey, smock, chef, vest, staff };
enum class Prop {
    briefcase,
    backpack,
    bigbackpack,
    schoolbag,
    suitcase,
    suitcase2,
    guitar,
    canvas,
    easel,
    stroller,
    dog,
    bicycle,
    wheelchair,
    cane,
    whitecane,
    camera,
    glasses,
    headphones,
    scarf,
    shades,
    snackbag,
    tote,
    phone,
    console,
    coffee
};
enum class Face { smile, neutral, open, frown, sleep, dizzy, down, chew, worried };
// What the near hand holds.
enum class Hold { none, phone, console, snack, map, cigarette, brush, briefcase, coffee, whistle };
// Drawn around the figure.
enum class Effect { none, zzz, notes, sound, smoke, crumbs, shout, sweat, dash, stars, glow, wave };
// ride: on the bicycle; sit: in the wheelchair.
enum class Mount { none, ride, sit };

struct Look {
    Rgba skin, hair, top, bottom, accent, shoes, legs;
    HairStyle hairStyle = HairStyle::shortHair;
    Hat hat = Hat::none;
    Outfit outfit = Outfit::tee;
    std::vector<Prop> props;
    double height = 1.0;  // 1 adult, about 0.7 a child
    double girth = 1.0;
    double stoop = 0;  // radians the upper body bends forward with age
    double span = 56;  // figure units wide with its props, for pictures that must fit it
    double shift = 0;  // figure units the person stands right of the picture's middle,
                       // so that a person with a stroller or a dog is centred as a group
    bool has(Prop prop) const;
};

// Joint angles in radians: 0 hangs straight down, positive swings toward the front (left).
struct Limb {
    double upper = 0, bend = 0;  // bend: the lower segment's angle relative to the upper one
};

struct Pose {
    Limb nearArm{0.1, 0.25}, farArm{-0.1, 0.25};
    Limb nearLeg, farLeg;
    bool hasNearHandTarget = false, hasFarHandTarget = false;
    double nearHandX = 0, nearHandY = 0, farHandX = 0, farHandY = 0;  // figure units, feet at 0
    double lean = 0;                                                  // upper body, forward positive
    double headTilt = 0;                                              // forward (down) positive
    double bob = 0;                                                   // whole body up, figure units
    double phase = 0;  // 0..1 through the action, for wheels, pedals and effects
    int frame = 1;
    Face face = Face::smile;
    Hold hold = Hold::none;
    Effect effect = Effect::none;
    Mount mount = Mount::none;
    bool playing = false;                            // the guitar or easel is in use in front of the body
    bool nearHandBusy = false, farHandBusy = false;  // the pose uses the hand: props leave it alone
};

// Draws the person with its feet at (footX, footY) pixels, `unit` pixels per figure unit (an
// adult is about 100 units tall). `ink` outlines everything.
void drawPerson(Canvas& c, const Palette& palette, const Look& look, const Pose& pose, double footX,
                double footY, double unit);

// The same, kept `margin` pixels inside the canvas: a pose that reaches past an edge (arms spread
// to block, a long stride, a dog on its lead) is drawn smaller about its feet, and lifted when its
// feet would reach the bottom, so nothing is cut flat at the edge.
// With `floorScale` above 0 the pose is never drawn smaller than that (the scale another pose of
// the same person needed): what then reaches past one side is moved in from it, so every frame of
// a person is drawn at one size. Returns the scale it was drawn at.
double drawPersonInside(Canvas& c, const Palette& palette, const Look& look, const Pose& pose, double footX,
                        double footY, double unit, double margin = 1.5, double floorScale = 0);

// The scale drawPersonInside fits the pose to (1 when it is inside as drawn).
double fitScale(const Canvas& c, const Palette& palette, const Look& look, const Pose& pose, double footX,
                double footY, double unit, double margin = 1.5);

}  // namespace contentgen
