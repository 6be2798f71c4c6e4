/*
 * Draws one side-view person, facing left, as cairo vector shapes from a Look (build, clothes,
 * props) and a Pose (joint angles, hand targets, effect). drawPerson completes the pose with the
 * hand positions its props need, derives the body proportions, lets solve place the joints and
 * then paints from back to front. The painters share one Person holding the context, palette and
 * joints, so solve has to run first. Positions are in figure units, with the feet at y = 0, y
 * growing downward and the front at negative x. fitScale and drawPersonInside record the figure
 * first to measure it.
 */
#include "Figure.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace contentgen {

bool Look::has(Prop prop) const
{
    return std::find(props.begin(), props.end(), prop) != props.end();
}

namespace {

struct P {
    double x = 0, y = 0;
};
P operator+(P a, P b)
{
    return {a.x + b.x, a.y + b.y};
}
P operator-(P a, P b)
{
    return {a.x - b.x, a.y - b.y};
}
P operator*(P a, double k)
{
    return {a.x * k, a.y * k};
}
double length(P a)
{
    return std::hypot(a.x, a.y);
}

// The direction of a limb angle: 0 straight down, positive toward the front (left).
P dir(double angle)
{
    // Zero gives (0, 1), which is down because y grows downward, and pi/2 gives (-1, 0), toward
    // the front. angleOf is the inverse, so its result can be fed back in here.
    return {-std::sin(angle), std::cos(angle)};
}
double angleOf(P v)
{
    return std::atan2(-v.x, v.y);
}

// Turns p about the pivot by a forward lean (the top moves to the front).
P leanAbout(P p, P pivot, double a)
{
    // A point 10 above the pivot has d = (0, -10) and lands at x = -10 * sin(a), in front of the
    // pivot for a positive lean. withTorsoFrame's rotation by -upperLean is the same mapping,
    // which keeps the torso artwork in line with the shoulder and neck that solve computes here.
    P d = p - pivot;
    return {pivot.x + d.x * std::cos(a) + d.y * std::sin(a), pivot.y - d.x * std::sin(a) + d.y * std::cos(a)};
}

struct Joints {
    P hip, shoulder, neck, head;
    P nearKnee, nearAnkle, farKnee, farAnkle;
    P nearElbow, nearHand, farElbow, farHand;
    // Angles rather than positions: shoe tilts the foot by them.
    double nearShin = 0, farShin = 0;
};

// Everything of one figure while it is drawn: the cairo context is scaled to figure units.
struct Person {
    // The context and the references are borrowed, and pose refers to a local copy in drawPerson,
    // so a Person must not outlive that call. drawPerson also fills this struct by position, so a
    // field added or moved here needs the same change there.
    cairo_t* cr;
    const Palette& pal;
    const Look& look;
    const Pose& pose;
    Rgba ink;
    double lw;  // outline width in figure units
    double headR, torsoW, torsoLen, legLen, thigh, shin, upperArm, foreArm, armW, legW;
    // The pose's lean plus the look's stoop, set by solve. Torso, shoulder, neck and head turn by
    // this one value, so they stay attached to each other.
    double upperLean;
    Joints j;

    Rgba shade(const Rgba& c, double k = 0.22) const { return c.mix(ink, k); }
    Rgba light(const Rgba& c, double k = 0.3) const { return c.mix(pal["white"], k); }

    void fill(const Rgba& c) const
    {
        // cairo_fill clears the current path, as cairo_stroke does, so a shape has to be traced
        // again before it can be painted a second time.
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_fill(cr);
    }
    void fillOutline(const Rgba& c, double width = -1) const
    {
        // A negative width selects the normal outline lw. The fill preserves the path so that the
        // stroke follows the same edge; half of the stroke lies inside the filled shape.
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, ink.r, ink.g, ink.b, ink.a);
        cairo_set_line_width(cr, width < 0 ? lw : width);
        cairo_stroke(cr);
    }
    void stroke(const Rgba& c, double width) const
    {
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }
    // A closed outline through the points with every corner rounded.
    void smooth(const std::vector<P>& pts, double round = 1.0) const
    {
        // Each corner b becomes a curve from m0 on the incoming edge to m1 on the outgoing one,
        // and straight lines join the curves. With round = 1 the curves meet at the edge midpoints
        // and no straight part is left; with round = 0.5 an edge of 10 starts to bend 2.5 before
        // its corner; with round = 0 the corner stays sharp. The path is only traced here, and the
        // caller paints it.
        std::size_t n = pts.size();
        cairo_new_sub_path(cr);
        for (std::size_t i = 0; i < n; ++i) {
            P a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
            P m0 = b + (a - b) * (0.5 * round), m1 = b + (c - b) * (0.5 * round);
            if (i == 0)
                cairo_move_to(cr, m0.x, m0.y);
            else
                cairo_line_to(cr, m0.x, m0.y);
            cairo_curve_to(cr, b.x + (m0.x - b.x) * 0.3, b.y + (m0.y - b.y) * 0.3, b.x + (m1.x - b.x) * 0.3,
                           b.y + (m1.y - b.y) * 0.3, m1.x, m1.y);
        }
        cairo_close_path(cr);
    }
    void circle(P c, double r) const
    {
        // Without a new sub-path, cairo_arc would draw a line from the current point, if there is
        // one, to the start of the arc.
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
    }
    void rect(double x, double y, double w, double h, double r) const
    {
        // The factor is chosen so that the curve starts r from the corner along the shorter side;
        // on the longer side it starts proportionally further away. A 17 by 30 box with r = 3 gets
        // round = 6 / 17 = 0.35, so it bends 3 from the corner on the short side and about 5.3 on
        // the long one. The cap of 1 keeps neighbouring curves from overlapping.
        smooth({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, std::min(1.0, 2 * r / std::min(w, h)));
    }
    void disc(P c, double r, const Rgba& col) const
    {
        circle(c, r);
        fillOutline(col);
    }
    void segment(P a, P b, const Rgba& col, double width) const
    {
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        stroke(col, width);
    }
    // A limb as a capsule with an outline: ink underneath, colour on top, so joints merge cleanly.
    void capsule(const std::vector<P>& pts, const Rgba& col, double width) const
    {
        // The ink pass is wider by 2 * lw, which leaves a rim of lw on each side of the colour.
        // Because the whole polyline is stroked in one pass, no outline crosses the limb at a knee
        // or elbow. pts needs at least one point.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(cr, pts[0].x, pts[0].y);
            for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
            stroke(pass == 0 ? ink : col, pass == 0 ? width + 2 * lw : width);
        }
    }
};

// Two-bone reach: the elbow or knee of a limb from `root` that ends on `target`, bent downward.
P reach(P root, P target, double a, double b, bool elbowBack)
{
    // Solves the triangle with sides a (root to joint), b (joint to end) and d (root to target):
    // the law of cosines gives alpha, the angle at the root between the first bone and the line to
    // the target. With a = b = 10 and d = 16 the cosine is 256 / 320 = 0.8, so the joint sits 0.64
    // rad off that line. For a target straight below, elbowBack puts the joint at (6, 8), behind,
    // and otherwise it goes to (-6, 8), in front.
    P v = target - root;
    // The distance is kept just inside what the two bones can span. A target too far away then
    // gives an almost straight limb, and a target on the root itself does not lead to a division
    // by zero.
    double d = std::clamp(length(v), std::abs(a - b) + 0.01, a + b - 0.01);
    double phi = angleOf(v);
    double alpha = std::acos(std::clamp((a * a + d * d - b * b) / (2 * a * d), -1.0, 1.0));
    return root + dir(elbowBack ? phi - alpha : phi + alpha) * a;
}

