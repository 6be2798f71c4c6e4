// Passengers, staff and their collection portraits: one person model (Figure) posed per action
// and frame. Who each passenger is comes from the manifest's looks (types), how an action and a
// misbehaviour pose the body from its action and behaviour tables; the code only knows the named
// arm and leg poses. Figures face left; the game mirrors them when they walk right.
#include "Drawings.h"
#include "Figure.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace contentgen {
namespace {

unsigned hashOf(const std::string& s)
{
    unsigned h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

Look lookFor(const DrawContext& d, const std::string& shortName)
{
    const Palette& pal = d.palette;
    static const char* skins[] = {"skin1", "skin2", "skin3"};
    static const char* hairs[] = {"hairDark", "hairBrown", "hairDark", "hairBrown"};
    static const char* tops[] = {"blue", "green", "red", "amber", "skyMid", "purple", "orange", "teal"};
    static const char* bottoms[] = {"ink", "greyDark", "blueDark", "brown"};
    unsigned h = hashOf(shortName);
    Look look;
    look.skin = pal[skins[h % 3]];
    look.hair = pal[hairs[(h >> 3) % 4]];
    look.top = pal[tops[(h >> 6) % 8]];
    look.bottom = pal[bottoms[(h >> 9) % 4]];
    look.accent = pal[tops[(h >> 12) % 8]];
    look.shoes = pal["greyDark"];
    look.legs = look.skin;
    // The manifest's look of the type overrides the derived look, field by field.
    const TypeLook* entry = d.looks.type(shortName);
    if (!entry) return look;
    auto set = [](auto& field, const auto& value) {
        if (value) field = *value;
    };
    set(look.skin, entry->skin);
    set(look.hair, entry->hair);
    set(look.top, entry->top);
    set(look.bottom, entry->bottom);
    set(look.accent, entry->accent);
    set(look.shoes, entry->shoes);
    set(look.legs, entry->legs);
    set(look.hairStyle, entry->hairStyle);
    set(look.hat, entry->hat);
    set(look.outfit, entry->outfit);
    look.props = entry->props;
    set(look.height, entry->height);
    set(look.girth, entry->girth);
    set(look.stoop, entry->stoop);
    set(look.shift, entry->shift);
    set(look.span, entry->span);
    return look;
}

void target(Pose& p, bool nearHand, double x, double y)
{
    if (nearHand) {
        p.hasNearHandTarget = true;
        p.nearHandX = x;
        p.nearHandY = y;
    } else {
        p.hasFarHandTarget = true;
        p.farHandX = x;
        p.farHandY = y;
    }
}

// The named arm poses. `s` (the swing) runs 1 .. -1 across a loop's frames, `t` 0 .. 1.
void applyArms(ArmPose arms, Pose& p, double s, double t)
{
    switch (arms) {
        case ArmPose::swing:
            p.nearArm = {-0.42 * s, 0.3};
            p.farArm = {0.42 * s, 0.3};
            return;
        case ArmPose::hang:
            p.nearArm = {0.08 + 0.04 * t, 0.2};
            p.farArm = {-0.1, 0.2};
            return;
        case ArmPose::pump:
            p.nearArm = {-0.7 * s, 1.6};
            p.farArm = {0.7 * s, 1.6};
            return;
        case ArmPose::lookdown:
            target(p, true, -13, -66 - t);
            p.farArm = {0.5, 1.3};
            return;
        case ArmPose::eat:
            target(p, true, -12 + 2 * t, -80 + 8 * t);
            p.farArm = {0.3, 1.2};
            return;
        case ArmPose::strum:
            target(p, true, -4, -50 - 3 * t);
            target(p, false, -24, -60);
            return;
        case ArmPose::airplane:
            p.nearArm = {1.45 + 0.2 * s, 0.05};
            p.farArm = {-1.45 + 0.2 * s, -0.05};
            return;
        case ArmPose::reach:
            target(p, true, -30, -68);
            target(p, false, -4, -86);
            return;
        case ArmPose::smoke:
            target(p, true, -11, -83 + 10 * t);
            p.farArm = {-0.05, 0.1};
            return;
        case ArmPose::doze:
            p.nearArm = {0.02, 0.05 + 0.05 * t};
            p.farArm = {-0.02, 0.05};
            return;
        case ArmPose::shove:
            target(p, true, -30 - 2 * s, -66);
            target(p, false, -28 + 2 * s, -68);
            return;
        case ArmPose::game:
            target(p, true, -13, -61 - t);
            target(p, false, -10, -61 - t);
            return;
        case ArmPose::map:
            target(p, true, -13, -74 - t);
            target(p, false, -9, -75);
            return;
        case ArmPose::sneak:
            p.nearArm = {-0.5 * s - 0.2, 1.7};
            p.farArm = {0.5 * s - 0.2, 1.7};
            return;
        case ArmPose::akimbo:
            target(p, true, -8, -56);
            p.farArm = {-0.7, 1.8};
            return;
        case ArmPose::paint:
            target(p, true, -24, -58 - 6 * t);
            p.farArm = {0.4, 1.4};
            return;
        case ArmPose::wave:
            p.nearArm = {2.7 - 0.3 * t, 0.5};
            return;
        // A hand raised behind the head, elbow out at the back: a greeting that leaves the face
        // clear, where the figure stands beside text it speaks (quiz, service centre).
        case ArmPose::greet:
            p.nearArm = {-2.0, -1.0};
            p.farArm = {-0.1, 0.2};
            return;
        // Elbows out and forearms up, palms to the doors: as wide as a person blocking a door
        // looks, yet inside the frame at full size.
        case ArmPose::block:
            p.nearArm = {0.75 + 0.05 * t, 2.0};
            p.farArm = {-0.7 - 0.05 * t, -2.0};
            return;
        case ArmPose::hurt:
            target(p, true, -6, -95);
            p.farArm = {-0.8 - 0.3 * t, 0.8};
            return;
        case ArmPose::work:
            p.nearArm = {1.1 + 0.5 * t, 1.0 - 0.4 * t};
            p.farArm = {-0.1, 0.3};
            return;
        case ArmPose::ramp:
            target(p, true, -18, -30 + 4 * t);
            target(p, false, -14, -31 + 4 * t);
            return;
        case ArmPose::point:
            p.nearArm = {2.0 + 0.2 * t, 0.1};
            p.farArm = {-0.1, 0.2};
            p.hold = Hold::whistle;
            return;
    }
}

// The named leg poses over the same loop.
void applyLegs(LegPose legs, Pose& p, double s, double t)
{
    switch (legs) {
        case LegPose::walk:
            p.nearLeg = {0.42 * s, 0.12 + 0.5 * std::max(0.0, -s) * (1 - std::abs(s)) * 2};
            p.farLeg = {-0.42 * s, 0.12 + 0.5 * std::max(0.0, s) * (1 - std::abs(s)) * 2};
            if (std::abs(s) < 0.6) (s > 0 ? p.farLeg : p.nearLeg).bend += 0.35;
            return;
        case LegPose::stand:
            p.nearLeg = {0.06, 0.04 * t};
            p.farLeg = {-0.05, 0.0};
            return;
        case LegPose::wide:
            p.nearLeg = {0.36, 0.05};
            p.farLeg = {-0.36, 0.05};
            return;
        case LegPose::run:
            p.nearLeg = {0.6 * s, 0.5 + 0.6 * std::max(0.0, -s)};
            p.farLeg = {-0.6 * s, 0.5 + 0.6 * std::max(0.0, s)};
            return;
        case LegPose::sprint:
            p.nearLeg = {0.5 * s + 0.1, 0.45 + 1.0 * std::max(0.0, -s)};
            p.farLeg = {-0.5 * s + 0.1, 0.45 + 1.0 * std::max(0.0, s)};
            return;
        case LegPose::stagger:
            p.nearLeg = {-0.25 - 0.1 * t, 0.1};
            p.farLeg = {0.2, 0.35};
            return;
        case LegPose::ride:
            p.mount = Mount::ride;
            return;
        case LegPose::crouch:
            p.nearLeg = {0.9, 1.5};
            p.farLeg = {0.2, 1.2};
            return;
    }
}

// The misbehaving actions are drawn over the plain ones.
std::string baseAction(const std::string& action)
{
    return action == "walkbad" ? "walk" : action == "staybad" ? "stay" : action;
}

// Staff work their own way: the assistance staff lays the ramp, the others direct.
std::string staffAction(const std::string& kind, const std::string& action)
{
    return action == "process" ? "process" + kind : action;
}

// Applies one entry of the manifest's action or behaviour table to the pose.
void applyRecipe(Pose& pose, const PoseRecipe& recipe, double swing, double t)
{
    if (recipe.legs) applyLegs(*recipe.legs, pose, swing, t);
    if (recipe.arms) {
        pose.hasNearHandTarget = pose.hasFarHandTarget = false;
        applyArms(*recipe.arms, pose, swing, t);
        // Loose arms leave the hands to the props (the stroller's handle, the wheelchair's rims).
        bool loose =
            *recipe.arms == ArmPose::swing || *recipe.arms == ArmPose::hang || *recipe.arms == ArmPose::pump;
        pose.nearHandBusy = !loose;
        pose.farHandBusy = !loose && !recipe.oneHand;
    }
    pose.lean = recipe.lean.value_or(pose.lean);
    pose.headTilt = recipe.tilt.value_or(pose.headTilt);
    pose.face = recipe.face.value_or(pose.face);
    pose.hold = recipe.hold.value_or(pose.hold);
    pose.effect = recipe.effect.value_or(pose.effect);
    pose.playing = recipe.playing.value_or(pose.playing);
}

// The pose of one frame: the action's recipe, then for the misbehaving actions the recipe of
// the passenger's behaviour (its type's "bad" look, else its bundle "behavior", else "default").
Pose poseFor(const DrawContext& d, const std::string& action, int frame, int frames,
             const std::string& behaviourKey)
{
    Pose pose;
    double t = frames > 1 ? static_cast<double>(frame - 1) / (frames - 1) : 0;
    double swing = std::cos(t * M_PI);
    pose.phase = t;
    pose.frame = frame;
    bool bad = action == "walkbad" || action == "staybad";
    std::string base = baseAction(action);
    if (const PoseRecipe* recipe = d.looks.action(base)) applyRecipe(pose, *recipe, swing, t);
    if (bad) {
        const PoseRecipe* known = d.looks.behaviour(behaviourKey);
        if (!known) known = d.looks.behaviour("default");
        PoseRecipe recipe = known ? *known : PoseRecipe();
        // Standing still, a behaviour stands on its "standLegs" (the action's stance when it has none).
        if (action == "staybad") recipe.legs = recipe.standLegs;
        applyRecipe(pose, recipe, swing, t);
    }
    return pose;
}

std::string behaviourKeyOf(const DrawContext& d, const std::string& shortName)
{
    const TypeLook* type = d.looks.type(shortName);
    if (type && !type->bad.empty()) return type->bad;
    std::string behaviour = d.rec("behavior");
    return behaviour.empty() ? "default" : behaviour;
}

// A behaviour may bring its own props (the easel, the second suitcase).
void addBehaviourProps(const DrawContext& d, const std::string& key, Look& look)
{
    if (const PoseRecipe* recipe = d.looks.behaviour(key)) {
        look.props.insert(look.props.end(), recipe->props.begin(), recipe->props.end());
    }
}

std::string shortNameOf(const DrawContext& d)
{
    return d.rec("shortName").empty() ? d.rec("id") : d.rec("shortName");
}

// Pixels per figure unit: the same for every person of a picture size, so that an adult is as
// tall as any other adult and a child smaller, whatever they carry.
double unitFor(const Canvas& c, double margin)
{
    return (c.height() - margin) / 112.0;
}

void drawPassenger(Canvas& c, const DrawContext& d)
{
    std::string name = shortNameOf(d);
    Look look = lookFor(d, name);
    int frame = std::atoi(d.rec("frame").c_str());
    int frames = std::atoi(d.rec("frames").c_str());
    std::string action = d.rec("action"), key = behaviourKeyOf(d, name);
    Pose pose = poseFor(d, action, frame, frames, key);
    if (action == "walkbad" || action == "staybad") addBehaviourProps(d, key, look);
    double footX = c.width() / 2.0, footY = c.height() - 2, unit = unitFor(c, 6);
    // Arms spread to block, flung up when hurt or pumping in a rush would otherwise shrink the
    // person in the middle of a scene: those frames keep the size the person stands at, moved in
    // from the edge instead.
    double floorScale = 0;
    if (action == "block" || action == "hurt" || action == "rush")
        floorScale = fitScale(c, d.palette, look, poseFor(d, "stay", 1, 2, key), footX, footY, unit);
    drawPersonInside(c, d.palette, look, pose, footX, footY, unit, 1.5, floorScale);
}

void drawStaff(Canvas& c, const DrawContext& d)
{
    std::string kind = d.rec("kind"), action = d.rec("action");
    Look look = d.looks.staff(kind, d.rec("colour"));
    int frame = std::atoi(d.rec("frame").c_str());
    int frames = std::atoi(d.rec("frames").c_str());
    std::string key = staffAction(kind, action);
    Pose pose = poseFor(d, key, frame, frames, "");
    double unit = unitFor(c, 8);
    double grow = 1.0, fade = 1.0;
    if (action == "appear") grow = 0.55 + 0.45 * frame / frames, fade = 0.45 + 0.55 * frame / frames;
    if (action == "vanish") grow = 1.0 - 0.4 * frame / frames, fade = 1.0 - 0.75 * frame / frames;
    bool fading = action == "appear" || action == "vanish";
    if (fading) cairo_push_group(c.cr());
    drawPersonInside(c, d.palette, look, pose, c.width() / 2.0, c.height() - 2, unit * grow);
    if (fading) {
        cairo_pop_group_to_source(c.cr());
        cairo_paint_with_alpha(c.cr(), fade);
        // A ring of sparkles marks the staff member's arrival and departure.
        for (int i = 0; i < 6; ++i) {
            double a = i * M_PI / 3 + frame * 0.5, r = c.width() * 0.36;
            double cx = c.width() / 2.0 + r * std::cos(a), cy = c.height() * 0.55 + r * 1.1 * std::sin(a);
            double s = c.width() * (0.025 + 0.012 * ((i + frame) % 2));
            cairo_move_to(c.cr(), cx, cy - 2.2 * s);
            cairo_line_to(c.cr(), cx + 0.6 * s, cy - 0.6 * s);
            cairo_line_to(c.cr(), cx + 2.2 * s, cy);
            cairo_line_to(c.cr(), cx + 0.6 * s, cy + 0.6 * s);
            cairo_line_to(c.cr(), cx, cy + 2.2 * s);
            cairo_line_to(c.cr(), cx - 0.6 * s, cy + 0.6 * s);
            cairo_line_to(c.cr(), cx - 2.2 * s, cy);
            cairo_line_to(c.cr(), cx - 0.6 * s, cy - 0.6 * s);
            cairo_close_path(c.cr());
            c.paintPath(d.palette["amber"], d.palette["ink"], 1);
        }
    }
}

// Paints everything drawn so far in one colour, keeping its shape (silhouettes and dim shadows).
void tintDrawn(Canvas& c, const Rgba& colour)
{
    cairo_save(c.cr());
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_ATOP);
    c.setColour(colour);
    cairo_paint(c.cr());
    cairo_restore(c.cr());
}

// Collection pictures: the colour figure, its shadow and black forms, and a head portrait.
void drawPortrait(Canvas& c, const DrawContext& d)
{
    std::string variant = d.p.value("variant", "colour");
    std::string name = shortNameOf(d);
    Look look = lookFor(d, name);
    Pose pose = poseFor(d, "portrait", 1, 1, "");
    if (variant == "head") {
        double w = c.width(), h = c.height();
        c.disc(w / 2, h / 2, w * 0.46, d.palette["backdrop"], d.palette["ink"], 2.5);
        cairo_save(c.cr());
        c.ellipse(w / 2, h / 2, w * 0.44, h * 0.44);
        cairo_clip(c.cr());
        c.ellipse(w / 2, h * 0.62, w * 0.5, h * 0.22);
        c.setColour(d.palette["white"].withAlpha(0.35));
        cairo_fill(c.cr());
        // Head and shoulders: the figure drawn large, its head near the middle of the disc.
        Look bust = look;
        bust.props.erase(std::remove_if(bust.props.begin(), bust.props.end(),
                                        [](Prop p) {
                                            return p == Prop::stroller || p == Prop::dog ||
                                                   p == Prop::bicycle || p == Prop::suitcase ||
                                                   p == Prop::suitcase2;
                                        }),
                         bust.props.end());
        // The shift that centres a person with a stroller or a dog as a group would push a lone
        // head off the disc.
        bust.shift = 0;
        double unit = h / 40.0;
        double headFromFeet = look.has(Prop::wheelchair) ? 64 : 100 * look.height - 10;
        drawPerson(c, d.palette, bust, pose, w * 0.5, h * 0.47 + headFromFeet * unit, unit);
        cairo_restore(c.cr());
        return;
    }
    // The collection strip shows the whole person with what they bring along.
    double unit = std::min(unitFor(c, 10), (c.width() - 8) / look.span);
    drawPersonInside(c, d.palette, look, pose, c.width() / 2.0, c.height() - 4, unit);
    if (variant == "shadow") tintDrawn(c, d.palette["ink"].mix(d.palette["sky"], 0.55).withAlpha(0.72));
    if (variant == "black") tintDrawn(c, d.palette["ink"]);
}

// The station staff member of the menus, in a mood: smile, happy, greet, cheer, tired, rest, fail,
// sad, camera.
void drawStaffFigure(Canvas& c, const DrawContext& d)
{
    std::string mood = d.p.value("mood", "smile");
    Look look = d.looks.staff("1", "b");
    if (d.p.contains("uniform")) look.top = d.palette[d.p.value("uniform", "blueDark")];
    if (d.p.contains("accent")) look.accent = d.palette[d.p.value("accent", "blue")];
    Pose pose = poseFor(d, "mood_" + mood, 1, 1, "");
    bool dim = d.p.value("dim", false);
    cairo_push_group(c.cr());
    drawPersonInside(c, d.palette, look, pose, c.width() / 2.0, c.height() - 4, unitFor(c, 8));
    cairo_pop_group_to_source(c.cr());
    cairo_paint_with_alpha(c.cr(), dim ? 0.4 : 1.0);
}

// A bylaw picture: the passenger type caught in its misbehaving pose, with a caption.
void drawBehaviour(Canvas& c, const DrawContext& d)
{
    double w = c.width(), h = c.height();
    drawBandedBox(c, d, 1, 1, w - 2, h - 2, h * 0.12, d.palette["paper"], 2.5);
    std::string name = shortNameOf(d);
    Look look = lookFor(d, name);
    std::string key = behaviourKeyOf(d, name);
    addBehaviourProps(d, key, look);
    // Behaviours on the move (rushing, riding, running about) are shown mid-stride.
    const PoseRecipe* recipe = d.looks.behaviour(key);
    bool moving = recipe && recipe->legs && !recipe->standLegs;
    Pose pose = poseFor(d, moving ? "walkbad" : "staybad", 1, moving ? 4 : 2, key);
    double captionH = h * 0.22;
    Canvas figureArea(static_cast<int>(w - 12), static_cast<int>(h - captionH - 10));
    drawPersonInside(figureArea, d.palette, look, pose, figureArea.width() / 2.0, figureArea.height() - 2,
                     unitFor(figureArea, 4));
    cairo_set_source_surface(c.cr(), figureArea.surface(), 6, 6);
    cairo_paint(c.cr());
    const Json& captions = d.p.value("captions", Json::object());
    Json caption = captions.value(d.rec("behavior"), Json(d.rec("behavior")));
    TextStyle style(captionH * 0.7, d.palette["ink"]);
    // Kept clear of the card's rounded lower corners.
    c.text(textFor(caption, d.lang.empty() ? "zh" : d.lang), 16, h - captionH - 4, w - 32, captionH, style);
}

// The level meter of a staff slot: frame, track, label, and fills for levels 1 to 4.
// The staff level meter, drawn in layers ("layer") the upgrade screen stacks: 1 the banded pill, 2 the
// empty cells, 3 the "Lv" caption, 4 to 7 the cells filled for levels 1 to 4.
void drawMeter(Canvas& c, const DrawContext& d)
{
    double w = c.width(), h = c.height();
    int part = static_cast<int>(d.number("layer", 1));
    Rgba ink = d.palette["ink"];
    // The caption and the cells stay clear of the pill's rounded ends.
    double radius = h * 0.45, left = w * 0.34, cell = (w - left - radius) / 4;
    if (part == 1) drawBandedBox(c, d, 0.5, 0.5, w - 1, h - 1, radius, d.palette["white"], 2);
    if (part == 2) {
        for (int i = 0; i < 4; ++i) {
            c.box(left + i * cell + 1, h * 0.25, cell - 2, h * 0.5, 2, d.palette["greyLight"], ink, 1.5);
        }
    }
    if (part == 3) {
        TextStyle lv(h * 0.6, ink);
        c.text("Lv", radius * 0.7, 0, left - radius * 0.7 - 1, h, lv);
    }
    if (part >= 4) {
        for (int i = 0; i < part - 3; ++i) {
            c.box(left + i * cell + 1, h * 0.25, cell - 2, h * 0.5, 2, d.palette["green"], ink, 1.5);
            c.box(left + i * cell + 2.5, h * 0.3, cell - 5, h * 0.12, 1, d.palette["white"].withAlpha(0.5),
                  ink, 0);
        }
    }
}

}  // namespace

std::string actionRecipeOf(const Item& item)
{
    const Json& record = item.params.value("rec", Json::object());
    const std::string action = record.value("action", "");
    if (item.kind == "passenger") return baseAction(action);
    if (item.kind == "staff") return baseAction(staffAction(record.value("kind", ""), action));
    return "";
}

void addPeopleDrawings(DrawingTable& table)
{
    table["stafffigure"] = {
        drawStaffFigure,
        {{"mood", {"smile", "happy", "greet", "cheer", "tired", "rest", "fail", "sad", "camera"}}}};
    table["behaviour"] = drawBehaviour;
    table["meter"] = drawMeter;
    table["passenger"] = drawPassenger;
    table["staff"] = drawStaff;
    table["portrait"] = {drawPortrait, {{"variant", {"colour", "head", "shadow", "black"}}}};
}

}  // namespace contentgen
