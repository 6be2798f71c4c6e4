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

unsigned hashOf(const std::string& s) {
  unsigned h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

Look lookFor(const DrawContext& d, const std::string& shortName) {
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
  const Json& entry = d.looks.value("types", Json::object()).value(shortName, Json::object());
  auto colour = [&](const char* key, Rgba& field) {
    if (entry.contains(key)) field = pal[entry[key].get<std::string>()];
  };
  colour("skin", look.skin);
  colour("hair", look.hair);
  colour("top", look.top);
  colour("bottom", look.bottom);
  colour("accent", look.accent);
  colour("shoes", look.shoes);
  colour("legs", look.legs);
  look.hairStyle = entry.value("hairStyle", look.hairStyle);
  look.hat = entry.value("hat", look.hat);
  look.outfit = entry.value("outfit", look.outfit);
  look.props = entry.value("props", std::vector<std::string>());
  look.height = entry.value("height", look.height);
  look.girth = entry.value("girth", look.girth);
  look.stoop = entry.value("stoop", look.stoop);
  look.shift = entry.value("shift", look.shift);
  look.span = entry.value("span", look.span);
  return look;
}

// Named arm poses. `swing` runs 1 .. -1 across a loop's frames, `t` 0 .. 1.
using ArmPose = std::function<void(Pose&, double swing, double t)>;

void target(Pose& p, bool nearHand, double x, double y) {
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

const std::map<std::string, ArmPose>& armPoses() {
  static const std::map<std::string, ArmPose> table = {
      {"swing", [](Pose& p, double s, double) { p.nearArm = {-0.42 * s, 0.3}; p.farArm = {0.42 * s, 0.3}; }},
      {"hang", [](Pose& p, double, double t) { p.nearArm = {0.08 + 0.04 * t, 0.2}; p.farArm = {-0.1, 0.2}; }},
      {"pump", [](Pose& p, double s, double) { p.nearArm = {-0.7 * s, 1.6}; p.farArm = {0.7 * s, 1.6}; }},
      {"lookdown", [](Pose& p, double, double t) { target(p, true, -13, -66 - t); p.farArm = {0.5, 1.3}; }},
      {"eat", [](Pose& p, double, double t) { target(p, true, -12 + 2 * t, -80 + 8 * t); p.farArm = {0.3, 1.2}; }},
      {"strum", [](Pose& p, double, double t) { target(p, true, -4, -50 - 3 * t); target(p, false, -24, -60); }},
      {"airplane", [](Pose& p, double s, double) { p.nearArm = {1.45 + 0.2 * s, 0.05}; p.farArm = {-1.45 + 0.2 * s, -0.05}; }},
      {"reach", [](Pose& p, double, double) { target(p, true, -30, -68); target(p, false, -4, -86); }},
      {"smoke", [](Pose& p, double, double t) { target(p, true, -11, -83 + 10 * t); p.farArm = {-0.05, 0.1}; }},
      {"doze", [](Pose& p, double, double t) { p.nearArm = {0.02, 0.05 + 0.05 * t}; p.farArm = {-0.02, 0.05}; }},
      {"shove", [](Pose& p, double s, double) { target(p, true, -30 - 2 * s, -66); target(p, false, -28 + 2 * s, -68); }},
      {"game", [](Pose& p, double, double t) { target(p, true, -13, -61 - t); target(p, false, -10, -61 - t); }},
      {"map", [](Pose& p, double, double t) { target(p, true, -13, -74 - t); target(p, false, -9, -75); }},
      {"sneak", [](Pose& p, double s, double) { p.nearArm = {-0.5 * s - 0.2, 1.7}; p.farArm = {0.5 * s - 0.2, 1.7}; }},
      {"akimbo", [](Pose& p, double, double) { target(p, true, -8, -56); p.farArm = {-0.7, 1.8}; }},
      {"paint", [](Pose& p, double, double t) { target(p, true, -24, -58 - 6 * t); p.farArm = {0.4, 1.4}; }},
      {"wave", [](Pose& p, double, double t) { p.nearArm = {2.7 - 0.3 * t, 0.5}; }},
      // Elbows out and forearms up, palms to the doors: as wide as a person blocking a door looks,
      // yet inside the frame at full size.
      {"block", [](Pose& p, double, double t) { p.nearArm = {0.75 + 0.05 * t, 2.0}; p.farArm = {-0.7 - 0.05 * t, -2.0}; }},
      {"hurt", [](Pose& p, double, double t) { target(p, true, -6, -95); p.farArm = {-0.8 - 0.3 * t, 0.8}; }},
      {"work", [](Pose& p, double, double t) { p.nearArm = {1.1 + 0.5 * t, 1.0 - 0.4 * t}; p.farArm = {-0.1, 0.3}; }},
      {"ramp", [](Pose& p, double, double t) { target(p, true, -18, -30 + 4 * t); target(p, false, -14, -31 + 4 * t); }},
      {"point", [](Pose& p, double, double t) { p.nearArm = {2.0 + 0.2 * t, 0.1}; p.farArm = {-0.1, 0.2}; p.hold = "whistle"; }},
  };
  return table;
}

// Named leg poses over the same loop.
using LegPose = std::function<void(Pose&, double swing, double t)>;

const std::map<std::string, LegPose>& legPoses() {
  static const std::map<std::string, LegPose> table = {
      {"walk", [](Pose& p, double s, double) {
         p.nearLeg = {0.42 * s, 0.12 + 0.5 * std::max(0.0, -s) * (1 - std::abs(s)) * 2};
         p.farLeg = {-0.42 * s, 0.12 + 0.5 * std::max(0.0, s) * (1 - std::abs(s)) * 2};
         if (std::abs(s) < 0.6) (s > 0 ? p.farLeg : p.nearLeg).bend += 0.35;
       }},
      {"stand", [](Pose& p, double, double t) { p.nearLeg = {0.06, 0.04 * t}; p.farLeg = {-0.05, 0.0}; }},
      {"wide", [](Pose& p, double, double) { p.nearLeg = {0.36, 0.05}; p.farLeg = {-0.36, 0.05}; }},
      {"run", [](Pose& p, double s, double) {
         p.nearLeg = {0.6 * s, 0.5 + 0.6 * std::max(0.0, -s)};
         p.farLeg = {-0.6 * s, 0.5 + 0.6 * std::max(0.0, s)};
       }},
      {"sprint", [](Pose& p, double s, double) {
         p.nearLeg = {0.5 * s + 0.1, 0.45 + 1.0 * std::max(0.0, -s)};
         p.farLeg = {-0.5 * s + 0.1, 0.45 + 1.0 * std::max(0.0, s)};
       }},
      {"stagger", [](Pose& p, double, double t) { p.nearLeg = {-0.25 - 0.1 * t, 0.1}; p.farLeg = {0.2, 0.35}; }},
      {"ride", [](Pose& p, double, double) { p.mount = "ride"; }},
      {"crouch", [](Pose& p, double, double) { p.nearLeg = {0.9, 1.5}; p.farLeg = {0.2, 1.2}; }},
  };
  return table;
}

// Applies one entry of the manifest's action or behaviour table to the pose.
void applyRecipe(Pose& pose, const Json& recipe, double swing, double t) {
  if (!recipe.is_object()) return;
  if (recipe.contains("legs")) {
    auto it = legPoses().find(recipe["legs"].get<std::string>());
    if (it != legPoses().end()) it->second(pose, swing, t);
  }
  if (recipe.contains("arms")) {
    pose.hasNearHandTarget = pose.hasFarHandTarget = false;
    std::string arms = recipe["arms"].get<std::string>();
    auto it = armPoses().find(arms);
    if (it != armPoses().end()) it->second(pose, swing, t);
    // Loose arms leave the hands to the props (the stroller's handle, the wheelchair's rims).
    bool loose = arms == "swing" || arms == "hang" || arms == "pump";
    pose.nearHandBusy = !loose;
    pose.farHandBusy = !loose && recipe.value("oneHand", false) == false;
  }
  pose.lean = recipe.value("lean", pose.lean);
  pose.headTilt = recipe.value("tilt", pose.headTilt);
  pose.face = recipe.value("face", pose.face);
  pose.hold = recipe.value("hold", pose.hold);
  pose.effect = recipe.value("effect", pose.effect);
  pose.playing = recipe.value("playing", pose.playing);
}

// The pose of one frame: the action's recipe, then for the misbehaving actions the recipe of
// the passenger's behaviour (its type's "bad" look, else its bundle "behavior", else "default").
Pose poseFor(const DrawContext& d, const std::string& action, int frame, int frames,
             const std::string& behaviourKey) {
  Pose pose;
  double t = frames > 1 ? static_cast<double>(frame - 1) / (frames - 1) : 0;
  double swing = std::cos(t * M_PI);
  pose.phase = t;
  pose.frame = frame;
  const Json& actions = d.looks.value("actions", Json::object());
  bool bad = action == "walkbad" || action == "staybad";
  std::string base = action == "walkbad" ? "walk" : action == "staybad" ? "stay" : action;
  applyRecipe(pose, actions.value(base, Json::object()), swing, t);
  if (bad) {
    const Json& behaviours = d.looks.value("behaviours", Json::object());
    Json recipe = behaviours.value(behaviourKey, behaviours.value("default", Json::object()));
    // Standing still, a behaviour stands on its "standLegs" (the action's stance when it has none).
    if (action == "staybad") {
      if (recipe.contains("standLegs")) recipe["legs"] = recipe["standLegs"];
      else recipe.erase("legs");
    }
    applyRecipe(pose, recipe, swing, t);
  }
  return pose;
}

std::string behaviourKeyOf(const DrawContext& d, const std::string& shortName) {
  const Json& type = d.looks.value("types", Json::object()).value(shortName, Json::object());
  if (type.contains("bad")) return type["bad"].get<std::string>();
  std::string behaviour = d.rec("behavior");
  return behaviour.empty() ? "default" : behaviour;
}

// A behaviour may bring its own props (the easel, the second suitcase).
void addBehaviourProps(const DrawContext& d, const std::string& key, Look& look) {
  const Json& recipe = d.looks.value("behaviours", Json::object()).value(key, Json::object());
  for (const std::string& prop : recipe.value("props", std::vector<std::string>())) look.props.push_back(prop);
}

std::string shortNameOf(const DrawContext& d) {
  return d.rec("shortName").empty() ? d.rec("id") : d.rec("shortName");
}

// Pixels per figure unit: the same for every person of a picture size, so that an adult is as
// tall as any other adult and a child smaller, whatever they carry.
double unitFor(const Canvas& c, double margin) { return (c.height() - margin) / 112.0; }

void drawPassenger(Canvas& c, const DrawContext& d) {
  std::string name = shortNameOf(d);
  Look look = lookFor(d, name);
  int frame = std::atoi(d.rec("frame").c_str());
  int frames = std::atoi(d.rec("frames").c_str());
  std::string action = d.rec("action"), key = behaviourKeyOf(d, name);
  Pose pose = poseFor(d, action, frame, frames, key);
  if (action == "walkbad" || action == "staybad") addBehaviourProps(d, key, look);
  drawPersonInside(c, d.palette, look, pose, c.width() / 2.0, c.height() - 2, unitFor(c, 6));
}

Look staffLook(const DrawContext& d, const std::string& kind, const std::string& colour) {
  const Json& staff = d.looks.value("staff", Json::object());
  const Json& entry = staff.value(kind, Json::object());
  const Palette& pal = d.palette;
  Look look;
  look.skin = pal[entry.value("skin", "skin1")];
  look.hair = pal[entry.value("hair", "hairDark")];
  look.top = pal[entry.value("top", "blueDark")];
  look.bottom = pal[entry.value("bottom", "ink")];
  look.shoes = pal["ink"];
  look.legs = look.skin;
  look.accent = pal[staff.value("colours", Json::object()).value(colour, "blue")];
  look.outfit = entry.value("outfit", "staff");
  look.hat = entry.value("hat", "staff");
  look.hairStyle = entry.value("hairStyle", "short");
  look.props = entry.value("props", std::vector<std::string>());
  return look;
}

void drawStaff(Canvas& c, const DrawContext& d) {
  std::string kind = d.rec("kind"), action = d.rec("action");
  Look look = staffLook(d, kind, d.rec("colour"));
  int frame = std::atoi(d.rec("frame").c_str());
  int frames = std::atoi(d.rec("frames").c_str());
  // Staff work their own way: the assistance staff lays the ramp, the others direct.
  std::string key = action == "process" ? "process" + kind : action;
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
void tintDrawn(Canvas& c, const Rgba& colour) {
  cairo_save(c.cr());
  cairo_set_operator(c.cr(), CAIRO_OPERATOR_ATOP);
  c.setColour(colour);
  cairo_paint(c.cr());
  cairo_restore(c.cr());
}

// Collection pictures: the colour figure, its shadow and black forms, and a head portrait.
void drawPortrait(Canvas& c, const DrawContext& d) {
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
                                    [](const std::string& p) { return p == "stroller" || p == "dog" || p == "bicycle" || p == "suitcase" || p == "suitcase2"; }),
                     bust.props.end());
    // The shift that centres a person with a stroller or a dog as a group would push a lone
    // head off the disc.
    bust.shift = 0;
    double unit = h / 40.0;
    double headFromFeet = look.has("wheelchair") ? 64 : 100 * look.height - 10;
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

// The station staff member of the menus, in a mood: smile, tired, fail, rest, happy, sad, camera.
void drawStaffFigure(Canvas& c, const DrawContext& d) {
  std::string mood = d.p.value("mood", "smile");
  Look look = staffLook(d, "1", "b");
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
void drawBehaviour(Canvas& c, const DrawContext& d) {
  double w = c.width(), h = c.height();
  drawBandedBox(c, d, 1, 1, w - 2, h - 2, h * 0.12, d.palette["paper"], 2.5);
  std::string name = shortNameOf(d);
  Look look = lookFor(d, name);
  std::string key = behaviourKeyOf(d, name);
  addBehaviourProps(d, key, look);
  // Behaviours on the move (rushing, riding, running about) are shown mid-stride.
  const Json& recipe = d.looks.value("behaviours", Json::object()).value(key, Json::object());
  bool moving = recipe.contains("legs") && !recipe.contains("standLegs");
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
  c.text(textFor(caption, d.lang.empty() ? "zh" : d.lang), 6, h - captionH - 4, w - 12, captionH,
         style);
}

// The level meter of a staff slot: frame, track, label, and fills for levels 1 to 4.
// The staff level meter, drawn in layers ("layer") the upgrade screen stacks: 1 the banded pill, 2 the
// empty cells, 3 the "Lv" caption, 4 to 7 the cells filled for levels 1 to 4.
void drawMeter(Canvas& c, const DrawContext& d) {
  double w = c.width(), h = c.height();
  int part = static_cast<int>(d.number("layer", 1));
  Rgba ink = d.palette["ink"];
  double left = w * 0.3, cell = (w - left - 4) / 4;
  if (part == 1) drawBandedBox(c, d, 0.5, 0.5, w - 1, h - 1, h * 0.45, d.palette["white"], 2);
  if (part == 2) {
    for (int i = 0; i < 4; ++i) {
      c.box(left + i * cell + 1, h * 0.25, cell - 2, h * 0.5, 2, d.palette["greyLight"], ink, 1.5);
    }
  }
  if (part == 3) {
    TextStyle lv(h * 0.6, ink);
    c.text("Lv", 2, 0, left - 2, h, lv);
  }
  if (part >= 4) {
    for (int i = 0; i < part - 3; ++i) {
      c.box(left + i * cell + 1, h * 0.25, cell - 2, h * 0.5, 2, d.palette["green"], ink, 1.5);
      c.box(left + i * cell + 2.5, h * 0.3, cell - 5, h * 0.12, 1, d.palette["white"].withAlpha(0.5), ink, 0);
    }
  }
}

}  // namespace

void addPeopleDrawings(DrawingTable& table) {
  table["stafffigure"] = drawStaffFigure;
  table["behaviour"] = drawBehaviour;
  table["meter"] = drawMeter;
  table["passenger"] = drawPassenger;
  table["staff"] = drawStaff;
  table["portrait"] = drawPortrait;
}

}  // namespace contentgen