void solve(Person& f)
{
    // Places the joints in dependency order: hip, then the upper body leaned about it, then the
    // legs, then the shift onto the ground, and the arms last because they hang from the final
    // shoulder. The bone lengths in f must already be set.
    const Pose& pose = f.pose;
    const Look& look = f.look;
    Joints& j = f.j;
    double hipY = -f.legLen - pose.bob;
    // The seated heights belong to fixed-size furniture: drawWheelchair's cushion spans y = -33 to
    // -29, and drawBicycle's saddle is at y = -46. Changing one side alone lifts the figure off
    // its seat or sinks it in.
    if (pose.mount == Mount::sit) hipY = -31;
    if (pose.mount == Mount::ride) hipY = -50;
    j.hip = {0, hipY};
    f.upperLean = pose.lean + look.stoop;
    // Shoulder, neck and head are laid out upright above the hip and then leaned about it
    // together. The head takes half of headTilt as extra lean here, so a nod also moves the head
    // forward; drawHead applies the full tilt as rotation.
    j.shoulder = leanAbout({1.5, hipY - f.torsoLen + 3}, j.hip, f.upperLean);
    j.neck = leanAbout({-1, hipY - f.torsoLen - 1}, j.hip, f.upperLean);
    j.head =
        leanAbout({-2, hipY - f.torsoLen - 1 - f.headR * 0.85}, j.hip, f.upperLean + pose.headTilt * 0.5);

    auto leg = [&](const Limb& l, P& knee, P& ankle, double& shinAngle) {
        // A positive bend folds the shin backward from the thigh. The seated pose, with upper =
        // pi/2 and bend = pi/2, has a level thigh pointing forward and a shin angle of 0, straight
        // down.
        knee = j.hip + dir(l.upper) * f.thigh;
        shinAngle = l.upper - l.bend;
        ankle = knee + dir(shinAngle) * f.shin;
    };
    if (pose.mount == Mount::ride) {
        // Feet on the pedals, which turn with the phase; the crank sits below and ahead of the saddle.
        P crank{-5, -15};
        // The two pedals sit opposite each other, 7 from the crank: at phase 0 the near one is at
        // (2, -15) and the far one at (-12, -15). The crank position must equal the one in
        // drawBicycle, or the feet would circle beside the drawn crank.
        double a = pose.phase * 2 * M_PI;
        P nearPedal = crank + P{std::cos(a), std::sin(a)} * 7,
          farPedal = crank - P{std::cos(a), std::sin(a)} * 7;
        j.nearKnee = reach(j.hip, nearPedal, f.thigh, f.shin, false);
        j.farKnee = reach(j.hip, farPedal, f.thigh, f.shin, false);
        j.nearAnkle = nearPedal;
        j.farAnkle = farPedal;
        // Only 0.3 of the shin's angle is passed on, which keeps the shoes close to level while
        // the legs pump.
        j.nearShin = angleOf(nearPedal - j.nearKnee) * 0.3;
        j.farShin = angleOf(farPedal - j.farKnee) * 0.3;
    } else {
        leg(pose.nearLeg, j.nearKnee, j.nearAnkle, j.nearShin);
        leg(pose.farLeg, j.farKnee, j.farAnkle, j.farShin);
        // Keep the lower foot on the ground: the whole stance rises or sinks with the legs.
        if (pose.mount == Mount::none) {
            // The larger y is the lower foot. With ankles at -3 and -8 the lift is -4.3 + 3 =
            // -1.3, and the eight joints all rise by 1.3. An ankle at -4.3 puts the centre line of
            // a level shoe at -3.1, and half its width of 5.4 then reaches down to -0.4, right at
            // the floor.
            double lift = -4.3 - std::max(j.nearAnkle.y, j.farAnkle.y);
            for (P* p : {&j.hip, &j.shoulder, &j.neck, &j.head, &j.nearKnee, &j.nearAnkle, &j.farKnee,
                         &j.farAnkle}) {
                p->y += lift;
            }
        }
    }

    // Taken after the lift, so the arms start from the moved body while hand targets stay fixed in
    // figure space. drawPerson repeats the offsets -1.5 and 2.5 when it paints the arms; they must
    // match, or the painted upper arm would not start at the root solved here.
    P nearShoulder = j.shoulder + P{-1.5, 0}, farShoulder = j.shoulder + P{2.5, 0};
    auto arm = [&](const Limb& l, bool hasTarget, P target, P root, P& elbow, P& hand) {
        if (hasTarget) {
            elbow = reach(root, target, f.upperArm, f.foreArm, true);
            // The hand is set one forearm length from the elbow, in the direction of the target.
            // When the target is out of reach the hand stops short of it instead of stretching the
            // arm. The 0.01 guards against dividing by zero when target and elbow coincide.
            P v = target - elbow;
            hand = elbow + v * (f.foreArm / std::max(0.01, length(v)));
        } else {
            elbow = root + dir(l.upper) * f.upperArm;
            // The bend is added here, where leg subtracts it: elbows fold the forearm forward,
            // knees fold the shin backward.
            hand = elbow + dir(l.upper + l.bend) * f.foreArm;
        }
    };
    arm(pose.nearArm, pose.hasNearHandTarget, {pose.nearHandX, pose.nearHandY}, nearShoulder, j.nearElbow,
        j.nearHand);
    arm(pose.farArm, pose.hasFarHandTarget, {pose.farHandX, pose.farHandY}, farShoulder, j.farElbow,
        j.farHand);
}

void shoe(const Person& f, P ankle, double shinAngle, const Rgba& col)
{
    // The foot follows 0.6 of the shin's angle, within limits, so a leg swung high does not turn
    // the shoe on end. At angle 0 the toe is 7.5 in front of the ankle and the heel 2.2 behind,
    // both 1.2 below it.
    double a = std::clamp(shinAngle * 0.6, -0.6, 0.8);
    P toe = ankle + P{-std::cos(a) * 7.5, std::sin(a) * 7.5 * -1 + 1.2};
    P heel = ankle + P{std::cos(a) * 2.2, -std::sin(a) * -2.2 + 1.2};
    f.capsule({heel, toe}, col, 5.4);
}

void legShape(const Person& f, P hip, P knee, P ankle, const Rgba& col)
{
    // The trouser ends 5 percent of the shin above the ankle, about 1 unit on a 21-unit shin. The
    // shoe is painted afterwards and covers that end.
    f.capsule({hip, knee, ankle + (ankle - knee) * (-0.05)}, col, f.legW);
}

void armShape(const Person& f, P shoulder, P elbow, P hand, const Rgba& sleeve, const Rgba& skin,
              bool shortSleeve)
{
    // For short sleeves the bare arm is painted first and the sleeve over the first 60 percent of
    // the upper arm; the arm is narrower (0.82) so that the sleeve stands out around it. A long
    // sleeve ends 18 percent of the forearm before the hand, and the hand disc is drawn last in
    // both cases.
    if (shortSleeve) {
        P mid = shoulder + (elbow - shoulder) * 0.6;
        f.capsule({shoulder, elbow, hand}, skin, f.armW * 0.82);
        f.capsule({shoulder, mid}, sleeve, f.armW);
    } else {
        f.capsule({shoulder, elbow, hand + (elbow - hand) * 0.18}, sleeve, f.armW);
    }
    f.disc(hand, f.armW * 0.52, skin);
}

// The torso outline in its own upright frame: hip at (0, 0), shoulders at -torsoLen, front left.
std::vector<P> torsoOutline(const Person& f, double bottom)
{
    // Seven points, starting at the front of the chest and going over the shoulders, down the back
    // and up the front. bottom is the y of the hem and is positive below the hip, so it can
    // lengthen the garment without moving the shoulders.
    double w = f.torsoW, L = f.torsoLen;
    return {{-w * 0.5, -L + 3}, {-w * 0.18, -L - 1.5}, {w * 0.45, -L},        {w * 0.5, -L * 0.45},
            {w * 0.42, bottom}, {-w * 0.46, bottom},   {-w * 0.56, -L * 0.55}};
}

void withTorsoFrame(const Person& f, const std::function<void()>& draw)
{
    // Moves the origin to the hip and turns by the lean, so artwork given in upright torso
    // coordinates follows the body. Whatever draw changes in the cairo state is undone afterwards.
    cairo_save(f.cr);
    cairo_translate(f.cr, f.j.hip.x, f.j.hip.y);
    cairo_rotate(f.cr, -f.upperLean);
    draw();
    cairo_restore(f.cr);
}

void drawTorso(const Person& f)
{
    // Layers run from the skirt through the body colour to details clipped to the torso, with the
    // outline on top. Coats, smocks and chef's jackets hang to 12 below the hip, other outfits to
    // 4. Outfits with no branch of their own get a plain neckline.
    const Look& look = f.look;
    withTorsoFrame(f, [&] {
        double w = f.torsoW, L = f.torsoLen;
        double bottom =
            look.outfit == Outfit::coat || look.outfit == Outfit::smock || look.outfit == Outfit::chef ? 12
                                                                                                       : 4;
        std::vector<P> outline = torsoOutline(f, bottom);
        // Skirt or dress below the waist.
        if (look.outfit == Outfit::dress) {
            // Painted before the torso, whose lower edge then covers the waist seam at y = -2.
            f.smooth({{-w * 0.5, -2}, {w * 0.45, -2}, {w * 0.7, 18}, {-w * 0.78, 18}}, 0.5);
            f.fillOutline(look.bottom);
        }
        f.smooth(outline, 0.9);
        f.fillOutline(look.top);
        // A soft shade band down the back and a highlight on the chest give the body volume.
        cairo_save(f.cr);
        // The path was used up by fillOutline, so the outline is traced again as the clip. From
        // here on shapes may overshoot the body, and several do: the jersey stripes and vest bands
        // are simply 2 * w wide and are trimmed to the silhouette.
        f.smooth(outline, 0.9);
        cairo_clip(f.cr);
        cairo_rectangle(f.cr, w * 0.2, -L - 4, w, L + 20);
        f.fill(f.shade(look.top, 0.16));
        cairo_rectangle(f.cr, -w * 0.5, -L + 4, w * 0.16, L * 0.5);
        f.fill(f.light(look.top, 0.28).withAlpha(0.7));
        Rgba white = f.pal["white"];
        if (look.outfit == Outfit::suit || look.outfit == Outfit::uniform) {
            // Shirt opening and tie.
            f.smooth({{-w * 0.46, -L + 1}, {-w * 0.12, -L - 1}, {-w * 0.3, -L * 0.45}}, 0.4);
            f.fillOutline(white, f.lw * 0.7);
            f.smooth({{-w * 0.36, -L + 1},
                      {-w * 0.24, -L + 1},
                      {-w * 0.22, -L * 0.5},
                      {-w * 0.32, -L * 0.42},
                      {-w * 0.4, -L * 0.5}},
                     0.3);
            f.fillOutline(look.accent, f.lw * 0.6);
            cairo_move_to(f.cr, -w * 0.05, -L);
            cairo_line_to(f.cr, -w * 0.28, -L * 0.4);
            f.stroke(f.shade(look.top, 0.35), f.lw * 0.7);
        } else if (look.outfit == Outfit::coat || look.outfit == Outfit::chef ||
                   look.outfit == Outfit::smock) {
            // Buttons sit at 0.75, 0.45 and 0.15 of the torso length above the hip: with a torso
            // of 33.1 that is y = -24.8, -14.9 and -5. The chef's jacket gets a second column
            // beside them.
            for (int i = 0; i < 3; ++i)
                f.disc({-w * 0.3, -L * 0.75 + i * L * 0.3}, 1.2,
                       look.outfit == Outfit::chef ? f.ink : f.shade(look.top, 0.4));
            if (look.outfit == Outfit::chef) {
                for (int i = 0; i < 3; ++i) f.disc({-w * 0.05, -L * 0.75 + i * L * 0.3}, 1.2, f.ink);
            }
            cairo_move_to(f.cr, -w * 0.5, -3);
            cairo_line_to(f.cr, w * 0.48, -3);
            f.stroke(f.shade(look.top, 0.3), f.lw * 0.8);
        } else if (look.outfit == Outfit::hoodie) {
            f.smooth(
                {{-w * 0.45, -L * 0.35}, {w * 0.1, -L * 0.35}, {w * 0.05, -L * 0.08}, {-w * 0.5, -L * 0.08}},
                0.5);
            f.fillOutline(f.shade(look.top, 0.12), f.lw * 0.7);
            cairo_move_to(f.cr, -w * 0.3, -L);
            cairo_line_to(f.cr, -w * 0.34, -L * 0.72);
            f.stroke(white, f.lw * 0.8);
        } else if (look.outfit == Outfit::jersey) {
            cairo_rectangle(f.cr, -w, -L * 0.62, 2 * w, L * 0.16);
            f.fill(look.accent);
            cairo_rectangle(f.cr, -w, -L * 0.3, 2 * w, L * 0.08);
            f.fill(look.accent);
        } else if (look.outfit == Outfit::vest) {
            // Staff: a high-visibility vest with reflective bands and a name badge.
            f.smooth(
                {{-w * 0.55, -L + 2}, {w * 0.1, -L + 1}, {w * 0.55, -L * 0.3}, {w * 0.5, 2}, {-w * 0.5, 2}},
                0.6);
            f.fillOutline(look.accent, f.lw * 0.7);
            for (double y : {-L * 0.55, -L * 0.25}) {
                cairo_rectangle(f.cr, -w, y, 2 * w, 2.6);
                f.fill(f.pal["silver"]);
            }
            f.rect(-w * 0.42, -L * 0.86, 5, 3.6, 0.8);
            f.fillOutline(white, f.lw * 0.5);
        } else if (look.outfit == Outfit::staff) {
            // Staff jacket: lapels, a coloured tie and a name badge.
            f.smooth({{-w * 0.46, -L + 1}, {-w * 0.12, -L - 1}, {-w * 0.3, -L * 0.5}}, 0.4);
            f.fillOutline(white, f.lw * 0.7);
            f.smooth({{-w * 0.36, -L + 1},
                      {-w * 0.24, -L + 1},
                      {-w * 0.22, -L * 0.55},
                      {-w * 0.32, -L * 0.46},
                      {-w * 0.4, -L * 0.55}},
                     0.3);
            f.fillOutline(look.accent, f.lw * 0.6);
            f.rect(-w * 0.1, -L * 0.78, 5.5, 3.6, 0.8);
            f.fillOutline(f.pal["amber"], f.lw * 0.5);
            cairo_rectangle(f.cr, -w, -4.5, 2 * w, 2.2);
            f.fill(f.shade(look.top, 0.35));
        } else {
            cairo_move_to(f.cr, -w * 0.42, -L + 0.5);
            cairo_curve_to(f.cr, -w * 0.3, -L + 4, -w * 0.05, -L + 3, w * 0.02, -L - 0.5);
            f.stroke(f.shade(look.top, 0.3), f.lw * 0.8);
        }
        cairo_restore(f.cr);
        // The clipped details have painted over the inner half of the first outline, so it is
        // stroked once more. This has to follow the cairo_restore, since the clip would cut off
        // the outer half.
        f.smooth(outline, 0.9);
        f.stroke(f.ink, f.lw);
    });
}

void drawHairBack(const Person& f)
{
    // Works in drawHead's frame: the origin is the head centre, lengths are multiples of R and
    // positive x is the back. It runs before the skull is painted, which hides the inner part of
    // the hair. Styles not listed add nothing behind the head.
    const HairStyle style = f.look.hairStyle;
    double R = f.headR;
    if (style == HairStyle::longHair) {
        f.smooth({{-R * 0.2, -R * 0.9},
                  {R * 1.05, -R * 0.5},
                  {R * 1.1, R * 1.5},
                  {R * 0.1, R * 1.55},
                  {-R * 0.1, R * 0.2}},
                 0.8);
        f.fillOutline(f.look.hair);
    } else if (style == HairStyle::ponytail) {
        f.smooth({{R * 0.7, -R * 0.6}, {R * 1.5, -R * 0.2}, {R * 1.45, R * 0.9}, {R * 0.9, R * 0.3}}, 0.9);
        f.fillOutline(f.look.hair);
    } else if (style == HairStyle::bun) {
        f.disc({R * 0.75, -R * 0.8}, R * 0.45, f.look.hair);
    }
}

void drawHairFront(const Person& f)
{
    const HairStyle style = f.look.hairStyle;
    double R = f.headR;
    // Bald and curly return early with shapes of their own; other styles, including those that
    // drawHairBack has started, share the cap of hair below.
    if (style == HairStyle::bald) {
        f.smooth({{R * 0.3, -R * 0.3}, {R * 1.02, -R * 0.2}, {R * 0.95, R * 0.5}, {R * 0.45, R * 0.35}}, 0.9);
        f.fillOutline(f.look.hair, f.lw * 0.7);
        return;
    }
    if (style == HairStyle::curly) {
        for (int i = 0; i < 7; ++i) {
            // The seven angles go in steps of 30 degrees from the front over the crown to the
            // back, since sines between pi and 2 * pi are negative and so point up. Neighbouring
            // discs overlap and leave no scalp between the curls.
            double a = M_PI * (1.0 + i / 6.0) - 0.1;
            f.disc({std::cos(a) * R * 0.85 + R * 0.1, std::sin(a) * R * 0.85 - R * 0.1}, R * 0.42,
                   f.look.hair);
        }
        return;
    }
    // A cap of hair over the crown, with a fringe at the front and down to the ear at the back.
    f.smooth({{-R * 1.05, -R * 0.15},
              {-R * 0.85, -R * 0.85},
              {0, -R * 1.18},
              {R * 0.9, -R * 0.8},
              {R * 1.06, R * 0.35},
              {R * 0.55, R * 0.45},
              {R * 0.35, -R * 0.2},
              {-R * 0.5, -R * 0.45}},
             0.85);
    f.fillOutline(f.look.hair);
    cairo_move_to(f.cr, -R * 0.1, -R * 0.95);
    cairo_curve_to(f.cr, R * 0.3, -R * 0.98, R * 0.6, -R * 0.8, R * 0.7, -R * 0.55);
    f.stroke(f.light(f.look.hair, 0.35), f.lw * 0.8);
}

void drawHat(const Person& f)
{
    // Drawn in the head frame after hair and face, so a hat covers both. Most hats take the look's
    // accent colour; with no matching hat nothing is drawn.
    const Hat hat = f.look.hat;
    double R = f.headR;
    Rgba accent = f.look.accent;
    if (hat == Hat::cap || hat == Hat::staff) {
        // The staff cap keeps a fixed dark crown and uses the accent only for its band, whereas an
        // ordinary cap is accent all over.
        Rgba crown = hat == Hat::staff ? f.pal["blueDark"] : accent;
        f.smooth({{-R * 0.95, -R * 0.35},
                  {-R * 0.8, -R * 1.05},
                  {R * 0.2, -R * 1.3},
                  {R * 1.0, -R * 0.8},
                  {R * 1.05, -R * 0.3}},
                 0.8);
        f.fillOutline(crown);
        f.smooth({{-R * 1.75, -R * 0.3}, {-R * 0.6, -R * 0.5}, {-R * 0.6, -R * 0.22}, {-R * 1.7, -R * 0.1}},
                 0.6);
        f.fillOutline(f.shade(crown, 0.25));
        if (hat == Hat::staff) {
            cairo_rectangle(f.cr, -R * 0.9, -R * 0.62, R * 1.95, R * 0.28);
            f.fill(accent);
            f.disc({-R * 0.45, -R * 0.92}, R * 0.2, f.pal["amber"]);
        }
    } else if (hat == Hat::helmet) {
        f.smooth({{-R * 1.15, -R * 0.1},
                  {-R * 0.7, -R * 1.2},
                  {R * 0.5, -R * 1.3},
                  {R * 1.2, -R * 0.5},
                  {R * 1.1, -R * 0.05}},
                 0.9);
        f.fillOutline(accent);
        for (double x : {-0.3, 0.2, 0.65}) {
            cairo_move_to(f.cr, R * x, -R * 1.2);
            cairo_line_to(f.cr, R * (x + 0.05), -R * 0.4);
            f.stroke(f.shade(accent, 0.35), f.lw * 0.8);
        }
    } else if (hat == Hat::beret) {
        f.smooth({{-R * 1.0, -R * 0.55}, {-R * 0.3, -R * 1.35}, {R * 1.2, -R * 1.1}, {R * 1.0, -R * 0.55}},
                 0.9);
        f.fillOutline(accent);
    } else if (hat == Hat::chef) {
        f.rect(-R * 0.85, -R * 1.0, R * 1.8, R * 0.45, R * 0.1);
        f.fillOutline(f.pal["white"]);
        for (double x : {-0.5, 0.05, 0.55}) f.disc({R * x, -R * 1.55}, R * 0.55, f.pal["white"]);
        // An unoutlined white box over the joint, from -1.3R to -0.8R, hides the lower outlines of
        // the puffs and the top edge of the band, so that the hat reads as one piece.
        f.rect(-R * 0.85, -R * 1.3, R * 1.8, R * 0.5, 0);
        f.fill(f.pal["white"]);
    } else if (hat == Hat::nurse) {
        f.smooth({{-R * 0.8, -R * 0.7}, {-R * 0.5, -R * 1.35}, {R * 0.7, -R * 1.3}, {R * 0.9, -R * 0.7}},
                 0.5);
        f.fillOutline(f.pal["white"]);
        // The two bars of the cross share the centre (0.02R, -0.99R); move both together.
        cairo_rectangle(f.cr, -R * 0.05, -R * 1.2, R * 0.14, R * 0.42);
        f.fill(f.pal["red"]);
        cairo_rectangle(f.cr, -R * 0.19, -R * 1.06, R * 0.42, R * 0.14);
        f.fill(f.pal["red"]);
    } else if (hat == Hat::sunhat) {
        f.smooth({{-R * 2.0, -R * 0.45}, {R * 2.0, -R * 0.45}, {R * 1.9, -R * 0.2}, {-R * 1.9, -R * 0.2}},
                 0.8);
        f.fillOutline(accent);
        f.smooth({{-R * 0.9, -R * 0.4}, {-R * 0.7, -R * 1.3}, {R * 0.8, -R * 1.3}, {R * 0.95, -R * 0.4}},
                 0.8);
        f.fillOutline(accent);
        cairo_rectangle(f.cr, -R * 0.92, -R * 0.72, R * 1.86, R * 0.22);
        f.fill(f.pal["red"]);
    } else if (hat == Hat::beanie) {
        f.smooth({{-R * 1.05, -R * 0.35},
                  {-R * 0.8, -R * 1.2},
                  {R * 0.3, -R * 1.4},
                  {R * 1.05, -R * 0.9},
                  {R * 1.08, -R * 0.3}},
                 0.8);
        f.fillOutline(accent);
        f.disc({R * 0.2, -R * 1.45}, R * 0.28, f.pal["white"]);
    } else if (hat == Hat::headband) {
        f.smooth({{-R * 1.02, -R * 0.6}, {R * 1.02, -R * 0.55}, {R * 1.0, -R * 0.25}, {-R * 1.04, -R * 0.3}},
                 0.4);
        f.fillOutline(accent, f.lw * 0.8);
    }
}

void drawFace(const Person& f)
{
    const Face face = f.pose.face;
    double R = f.headR;
    Rgba ink = f.ink;
    double lw = f.lw;
    // Ear, then the eyes toward the front of the head (a three-quarter view), cheek and mouth.
    f.disc({R * 0.3, R * 0.1}, R * 0.24, f.look.skin);
    // Looking down lowers the eyes from -0.05R to 0.1R. Brows are placed relative to the eyes and
    // move with them, while the mouth and cheek stay where they are.
    double ey = face == Face::down ? R * 0.1 : -R * 0.05;
    P nearEye{-R * 0.32, ey}, farEye{-R * 0.78, ey};
    if (face == Face::sleep) {
        for (P e : {nearEye, farEye}) {
            cairo_new_sub_path(f.cr);
            // With y pointing down, angles from 0 to pi trace the lower half of the circle, which
            // gives a closed lid curving downward.
            cairo_arc(f.cr, e.x, e.y, R * 0.14, 0.1, M_PI - 0.1);
            f.stroke(ink, lw * 0.8);
        }
    } else if (face == Face::dizzy) {
        for (P e : {nearEye, farEye}) {
            double s = R * 0.13;
            f.segment(e + P{-s, -s}, e + P{s, s}, ink, lw * 0.8);
            f.segment(e + P{-s, s}, e + P{s, -s}, ink, lw * 0.8);
        }
    } else {
        f.circle(nearEye, R * 0.12);
        f.fill(ink);
        f.circle(farEye, R * 0.1);
        f.fill(ink);
        f.circle(nearEye + P{-R * 0.04, -R * 0.05}, R * 0.04);
        f.fill(f.pal["white"]);
    }
    // Eyebrows tell the mood.
    double browTilt = face == Face::frown || face == Face::open ? 0.12 : face == Face::worried ? -0.12 : 0;
    // A tilt of 0.12 puts the front end of each brow 0.40R above the eye and the back end 0.16R
    // above it; -0.12 swaps the two, and 0 leaves the brow level at 0.28R.
    for (P e : {nearEye, farEye}) {
        f.segment(e + P{-R * 0.13, -R * (0.28 + browTilt)}, e + P{R * 0.13, -R * (0.28 - browTilt)},
                  f.shade(f.look.hair, 0.2), lw * 0.7);
    }
    // Nose on the front edge.
    f.smooth({{-R * 0.92, -R * 0.02}, {-R * 1.18, R * 0.22}, {-R * 0.92, R * 0.32}}, 0.7);
    // Filled without an outline, the nose wipes out the head's outline where it crosses; the curve
    // stroked next redraws only the outer contour, which makes nose and face one shape.
    f.fill(f.look.skin);
    cairo_move_to(f.cr, -R * 0.95, R * 0.0);
    cairo_curve_to(f.cr, -R * 1.2, R * 0.2, -R * 1.1, R * 0.32, -R * 0.9, R * 0.3);
    f.stroke(ink, lw * 0.7);
    f.circle({-R * 0.2, R * 0.35}, R * 0.18);
    f.fill(f.pal["red"].withAlpha(0.22));
    P mouth{-R * 0.62, R * 0.55};
    if (face == Face::open) {
        f.smooth({mouth + P{-R * 0.2, -R * 0.08}, mouth + P{R * 0.2, -R * 0.08}, mouth + P{R * 0.05, R * 0.3},
                  mouth + P{-R * 0.15, R * 0.25}},
                 0.8);
        f.fillOutline(f.pal["red"].mix(ink, 0.3), lw * 0.6);
    } else if (face == Face::frown || face == Face::worried || face == Face::dizzy) {
        cairo_new_sub_path(f.cr);
        // This arc is the top of a circle centred below the mouth, so its corners turn down. The
        // last branch uses the bottom of a circle centred above the mouth, which makes a smile,
        // and serves the faces that no other branch names.
        cairo_arc(f.cr, mouth.x, mouth.y + R * 0.22, R * 0.2, M_PI * 1.2, M_PI * 1.8);
        f.stroke(ink, lw * 0.75);
    } else if (face == Face::chew) {
        f.circle(mouth, R * 0.13);
        f.fillOutline(f.pal["red"].mix(ink, 0.2), lw * 0.5);
        f.circle({-R * 0.5, R * 0.45}, R * 0.2);
        f.fill(f.look.skin.mix(f.pal["red"], 0.15));
    } else if (face == Face::neutral || face == Face::sleep || face == Face::down) {
        f.segment(mouth + P{-R * 0.15, 0}, mouth + P{R * 0.12, 0}, ink, lw * 0.7);
    } else {
        cairo_new_sub_path(f.cr);
        cairo_arc(f.cr, mouth.x, mouth.y - R * 0.1, R * 0.2, M_PI * 0.2, M_PI * 0.8);
        f.stroke(ink, lw * 0.75);
    }
}

void drawHead(const Person& f)
{
    // The head frame has its origin at the head centre and is turned by the body lean plus the
    // full head tilt. Painting order makes the layers: back hair, neck, skull, front hair, face,
    // glasses, hat, headphones. The neck turns with the head because it is drawn in the same
    // frame.
    cairo_save(f.cr);
    cairo_translate(f.cr, f.j.head.x, f.j.head.y);
    cairo_rotate(f.cr, -(f.upperLean + f.pose.headTilt));
    double R = f.headR;
    drawHairBack(f);
    // Neck under the head, then the head itself, a little wider than tall.
    f.rect(-R * 0.3, R * 0.6, R * 0.55, R * 0.6, R * 0.2);
    f.fillOutline(f.shade(f.look.skin, 0.12));
    // The scale applies only while the circle is traced. cairo keeps the path across
    // cairo_restore, so the outline is then stroked at an even width instead of being squashed
    // along with the shape.
    cairo_save(f.cr);
    cairo_scale(f.cr, 1.0, 0.98);
    f.circle({0, 0}, R);
    cairo_restore(f.cr);
    f.fillOutline(f.look.skin);
    // Front hair is left out under a helmet: curls reach about 1.37R above the head centre, higher
    // than the helmet's top points at -1.3R, and would stick out over it.
    if (f.look.hat != Hat::helmet) drawHairFront(f);
    drawFace(f);
    if (f.look.has(Prop::glasses) || f.look.has(Prop::shades)) {
        bool dark = f.look.has(Prop::shades);
        // The same x positions as the eyes in drawFace, so the lenses stay centred on them only as
        // long as both agree.
        for (double x : {-0.32, -0.78}) {
            f.circle({R * x, -R * 0.05}, R * 0.22);
            if (dark)
                f.fillOutline(f.ink, f.lw * 0.6);
            else
                f.stroke(f.ink, f.lw * 0.6);
        }
        f.segment({-R * 0.1, -R * 0.05}, {R * 0.4, -R * 0.1}, f.ink, f.lw * 0.6);
    }
    drawHat(f);
    if (f.look.has(Prop::headphones)) {
        cairo_new_sub_path(f.cr);
        // The band runs from 1.05 to 1.95 pi, over the top of the head, and lies above any hat
        // because it is drawn after drawHat.
        cairo_arc(f.cr, R * 0.15, -R * 0.05, R * 1.12, M_PI * 1.05, M_PI * 1.95);
        f.stroke(f.ink, R * 0.22);
        f.rect(R * 0.05, -R * 0.35, R * 0.5, R * 0.7, R * 0.2);
        f.fillOutline(f.look.accent);
    }
    cairo_restore(f.cr);
}

// What the near hand holds, drawn over the hand.
void drawHeld(const Person& f)
{
    // Objects are placed relative to the solved near hand but are not turned with the arm or
    // torso, so they stay upright in any pose. The near arm must be painted before this call.
    // Hold::none matches no branch and draws nothing.
    const Hold hold = f.pose.hold;
    P h = f.j.nearHand;
    Rgba ink = f.ink;
    if (hold == Hold::phone) {
        f.rect(h.x - 3.2, h.y - 8, 5, 8.5, 1);
        f.fillOutline(ink, f.lw * 0.6);
        f.rect(h.x - 2.5, h.y - 7.2, 3.6, 6.2, 0.6);
        f.fill(f.pal["skyMid"].mix(f.pal["white"], 0.3));
        // A second, smaller skin disc over the phone makes the hand appear to close around it.
        f.disc(h + P{0.5, 0}, f.armW * 0.45, f.look.skin);
    } else if (hold == Hold::console) {
        f.rect(h.x - 8, h.y - 5, 14, 7, 2.5);
        f.fillOutline(f.pal["purple"], f.lw * 0.7);
        f.rect(h.x - 4, h.y - 4, 6, 4.5, 0.6);
        f.fill(f.pal["skyMid"].mix(f.pal["white"], 0.3));
        f.disc(h + P{-6, -1.5}, 0.9, f.pal["red"]);
    } else if (hold == Hold::snack) {
        f.smooth({h + P{-5, -4}, h + P{3, -4}, h + P{3, -1}, h + P{-5, -1}}, 1);
        f.fillOutline(f.pal["amber"].mix(f.pal["brown"], 0.3), f.lw * 0.6);
        cairo_rectangle(f.cr, h.x - 5.5, h.y - 1.6, 9, 1.6);
        f.fill(f.pal["green"]);
        f.smooth({h + P{-5, -1}, h + P{3, -1}, h + P{3, 1.8}, h + P{-5, 1.8}}, 1);
        f.fillOutline(f.pal["amber"].mix(f.pal["brown"], 0.3), f.lw * 0.6);
    } else if (hold == Hold::map) {
        f.smooth({h + P{-12, -12}, h + P{2, -13}, h + P{3, 1}, h + P{-11, 2}}, 0.15);
        f.fillOutline(f.pal["paper"], f.lw * 0.7);
        f.segment(h + P{-5, -12.5}, h + P{-4, 1.5}, f.pal["grey"], f.lw * 0.6);
        f.segment(h + P{-10, -6}, h + P{0, -8}, f.pal["blue"], f.lw * 0.9);
        f.disc(h + P{-7, -9}, 1.2, f.pal["red"]);
    } else if (hold == Hold::cigarette) {
        f.segment(h + P{-1, -1}, h + P{-6, -2}, f.pal["white"], 1.6);
        f.disc(h + P{-6.2, -2}, 0.9, f.pal["orange"]);
    } else if (hold == Hold::brush) {
        f.segment(h, h + P{-7, -6}, f.pal["brown"], 1.5);
        f.disc(h + P{-7.5, -6.5}, 1.4, f.pal["red"]);
    } else if (hold == Hold::briefcase) {
        f.rect(h.x - 7, h.y + 1, 14, 10, 1.5);
        f.fillOutline(f.pal["brown"]);
        f.segment({h.x - 7, h.y + 5}, {h.x + 7, h.y + 5}, f.shade(f.pal["brown"], 0.35), f.lw * 0.6);
    } else if (hold == Hold::coffee) {
        f.smooth({h + P{-3, -6}, h + P{3, -6}, h + P{2.2, 2}, h + P{-2.2, 2}}, 0.4);
        f.fillOutline(f.pal["white"], f.lw * 0.6);
        cairo_rectangle(f.cr, h.x - 2.8, h.y - 3, 5.6, 2.4);
        f.fill(f.pal["brown"]);
    } else if (hold == Hold::whistle) {
        f.disc(h + P{-2, -1}, 1.8, f.pal["silver"]);
    }
}

void wheel(const Person& f, P c, double r, double turn, const Rgba& tyre)
{
    // The tyre is built like a capsule: a wider ink ring first, then the colour, which leaves an
    // outline of lw on both edges. Three diameters 60 degrees apart give six spokes.
    f.circle(c, r);
    f.stroke(f.ink, 2.6 + 2 * f.lw);
    f.circle(c, r);
    f.stroke(tyre, 2.6);
    for (int i = 0; i < 3; ++i) {
        double a = turn + i * M_PI / 3;
        f.segment(c + P{std::cos(a), std::sin(a)} * (r - 1), c - P{std::cos(a), std::sin(a)} * (r - 1),
                  f.pal["greyDark"], 0.6);
    }
    f.disc(c, 1.4, f.pal["steel"]);
}

void drawBicycle(const Person& f)
{
    // The bicycle has a fixed size and does not scale with look.height. solve relies on the crank
    // and the saddle height, and drawPerson's riding hand targets lie close to bar, so moving any
    // of these points means adjusting those too.
    double turn = f.pose.phase * 2 * M_PI;
    P back{15, -12.5}, front{-33, -12.5}, crank{-5, -15}, seat{4, -46}, bar{-27, -50};
    Rgba frame = f.look.accent;
    wheel(f, back, 12, turn, f.pal["greyDark"]);
    wheel(f, front, 12, turn, f.pal["greyDark"]);
    f.capsule({back, crank, seat + P{1, 4}, back}, frame, 2.2);
    f.capsule({crank, {-22, -42}, seat + P{1, 4}}, frame, 2.2);
    f.capsule({front, {-22, -42}, bar}, frame, 2.2);
    f.capsule({bar, bar + P{4, -1.5}}, f.pal["ink"], 2.2);
    f.capsule({seat + P{-4, 0}, seat + P{4, 0}}, f.pal["ink"], 2.6);
    f.disc(crank, 2.4, f.pal["steel"]);
}

void drawWheelchair(const Person& f, bool nearSide)
{
    // Called twice for each figure: the far pass draws frame, cushion and backrest before the
    // body, the near pass draws the big wheel after it, which places the sitter between them. Half
    // a turn per phase is enough for a smooth loop, because four evenly spaced diameters look the
    // same after 180 degrees.
    double turn = f.pose.phase * M_PI;
    Rgba frame = f.pal["greyDark"];
    if (!nearSide) {
        f.capsule({{10, -54}, {8, -30}, {-14, -30}, {-17, -12}, {-20, -8}}, frame, 2.2);
        f.rect(-14, -33, 23, 4, 1.5);
        f.fillOutline(f.look.accent);
        f.smooth({{6, -54}, {11, -54}, {11, -31}, {6, -31}}, 0.5);
        f.fillOutline(f.look.accent);
        f.disc({-16, -3}, 3, f.pal["greyDark"]);
        return;
    }
    // The near wheel is drawn over the legs, see-through between the spokes.
    P c{4, -17};
    f.circle(c, 16);
    f.stroke(f.ink, 3.2 + 2 * f.lw);
    f.circle(c, 16);
    f.stroke(f.pal["greyDark"], 3.2);
    f.circle(c, 12.5);
    f.stroke(f.pal["silver"], 1.1);
    for (int i = 0; i < 4; ++i) {
        double a = turn + i * M_PI / 4;
        f.segment(c + P{std::cos(a), std::sin(a)} * 15, c - P{std::cos(a), std::sin(a)} * 15, f.pal["grey"],
                  0.6);
    }
    f.disc(c, 2, f.pal["steel"]);
}

void drawStroller(const Person& f)
{
    double turn = f.pose.phase * 2 * M_PI;
    Rgba body = f.look.accent;
    // The handle is at a fixed height whatever the person's size, and drawPerson sends both hands
    // to within about a unit of it. The wheels, 6 in radius and centred at y = -6, rest on the
    // floor line.
    P handle{-18, -54};
    f.capsule({handle, {-24, -32}, {-30, -10}}, f.pal["greyDark"], 2);
    f.capsule({{-24, -32}, {-50, -10}}, f.pal["greyDark"], 2);
    // Bassinet with the baby under a hood.
    f.smooth({{-26, -38}, {-52, -38}, {-50, -22}, {-28, -20}}, 0.7);
    f.fillOutline(body);
    f.disc({-44, -41}, 5.2, f.pal["skin1"]);
    f.circle({-46, -41.5}, 0.8);
    f.fill(f.ink);
    f.smooth({{-26, -38}, {-28, -52}, {-40, -50}, {-36, -38}}, 0.9);
    f.fillOutline(f.shade(body, 0.2));
    cairo_rectangle(f.cr, -51, -32, 24, 2.2);
    f.fill(f.light(body, 0.5));
    wheel(f, {-30, -6}, 6, turn, f.pal["ink"]);
    wheel(f, {-49, -6}, 6, turn, f.pal["ink"]);
    f.capsule({handle + P{-1, 0}, handle + P{3, -1}}, f.pal["ink"], 2.4);
}

void drawDog(const Person& f)
{
    // The legs swing up to 0.35 rad either way, completing one full stride as phase goes from 0 to
    // 1.
    double s = std::sin(f.pose.phase * 2 * M_PI) * 0.35;
    Rgba coat = f.pal["amber"].mix(f.pal["brown"], 0.35);
    // Drawn tail first from the person's side, then mirrored so that the dog leads the way.
    cairo_save(f.cr);
    // Together with the mirror this maps x to -80 - x. The nose at -8 lands at -72 and the tail
    // tip at -62 lands at -18, nearest the person. The harness centre at -31.5 lands at -48.5,
    // which is where the handle starts once the frame has been restored.
    cairo_translate(f.cr, -80, 0);
    cairo_scale(f.cr, -1, 1);
    P shoulder{-30, -24}, rump{-50, -24};
    for (int i = 0; i < 2; ++i) {
        // The darker far legs are drawn first and swing opposite to the near ones. Within one side
        // the front and back legs also swing in opposite directions, through the reversed sign of
        // the sine.
        double k = i == 0 ? s : -s;
        Rgba c = i == 0 ? f.shade(coat, 0.2) : coat;
        f.capsule({shoulder + P{1, 0}, shoulder + P{1 - 16 * std::sin(k), 16 * std::cos(k) + 4}}, c, 4);
        f.capsule({rump + P{-1, 0}, rump + P{-1 + 16 * std::sin(k), 16 * std::cos(k) + 4}}, c, 4);
    }
    f.smooth({{-26, -30}, {-54, -31}, {-56, -18}, {-28, -17}}, 0.9);
    f.fillOutline(coat);
    f.capsule({{-55, -28}, {-62, -34}}, coat, 3);
    f.smooth({{-24, -33}, {-16, -36}, {-12, -30}, {-20, -24}}, 0.9);
    f.fillOutline(coat);
    f.smooth({{-14, -33}, {-8, -31}, {-9, -28}, {-15, -28}}, 0.8);
    f.fillOutline(coat);
    f.disc({-8, -31}, 1.3, f.ink);
    f.circle({-16, -32}, 0.9);
    f.fill(f.ink);
    f.smooth({{-21, -35}, {-18, -36}, {-19, -29}, {-22, -30}}, 0.8);
    f.fillOutline(f.shade(coat, 0.3), f.lw * 0.7);
    f.rect(-34, -31, 5, 12, 1.5);
    f.fillOutline(f.pal["white"], f.lw * 0.7);
    cairo_restore(f.cr);
    // The harness handle runs up to the near hand.
    f.capsule({{-48.5, -31}, f.pose.nearHandBusy ? f.j.farHand : f.j.nearHand}, f.pal["white"], 1.6);
}

void drawBackProps(const Person& f)
{
    const Look& look = f.look;
    // Drawn in the torso frame so that the bags lean with the wearer, and called before drawTorso
    // so that the body covers their inner edge. A big backpack takes precedence over a backpack or
    // schoolbag.
    withTorsoFrame(f, [&] {
        double w = f.torsoW, L = f.torsoLen;
        if (look.has(Prop::bigbackpack)) {
            f.rect(w * 0.3, -L - 10, 15, L + 10, 5);
            f.fillOutline(look.accent);
            f.rect(w * 0.32, -L * 0.4, 13, 8, 2.5);
            f.fillOutline(f.shade(look.accent, 0.18), f.lw * 0.8);
            f.rect(w * 0.2, -L - 15, 18, 6.5, 3.2);
            f.fillOutline(f.pal["green"].mix(f.pal["greyDark"], 0.3), f.lw * 0.8);
        } else if (look.has(Prop::backpack) || look.has(Prop::schoolbag)) {
            bool school = look.has(Prop::schoolbag);
            f.rect(w * 0.3, -L + 1, school ? 12 : 11, L * 0.72, school ? 2 : 4);
            f.fillOutline(look.accent);
            f.rect(w * 0.3, -L + 1, school ? 12 : 11, L * 0.25, 2);
            f.fillOutline(f.shade(look.accent, 0.2), f.lw * 0.8);
        }
        // Carried on the back only while not playing; during play drawPerson paints the guitar in
        // front of the body, so it never shows twice. The canvas below follows the same rule, with
        // the easel as its counterpart.
        if (look.has(Prop::guitar) && !f.pose.playing) {
            cairo_save(f.cr);
            cairo_translate(f.cr, w * 0.55, -L * 0.4);
            cairo_rotate(f.cr, 0.35);
            f.smooth({{-3, -L - 4}, {3, -L - 4}, {5, -8}, {8, 6}, {-8, 6}, {-5, -8}}, 0.9);
            f.fillOutline(f.pal["ink"].mix(f.pal["purple"], 0.35));
            cairo_restore(f.cr);
        }
        if (look.has(Prop::canvas) && !f.pose.playing) {
            f.rect(w * 0.1, -L - 22, 22, 40, 1);
            f.fillOutline(f.pal["paper"]);
            f.rect(w * 0.1 + 3, -L - 19, 16, 34, 0.5);
            f.fill(f.pal["sky"].withAlpha(0.6));
            f.circle({w * 0.1 + 14, -L - 12}, 3);
            f.fill(f.pal["amber"]);
            f.smooth({{w * 0.1 + 3, -L + 15}, {w * 0.1 + 9, -L + 2}, {w * 0.1 + 19, -L + 15}}, 0.5);
            f.fill(f.pal["green"]);
        }
    });
    if (look.has(Prop::backpack) || look.has(Prop::bigbackpack) || look.has(Prop::schoolbag)) {
        withTorsoFrame(f, [&] {
            f.segment({f.torsoW * 0.1, -f.torsoLen - 0.5}, {f.torsoW * 0.3, -f.torsoLen * 0.35},
                      f.shade(look.accent, 0.3), 2.4);
        });
    }
}

void drawFrontProps(const Person& f)
{
    const Look& look = f.look;
    if (look.has(Prop::scarf)) {
        withTorsoFrame(f, [&] {
            double L = f.torsoLen, w = f.torsoW;
            f.smooth({{-w * 0.5, -L}, {w * 0.4, -L - 1}, {w * 0.38, -L + 4}, {-w * 0.5, -L + 4.5}}, 0.6);
            f.fillOutline(look.accent, f.lw * 0.8);
            f.rect(w * 0.25, -L + 2, 4.5, 13, 1);
            f.fillOutline(look.accent, f.lw * 0.8);
            cairo_rectangle(f.cr, w * 0.25, -L + 7, 4.5, 2.2);
            f.fill(f.pal["white"]);
        });
    }
    if (look.has(Prop::camera)) {
        withTorsoFrame(f, [&] {
            double L = f.torsoLen, w = f.torsoW;
            f.segment({-w * 0.2, -L}, {-w * 0.45, -L * 0.55}, f.ink, 0.8);
            f.rect(-w * 0.62, -L * 0.62, 8, 5.5, 1.2);
            f.fillOutline(f.pal["greyDark"], f.lw * 0.7);
            f.disc({-w * 0.62 + 2.5, -L * 0.62 + 2.8}, 1.8, f.pal["sky"]);
        });
    }
    if (look.has(Prop::tote)) {
        // Only the hanging point follows the lean. The bag itself is drawn outside the torso frame
        // and so hangs upright even when the wearer bends forward.
        P at = leanAbout({-2, f.j.hip.y - 6}, f.j.hip, f.upperLean);
        f.segment(f.j.shoulder + P{-1, 0}, at + P{1, -4}, f.shade(look.accent, 0.3), 1.4);
        f.rect(at.x - 5, at.y - 4, 11, 11, 2);
        f.fillOutline(look.accent);
    }
}

void drawEffect(const Person& f)
{
    const Effect e = f.pose.effect;
    if (e == Effect::none) return;
    // Runs last, so the marks lie over the figure. Motion comes from the phase alone and nothing
    // is kept between frames, so the same pose gives the same picture.
    P head = f.j.head;
    double R = f.headR;
    double t = f.pose.phase;
    Rgba ink = f.ink;
    auto note = [&](P at, const Rgba& col) {
        cairo_save(f.cr);
        // The stretch applies only while the oval note head is traced and is undone before the
        // outline is stroked, which keeps the line width even.
        cairo_translate(f.cr, at.x, at.y);
        cairo_scale(f.cr, 1.25, 1);
        f.circle({0, 0}, 2);
        cairo_restore(f.cr);
        f.fillOutline(col, f.lw * 0.6);
        f.segment(at + P{2.3, 0}, at + P{2.3, -8}, ink, 1);
        f.segment(at + P{2.3, -8}, at + P{5.5, -6}, ink, 1.2);
    };
    if (e == Effect::zzz) {
        TextStyle style;
        // Round corners: a mitred Z spikes far past its strokes at its sharp turns.
        cairo_set_line_join(f.cr, CAIRO_LINE_JOIN_ROUND);
        for (int i = 0; i < 3; ++i) {
            // At t = 1 a letter has reached the place and size that the next one had at t = 0, so
            // the chain seems to keep rising when the phase starts over. The half-size grows from
            // 2.2 at k = 0 to 4.0 at k = 2.
            double k = i + t;
            P at = head + P{4 + k * 4, -R - 2 - k * 6};
            double s = 2.2 + k * 0.9;
            cairo_move_to(f.cr, at.x - s, at.y - s);
            cairo_line_to(f.cr, at.x + s, at.y - s);
            cairo_line_to(f.cr, at.x - s, at.y + s);
            cairo_line_to(f.cr, at.x + s, at.y + s);
            f.stroke(f.pal["blue"], 1.3);
        }
    } else if (e == Effect::notes || e == Effect::sound) {
        Rgba cols[] = {f.pal["purple"], f.pal["red"], f.pal["blue"]};
        for (int i = 0; i < 3; ++i) {
            // Each note travels from 0 to 1 and then starts again near the hand, a third of the
            // way apart from the next. For i = 2 and t = 0.8 the sum is 0.66 + 0.4 = 1.06, which
            // wraps to 0.06.
            double k = std::fmod(i * 0.33 + t * 0.5, 1.0);
            P from = e == Effect::notes ? f.j.nearHand : f.j.nearHand + P{-4, -6};
            note(from + P{-6 - k * 10 + i * 4, -10 - k * 16 - i * 3}, cols[i]);
        }
        if (e == Effect::sound) {
            for (int i = 0; i < 2; ++i) {
                cairo_new_sub_path(f.cr);
                cairo_arc(f.cr, f.j.nearHand.x - 6, f.j.nearHand.y - 2, 5 + i * 4, M_PI * 0.8, M_PI * 1.25);
                f.stroke(f.pal["red"], 1.2);
            }
        }
    } else if (e == Effect::smoke) {
        P from = f.j.nearHand + P{-6, -3};
        for (int i = 0; i < 3; ++i) {
            // Puffs rise and widen with k and fade with their index, from an opacity of 0.55 for
            // the first to 0.31 for the third.
            double k = i + t;
            f.circle(from + P{-2 + std::sin(k * 2) * 2, -5 - k * 7}, 2.2 + k * 1.2);
            f.fill(f.pal["grey"].withAlpha(0.55 - i * 0.12));
        }
    } else if (e == Effect::crumbs) {
        for (int i = 0; i < 4; ++i) {
            // Crumbs fall 24 units and wrap to the top: for i = 3 and t = 0.5, 21 + 10 = 31
            // becomes 7, so that crumb is 13 below the hand.
            P at = f.j.nearHand + P{-2 + i * 2.5, 6 + std::fmod(i * 7 + t * 20, 24)};
            f.rect(at.x, at.y, 2, 1.6, 0.3);
            f.fill(f.pal["amberDark"]);
        }
    } else if (e == Effect::shout) {
        for (int i = 0; i < 3; ++i) {
            cairo_new_sub_path(f.cr);
            cairo_arc(f.cr, head.x - R * 0.6, head.y + R * 0.5, R * (0.7 + i * 0.45 + t * 0.2), M_PI * 0.8,
                      M_PI * 1.2);
            f.stroke(f.pal["red"], 1.4);
        }
    } else if (e == Effect::sweat || e == Effect::dash) {
        for (int i = 0; i < 2; ++i) {
            // Both effects show the drops behind the head; dash adds three speed lines behind the
            // back, of which the middle one is longer and set further back.
            P at = head + P{R * (0.8 + i * 0.5), -R * (0.4 - i * 0.5)};
            f.smooth({at + P{0, -3}, at + P{1.6, 0.8}, at + P{-1.6, 0.8}}, 0.9);
            f.fillOutline(f.pal["skyMid"], f.lw * 0.6);
        }
        if (e == Effect::dash) {
            for (int i = 0; i < 3; ++i) {
                double y = f.j.hip.y - 10 + i * 12, x = f.torsoW * 0.8 + (i % 2) * 4;
                f.segment({x, y}, {x + 10 + (i == 1 ? 4 : 0), y}, f.pal["white"].mix(f.pal["sky"], 0.3), 1.6);
            }
        }
    } else if (e == Effect::stars) {
        cairo_save(f.cr);
        cairo_translate(f.cr, head.x, head.y - R * 1.1);
        for (int i = 0; i < 3; ++i) {
            // The stars circle on an ellipse 1.25R wide and 0.35R high, flattened to look like a
            // ring above the head. The spacing of 2.1 rad is about a third of a turn.
            double a = t * M_PI + i * 2.1;
            P at{std::cos(a) * R * 1.25, std::sin(a) * R * 0.35};
            std::vector<P> star;
            for (int k = 0; k < 10; ++k) {
                // Ten points alternate between radius 3.0 and 1.2, starting at the top, which
                // gives a five-pointed star; the small rounding factor used next keeps its tips
                // sharp.
                double r = k % 2 ? 1.2 : 3.0, b = k * M_PI / 5 - M_PI / 2;
                star.push_back(at + P{std::cos(b) * r, std::sin(b) * r});
            }
            f.smooth(star, 0.2);
            f.fillOutline(f.pal["amber"], f.lw * 0.6);
        }
        cairo_restore(f.cr);
    } else if (e == Effect::glow) {
        f.circle(f.j.nearHand + P{-1, -4}, 7);
        f.fill(f.pal["skyMid"].withAlpha(0.25));
    } else if (e == Effect::wave) {
        for (int i = 0; i < 2; ++i) {
            cairo_new_sub_path(f.cr);
            cairo_arc(f.cr, f.j.nearHand.x, f.j.nearHand.y, 5 + i * 3, M_PI * 1.1, M_PI * 1.5);
            f.stroke(f.pal["amber"], 1.2);
        }
    }
}

}  // namespace

void drawPerson(Canvas& c, const Palette& palette, const Look& look, const Pose& inPose, double footX,
                double footY, double unit)
{
    // A copy, because props add hand targets, a held object and a mount below. All of this has to
    // be settled before solve reads the pose.
    Pose pose = inPose;
    // Props that need a hand set where it goes, unless the pose already placed it.
    bool wheelchair = look.has(Prop::wheelchair);
    if (wheelchair) pose.mount = Mount::sit;
    if (pose.mount == Mount::sit) {
        // The pose's own leg angles are replaced for a sitter: the near thigh is level and both
        // shins hang straight down, the far thigh being 0.1 rad lower so that it does not hide
        // exactly behind the near one.
        pose.nearLeg = {M_PI / 2, M_PI / 2};
        pose.farLeg = {M_PI / 2 - 0.1, M_PI / 2 - 0.1};
    }
    auto nearTarget = [&](double x, double y) {
        // The first request wins, and targets already in the pose come before them all, so the
        // order of the calls below is the order of priority between props. A busy hand is never
        // redirected.
        if (pose.hasNearHandTarget || pose.nearHandBusy) return;
        pose.hasNearHandTarget = true;
        pose.nearHandX = x;
        pose.nearHandY = y;
    };
    auto farTarget = [&](double x, double y) {
        if (pose.hasFarHandTarget || pose.farHandBusy) return;
        pose.hasFarHandTarget = true;
        pose.farHandX = x;
        pose.farHandY = y;
    };
    double k = look.height;
    // Things always in hand when the pose holds nothing else.
    const std::pair<Prop, Hold> carried[] = {
        {Prop::phone, Hold::phone}, {Prop::console, Hold::console}, {Prop::coffee, Hold::coffee}};
    for (const auto& [item, hold] : carried) {
        // Setting hold ends the search: phone goes before console, and console before coffee. It
        // also turns off the later rules that need Hold::none, such as pushing the wheelchair or
        // leaning on the cane.
        if (look.has(item) && pose.hold == Hold::none && !pose.hasNearHandTarget) {
            pose.hold = hold;
            nearTarget(-10, -58 * k);
        }
    }
    if (pose.mount == Mount::ride) {
        // Riding targets are plain figure units because the bicycle has a fixed size. Targets
        // multiplied by k, as for the cane or the suitcase, move down with a shorter person
        // instead.
        nearTarget(-25, -51);
        farTarget(-23, -52);
    } else if (look.has(Prop::bicycle)) {
        nearTarget(-26, -52 * k);
    }
    if (look.has(Prop::stroller)) {
        nearTarget(-19, -54);
        farTarget(-17, -55);
    }
    if (wheelchair && pose.hold == Hold::none) {
        // The hands swing along the top of the wheel. At phase 0, a = -0.6 and the near hand is at
        // (4 + 8.5, -17 - 12.4) = (12.5, -29.4), on a circle just inside the tyre that
        // drawWheelchair centres at (4, -17).
        double a = -0.6 + std::sin(pose.phase * 2 * M_PI) * 0.7;
        nearTarget(4 - std::sin(a) * 15, -17 - std::cos(a) * 15);
        farTarget(6 - std::sin(a) * 14, -18 - std::cos(a) * 14);
    }
    if (look.has(Prop::dog)) {
        // drawDog chooses the hand for the harness handle by the same flag, so the two tests must
        // stay alike.
        if (pose.nearHandBusy)
            farTarget(-22, -46);
        else
            nearTarget(-24, -46);
    }
    if (look.has(Prop::cane) && pose.hold == Hold::none) nearTarget(-13, -40 * k);
    if (look.has(Prop::suitcase) && !pose.hasFarHandTarget && pose.hold != Hold::map) farTarget(15, -41 * k);

    cairo_t* cr = c.cr();
    cairo_save(cr);
    // From here the origin is the point on the floor under the person and one unit is one figure
    // unit. shift is multiplied by unit because it is applied before the scaling.
    cairo_translate(cr, footX + look.shift * unit, footY);
    cairo_scale(cr, unit, unit);
    Rgba ink = palette["ink"];
    // Converts the outline to figure units while keeping it at least 1.5 wide on the canvas: unit
    // = 2 gives 2.5 / 2 = 1.25, and unit = 1 gives 1.5 instead of 1.25. unit has to be above zero.
    double lw = std::max(1.5, unit * 1.25) / unit;
    // The eleven zeros stand for headR to upperLean, in declaration order; the lines below and
    // solve fill them in.
    Person f{cr, palette, look, pose, ink, lw, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}};
    // Below 0.85 the child's proportions apply: a slightly larger head, shorter legs and thinner
    // limbs. The head does not shrink with the height, so a smaller child looks younger.
    bool child = k < 0.85;
    double T = 100 * k;
    f.headR = child ? 10.8 : 10.2;
    f.legLen = (child ? 0.40 : 0.45) * T;
    // The torso receives what is left of the height. An adult at height 1 has 100 - 45 - 20.4 -
    // 1.5 = 33.1; a child at 0.7 has 70 - 28 - 21.6 - 1.5 = 18.9. The height therefore has to stay
    // well above about 0.39, where a child's torso would shrink to nothing.
    f.torsoLen = T - f.legLen - 2 * f.headR - 1.5;
    f.torsoW = (child ? 20 : 24) * look.girth;
    f.thigh = (f.legLen - 3) * 0.5;
    f.shin = f.thigh;
    f.upperArm = f.torsoLen * (child ? 0.5 : 0.46);
    f.foreArm = f.upperArm * 0.95;
    f.armW = child ? 7 : 8.2;
    // The square root makes legs thicken more slowly than the body: a girth of 1.44 widens the
    // torso by 44 percent but the legs by only 20.
    f.legW = (child ? 9.5 : 11.5) * std::sqrt(look.girth);
    solve(f);
    const Joints& j = f.j;

    // Shadow on the floor.
    c.ellipse(
        0, -0.8,
        wheelchair || look.has(Prop::stroller) || look.has(Prop::bicycle) || look.has(Prop::dog) ? 34 : 18,
        3.4);
    c.setColour(ink.withAlpha(0.16));
    cairo_fill(cr);

    bool shortSleeve =
        look.outfit == Outfit::tee || look.outfit == Outfit::jersey || look.outfit == Outfit::dress;
    // In a dress, bottom colours the skirt, so the legs take a colour of their own.
    Rgba legColour = look.outfit == Outfit::dress ? look.legs : look.bottom;
    if (look.has(Prop::suitcase)) {
        P hand = j.farHand;
        // The case stays at least 12 behind the centre so that it does not slide under the body.
        // With the hand at x = 15 it spans 17 to 34, and its handle slants from the top of the
        // case to the hand.
        double x0 = std::max(hand.x + 2, 12.0);
        f.rect(x0, -33 * k, 17, 30 * k, 3);
        f.fillOutline(look.accent);
        f.segment({x0 + 3, -30 * k}, {x0 + 3, -6}, f.shade(look.accent, 0.3), 1.2);
        f.segment({x0 + 14, -30 * k}, {x0 + 14, -6}, f.shade(look.accent, 0.3), 1.2);
        f.disc({x0 + 3, -2}, 2, f.pal["ink"]);
        f.disc({x0 + 14, -2}, 2, f.pal["ink"]);
        f.capsule({{x0 + 3, -33 * k}, hand}, f.pal["greyDark"], 1.4);
    }
    if (look.has(Prop::suitcase2)) {
        f.rect(-30, -26, 15, 24, 3);
        f.fillOutline(f.pal["teal"]);
        f.disc({-27, -2}, 2, f.pal["ink"]);
        f.disc({-18, -2}, 2, f.pal["ink"]);
    }
    if (look.has(Prop::bicycle) && pose.mount != Mount::ride) drawBicycle(f);
    if (wheelchair) drawWheelchair(f, false);
    // Only the legs of the easel go behind the person; the board follows after the body, so that
    // the painter's near arm can still be drawn over it.
    if (look.has(Prop::easel) && pose.playing) {
        f.capsule({{-26, 0}, {-31, -62}}, f.pal["brown"], 1.8);
        f.capsule({{-40, 0}, {-33, -62}}, f.pal["brown"], 1.8);
    }

    // Far limbs, a shade darker.
    armShape(f, j.shoulder + P{2.5, 0}, j.farElbow, j.farHand, f.shade(look.top), f.shade(look.skin, 0.12),
             shortSleeve);
    // Hangs from the far hand, unless the pose already holds a briefcase, which drawHeld draws in
    // the near hand.
    if (look.has(Prop::briefcase) && pose.hold != Hold::briefcase && !look.has(Prop::bicycle)) {
        f.rect(j.farHand.x - 7, j.farHand.y + 1, 14, 10, 1.5);
        f.fillOutline(f.shade(f.pal["brown"], 0.15));
    }
    if (look.has(Prop::snackbag) && pose.hold == Hold::none) {
        f.smooth({j.farHand + P{-4, -1}, j.farHand + P{4, -1}, j.farHand + P{5, 10}, j.farHand + P{-5, 10}},
                 0.5);
        f.fillOutline(f.pal["red"]);
    }
    legShape(f, j.hip + P{2, 0}, j.farKnee, j.farAnkle, f.shade(legColour));
    shoe(f, j.farAnkle, j.farShin, f.shade(look.shoes, 0.15));
    // While riding, the bicycle goes between the far and the near leg, so that the rider straddles
    // the frame. A bicycle that is not being ridden was painted before the whole body instead.
    if (pose.mount == Mount::ride) drawBicycle(f);
    drawBackProps(f);
    legShape(f, j.hip + P{-2, 0}, j.nearKnee, j.nearAnkle, legColour);
    shoe(f, j.nearAnkle, j.nearShin, look.shoes);
    // Uses bottom rather than legColour, so a seated person in a dress has a lap in the colour of
    // the skirt.
    if (pose.mount == Mount::sit) {
        // The lap in the seat.
        f.capsule({j.hip + P{2, 0}, j.nearKnee}, look.bottom, f.legW);
    }
    drawTorso(f);
    drawHead(f);
    drawFrontProps(f);
    if (look.has(Prop::guitar) && pose.playing) {
        cairo_save(cr);
        // The anchor follows the lean of the body, while the guitar's own angle stays fixed at
        // 0.45 rad.
        P body = leanAbout({-4, j.hip.y - 8}, j.hip, f.upperLean);
        cairo_translate(cr, body.x, body.y);
        cairo_rotate(cr, 0.45);
        f.capsule({{-4, -2}, {-30, -2}}, f.pal["brown"].mix(ink, 0.3), 2.6);
        f.smooth({{-5, -9}, {6, -10}, {10, -2}, {6, 8}, {-5, 7}, {-2, -2}}, 0.9);
        f.fillOutline(f.pal["orange"].mix(f.pal["brown"], 0.3));
        f.disc({1, -1}, 2.4, ink);
        cairo_restore(cr);
    }
    if (look.has(Prop::cane) && pose.hold == Hold::none) {
        f.capsule({j.nearHand + P{0, -2}, {j.nearHand.x - 5, -1}}, f.pal["brown"], 1.8);
    }
    if (look.has(Prop::whitecane)) f.capsule({j.farHand, {j.farHand.x - 6, -1}}, f.pal["white"], 1.4);
    if (look.has(Prop::dog)) drawDog(f);
    if (look.has(Prop::stroller)) drawStroller(f);
    if (look.has(Prop::easel) && pose.playing) {
        f.rect(-44, -66, 22, 26, 1);
        f.fillOutline(f.pal["paper"]);
        f.circle({-30, -56}, 3);
        f.fill(f.pal["amber"]);
        f.smooth({{-42, -42}, {-36, -52}, {-25, -42}}, 0.5);
        f.fill(f.pal["green"]);
        f.capsule({{-46, -40}, {-20, -40}}, f.pal["brown"], 1.8);
    }
    if (wheelchair) drawWheelchair(f, true);
    // The near arm comes after the props and the wheel, so that its hand lies on top of the
    // handle, board or rim it reaches for; the held object then goes over the hand.
    armShape(f, j.shoulder + P{-1.5, 0}, j.nearElbow, j.nearHand, look.top, look.skin, shortSleeve);
    drawHeld(f);
    drawEffect(f);
    cairo_restore(cr);
}

namespace {

// How a pose fits the canvas: the scale about its feet, and how far it moves up and sideways.
struct Fit {
    // lift is zero or negative, which means upward; slide is positive to the right. Both are
    // canvas distances applied after scaling about the foot point.
    double scale = 1, lift = 0, slide = 0;
};

Fit fitOf(double x, double y, double w, double h, double canvasWidth, double canvasHeight, double footX,
          double footY, double margin, double floorScale)
{
    double left = margin, right = canvasWidth - margin, top = margin, bottom = canvasHeight - margin;
    Fit fit;
    // Scaling about the foot, the left edge just meets the margin at this ratio: with the foot at
    // 50, a margin of 5 and the figure reaching x = -10, it is 45 / 60 = 0.75. The smallest ratio
    // of the three sides wins. A side is skipped when the foot itself lies outside its margin,
    // because shrinking toward the foot could not help there.
    if (x < left && footX > left) fit.scale = std::min(fit.scale, (footX - left) / (footX - x));
    if (x + w > right && footX < right) fit.scale = std::min(fit.scale, (right - footX) / (x + w - footX));
    if (y < top && footY > top) fit.scale = std::min(fit.scale, (footY - top) / (footY - y));
    if (floorScale > fit.scale) {
        // At the floor scale it may still reach past one side: moved in from it while the other has room.
        double scaledLeft = footX + floorScale * (x - footX),
               scaledRight = footX + floorScale * (x + w - footX);
        // The floor scale is taken only if the figure then fits between the side margins and under
        // the top one. With foot 50, margin 5, canvas width 100 and a figure from -10 to 70, a
        // floor of 0.9 gives -4 to 68, which is 72 wide and slides right by 9. Since the width
        // fits, at most one of the two slides applies. A floor above 1 could enlarge the figure.
        if (scaledRight - scaledLeft <= right - left && footY - floorScale * (footY - y) >= top) {
            fit.scale = floorScale;
            if (scaledLeft < left) fit.slide = left - scaledLeft;
            if (scaledRight > right) fit.slide = right - scaledRight;
        }
    }
    // Overshoot at the bottom is handled by moving up, not by shrinking, and is measured with the
    // final scale. If the scaled figure ends at 97 and the limit is 95, the lift is -2.
    fit.lift = std::min(0.0, bottom - (footY + fit.scale * (y + h - footY)));
    return fit;
}

}  // namespace

double fitScale(const Canvas& c, const Palette& palette, const Look& look, const Pose& pose, double footX,
                double footY, double unit, double margin)
{
    // Null extents make the recording unbounded, so parts of the figure beyond the canvas edges
    // are recorded as well instead of being cut off.
    Canvas sketch(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr), c.width(), c.height());
    drawPerson(sketch, palette, look, pose, footX, footY, unit);
    double x, y, w, h;
    if (!paintedBounds(sketch.surface(), c.width(), c.height(), x, y, w, h)) return 1;
    // A floor scale of 0 switches off the sliding step, as the computed scale is above 0, so this
    // is the pure shrink factor. Nothing is drawn on c.
    return fitOf(x, y, w, h, c.width(), c.height(), footX, footY, margin, 0).scale;
}

double drawPersonInside(Canvas& c, const Palette& palette, const Look& look, const Pose& pose, double footX,
                        double footY, double unit, double margin, double floorScale)
{
    // Drawn once as vectors to learn how far the pose reaches, then replayed fitted: still vectors,
    // so the smaller figure stays as crisp as the others.
    Canvas sketch(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr), c.width(), c.height());
    drawPerson(sketch, palette, look, pose, footX, footY, unit);
    double x, y, w, h;
    // Without bounds there is nothing to fit, so the person is drawn directly at full size.
    if (!paintedBounds(sketch.surface(), c.width(), c.height(), x, y, w, h)) {
        drawPerson(c, palette, look, pose, footX, footY, unit);
        return 1;
    }
    Fit fit = fitOf(x, y, w, h, c.width(), c.height(), footX, footY, margin, floorScale);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Read from the last call to the first: move the foot point to the origin, scale, then put it
    // back with the slide and lift added. The foot thus stays in place apart from that correction.
    cairo_translate(cr, footX + fit.slide, footY + fit.lift);
    cairo_scale(cr, fit.scale, fit.scale);
    cairo_translate(cr, -footX, -footY);
    // The source has to be set after the transforms, because cairo ties a source to the matrix in
    // force at that moment. Outlines shrink with the figure, so a line of 1.5 becomes 1.1 at scale
    // 0.75.
    cairo_set_source_surface(cr, sketch.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // The scale really used, which can be larger than fitScale's answer for the same figure when
    // the floor scale was accepted.
    return fit.scale;
}

}  // namespace contentgen
