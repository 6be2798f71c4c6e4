// Passengers, staff and their collection portraits: one figure model posed per action and frame.
// Figures face left; the game mirrors them with a negative x scale when they walk right.
#include "Drawings.h"
#include "Shapes.h"

#include <cmath>

namespace contentgen {
namespace {

struct Look {
  Rgba skin, hair, top, bottom, accent;
  std::string hairStyle = "short";  // short, long, bun, cap, bald
  std::string extra;                // bag, backpack, suitcase, cane, phone, hat, glasses, ...
  double height = 1.0;              // 1 adult, about 0.7 child
  double girth = 1.0;
};

struct Pose {
  double legSwing = 0;   // -1 .. 1
  double armFront = 0.2, armBack = -0.2;  // radians from hanging down, positive forward
  double lean = 0;       // radians, positive forward
  double bob = 0;        // figure units up
  std::string holding;   // phone, food, litter, sign, none
  bool blocking = false;
  bool dizzy = false;
  bool shout = false;
};

unsigned hashOf(const std::string& s) {
  unsigned h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

Look lookFor(const DrawContext& d, const std::string& shortName) {
  const Palette& pal = d.palette;
  static const char* skins[] = {"skin1", "skin2", "skin3"};
  static const char* hairs[] = {"hairDark", "hairBrown", "hairGrey", "hairDark"};
  static const char* tops[] = {"blue", "green", "red", "amber", "skyMid", "purple", "orange", "teal"};
  static const char* bottoms[] = {"ink", "greyDark", "blueDark", "brown"};
  static const char* styles[] = {"short", "long", "bun", "cap", "short"};
  unsigned h = hashOf(shortName);
  Look look;
  look.skin = pal[skins[h % 3]];
  look.hair = pal[hairs[(h >> 3) % 4]];
  look.top = pal[tops[(h >> 6) % 8]];
  look.bottom = pal[bottoms[(h >> 9) % 4]];
  look.accent = pal[tops[(h >> 12) % 8]];
  look.hairStyle = styles[(h >> 15) % 5];
  // The manifest's look table overrides the derived look, field by field.
  const Json& entry = d.looks.value(shortName, Json::object());
  auto colour = [&](const char* key, Rgba& field) {
    if (entry.contains(key)) field = pal[entry[key].get<std::string>()];
  };
  colour("skin", look.skin);
  colour("hair", look.hair);
  colour("top", look.top);
  colour("bottom", look.bottom);
  colour("accent", look.accent);
  look.hairStyle = entry.value("hairStyle", look.hairStyle);
  look.extra = entry.value("extra", look.extra);
  look.height = entry.value("height", look.height);
  look.girth = entry.value("girth", look.girth);
  return look;
}

// How a misbehaving passenger shows its behaviour, by the bundle's "behavior" text.
std::string badProp(const std::string& behaviour) {
  if (behaviour.find("phone") != std::string::npos) return "phone";
  if (behaviour.find("eat") != std::string::npos || behaviour.find("food") != std::string::npos)
    return "food";
  if (behaviour.find("litter") != std::string::npos) return "litter";
  if (behaviour.find("loud") != std::string::npos || behaviour.find("noise") != std::string::npos ||
      behaviour.find("talk") != std::string::npos)
    return "shout";
  if (behaviour.find("gaming") != std::string::npos) return "phone";
  if (behaviour.find("smok") != std::string::npos || behaviour.find("canvas") != std::string::npos ||
      behaviour.find("luggage") != std::string::npos || behaviour.find("bicycle") != std::string::npos)
    return "block";
  if (behaviour.find("door") != std::string::npos || behaviour.find("block") != std::string::npos)
    return "block";
  if (behaviour.find("queue") != std::string::npos || behaviour.find("jump") != std::string::npos ||
      behaviour.find("push") != std::string::npos)
    return "push";
  return behaviour.empty() ? "" : "phone";
}

Pose poseFor(const std::string& action, int frame, int frames, const std::string& behaviour) {
  Pose pose;
  double t = frames > 1 ? static_cast<double>(frame - 1) / (frames - 1) : 0;
  double swing = std::cos(t * M_PI);  // 1 .. -1 across the frames; the loop runs back again
  std::string prop = badProp(behaviour);
  if (action == "walk" || action == "walkbad" || action == "process" || action == "appear" ||
      action == "vanish") {
    pose.legSwing = action == "walk" || action == "walkbad" ? swing : 0;
    pose.armFront = 0.45 * -swing;
    pose.armBack = 0.45 * swing;
    pose.bob = std::abs(swing) < 0.5 ? 1.5 : 0;
  } else if (action == "stay" || action == "staybad") {
    pose.bob = frame % 2 ? 0 : 1;
    pose.armFront = 0.1;
    pose.armBack = -0.1;
  } else if (action == "rush") {
    pose.legSwing = swing * 1.4;
    pose.lean = 0.3;
    pose.armFront = 1.2 * -swing;
    pose.armBack = 1.2 * swing;
  } else if (action == "hurt") {
    pose.dizzy = true;
    pose.lean = -0.15;
    pose.armFront = 2.2 + 0.2 * swing;
    pose.armBack = -2.2;
  } else if (action == "block") {
    pose.blocking = true;
    pose.armFront = 1.5;
    pose.armBack = -1.5;
    pose.legSwing = 0.6;
  }
  if (action == "walkbad" || action == "staybad") {
    if (prop == "phone" || prop == "food" || prop == "litter") {
      pose.holding = prop;
      pose.armFront = 1.9;
    } else if (prop == "shout") {
      pose.shout = true;
      pose.armFront = 2.4 + 0.3 * swing;
    } else if (prop == "block") {
      pose.blocking = true;
      pose.armFront = 1.5;
      pose.armBack = -1.5;
    } else if (prop == "push") {
      pose.lean = 0.25;
      pose.armFront = 1.5;
      pose.armBack = 1.3;
    }
  }
  return pose;
}

struct Figure {
  Canvas& c;
  const DrawContext& d;
  double ox, oy, u;  // feet position in pixels and pixels per figure unit
  double lw;
  Rgba ink;
  double X(double x) const { return ox + x * u; }
  double Y(double y) const { return oy + y * u; }
  void limb(double x0, double y0, double angle, double length, double width, const Rgba& col) const {
    // angle: 0 hangs straight down, positive swings toward the front (left).
    double x1 = x0 - std::sin(angle) * length, y1 = y0 + std::cos(angle) * length;
    c.line(X(x0), Y(y0), X(x1), Y(y1), ink, (width + 2 * lw / u) * u);
    c.line(X(x0), Y(y0), X(x1), Y(y1), col, width * u);
  }
  Rgba colourOrInk(const Rgba& colour, bool silhouette) const { return silhouette ? ink : colour; }
};

// Draws a person standing with its feet at (ox, oy).
void figure(Canvas& c, const DrawContext& d, const Look& look, const Pose& pose, double ox,
            double oy, double pixelsPerUnit, bool silhouette, bool staff) {
  Figure f{c, d, ox, oy, pixelsPerUnit * look.height, std::max(1.2, pixelsPerUnit * 1.6),
           d.palette["ink"]};
  auto col = [&](const Rgba& colour) { return silhouette ? f.ink : colour; };
  cairo_t* cr = c.cr();
  // Shadow on the floor.
  c.ellipse(ox, oy - 1, 22 * f.u, 4 * f.u);
  c.setColour(f.ink.withAlpha(silhouette ? 0 : 0.18));
  cairo_fill(cr);
  double g = look.girth;
  double hipY = -45 - pose.bob;
  // Legs, back then front.
  f.limb(4 * g, hipY, -0.45 * pose.legSwing, 42, 10, col(look.bottom));
  f.limb(-4 * g, hipY, 0.45 * pose.legSwing, 42, 10, col(look.bottom));
  cairo_save(cr);
  cairo_translate(cr, f.X(0), f.Y(hipY));
  cairo_rotate(cr, -pose.lean);
  cairo_translate(cr, -f.X(0), -f.Y(hipY));
  double shoulderY = -72 - pose.bob;
  // Back arm, behind the body.
  f.limb(5, shoulderY, pose.armBack, 30, 7.5, col(look.top.mix(f.ink, 0.15)));
  // Accessories carried on the back.
  if (look.extra == "backpack" || look.extra == "bag") {
    c.box(f.X(8), f.Y(shoulderY + 2), 14 * f.u * g, 26 * f.u, 4 * f.u, col(look.accent), f.ink, f.lw);
  }
  // Torso.
  c.box(f.X(-14 * g), f.Y(shoulderY - 4), 28 * g * f.u, (shoulderY - hipY + 8) * -f.u + 0.0,
        9 * f.u, col(look.top), f.ink, f.lw);
  if (staff) {
    // Uniform: a vest stripe in the staff colour and a name badge.
    c.box(f.X(-14 * g), f.Y(shoulderY + 12), 28 * g * f.u, 6 * f.u, 2 * f.u, col(look.accent),
          f.ink, f.lw * 0.6);
    c.box(f.X(-10), f.Y(shoulderY + 3), 6 * f.u, 5 * f.u, 1 * f.u, col(d.palette["white"]), f.ink,
          f.lw * 0.5);
  }
  // Head.
  double headY = shoulderY - 14;
  c.disc(f.X(-1), f.Y(headY), 12.5 * f.u, col(look.skin), f.ink, f.lw);
  if (!silhouette) {
    if (look.hairStyle != "bald" && look.hairStyle != "cap") {
      cairo_new_sub_path(cr);
      cairo_arc(cr, f.X(-1), f.Y(headY), 13 * f.u, M_PI * 1.05, M_PI * 2.15);
      cairo_close_path(cr);
      c.paintPath(look.hair, f.ink, f.lw);
      if (look.hairStyle == "long") {
        c.box(f.X(3), f.Y(headY - 4), 11 * f.u, 24 * f.u, 5 * f.u, look.hair, f.ink, f.lw);
      } else if (look.hairStyle == "bun") {
        c.disc(f.X(9), f.Y(headY - 11), 6 * f.u, look.hair, f.ink, f.lw);
      }
    }
    if (look.hairStyle == "cap" || staff) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, f.X(-1), f.Y(headY - 2), 13 * f.u, M_PI, 2 * M_PI);
      cairo_close_path(cr);
      c.paintPath(staff ? d.palette["ink"] : look.accent, f.ink, f.lw);
      c.box(f.X(-19), f.Y(headY - 4), 16 * f.u, 4 * f.u, 2 * f.u,
            staff ? d.palette["amber"] : look.accent, f.ink, f.lw * 0.8);
    }
    // Face: an eye toward the front, a mouth that reacts.
    if (pose.dizzy) {
      c.line(f.X(-10), f.Y(headY - 3), f.X(-5), f.Y(headY + 2), f.ink, f.lw);
      c.line(f.X(-10), f.Y(headY + 2), f.X(-5), f.Y(headY - 3), f.ink, f.lw);
    } else {
      c.disc(f.X(-7.5), f.Y(headY), 1.8 * f.u, f.ink, f.ink, 0);
    }
    if (look.extra == "glasses") {
      cairo_new_sub_path(cr);
      cairo_arc(cr, f.X(-7.5), f.Y(headY), 3.5 * f.u, 0, 2 * M_PI);
      c.setColour(f.ink);
      cairo_set_line_width(cr, f.lw * 0.7);
      cairo_stroke(cr);
    }
    if (pose.shout || pose.blocking) {
      c.disc(f.X(-8), f.Y(headY + 6), 2.6 * f.u, d.palette["red"], f.ink, f.lw * 0.6);
    } else {
      c.line(f.X(-10), f.Y(headY + 6), f.X(-6), f.Y(headY + 6.5), f.ink, f.lw * 0.8);
    }
  }
  // Front arm and what the hand holds.
  f.limb(-4, shoulderY, pose.armFront, 30, 7.5, col(look.top));
  double hx = -4 - std::sin(pose.armFront) * 30, hy = shoulderY + std::cos(pose.armFront) * 30;
  c.disc(f.X(hx), f.Y(hy), 4 * f.u, col(look.skin), f.ink, f.lw * 0.8);
  if (!silhouette) {
    if (pose.holding == "phone") {
      c.box(f.X(hx - 4), f.Y(hy - 9), 7 * f.u, 11 * f.u, 1.5 * f.u, d.palette["ink"], f.ink, 0);
      c.box(f.X(hx - 3), f.Y(hy - 8), 5 * f.u, 8 * f.u, 1 * f.u, d.palette["skyMid"], f.ink, 0);
    } else if (pose.holding == "food") {
      c.disc(f.X(hx - 2), f.Y(hy - 6), 6 * f.u, d.palette["amber"], f.ink, f.lw * 0.8);
      c.disc(f.X(hx - 4), f.Y(hy - 9), 2 * f.u, d.palette["red"], f.ink, 0);
    } else if (pose.holding == "litter") {
      c.box(f.X(hx - 5), f.Y(hy - 4), 9 * f.u, 10 * f.u, 2 * f.u, d.palette["white"], f.ink, f.lw * 0.8);
    }
    if (look.extra == "suitcase") {
      c.box(f.X(-26), f.Y(-30), 16 * f.u, 28 * f.u, 3 * f.u, look.accent, f.ink, f.lw);
      c.line(f.X(-18), f.Y(-30), f.X(-18), f.Y(-40), f.ink, f.lw);
    } else if (look.extra == "cane") {
      c.line(f.X(hx), f.Y(hy), f.X(hx - 4), f.Y(0), d.palette["brown"], 3 * f.u);
    }
    if (pose.shout) {
      for (int i = 0; i < 3; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, f.X(-14), f.Y(headY + 4), (6 + i * 5) * f.u, M_PI * 0.8, M_PI * 1.2);
        c.setColour(d.palette["red"]);
        cairo_set_line_width(cr, f.lw);
        cairo_stroke(cr);
      }
    }
    if (pose.dizzy) {
      for (int i = 0; i < 3; ++i) {
        double a = i * 2.1;
        c.disc(f.X(-1 + 14 * std::cos(a)), f.Y(headY - 16 + 4 * std::sin(a)), 2.5 * f.u,
               d.palette["amber"], f.ink, f.lw * 0.5);
      }
    }
  }
  cairo_restore(cr);
}

void drawPassenger(Canvas& c, const DrawContext& d) {
  Look look = lookFor(d, d.rec("shortName").empty() ? d.rec("id") : d.rec("shortName"));
  int frame = std::atoi(d.rec("frame").c_str());
  int frames = std::atoi(d.rec("frames").c_str());
  Pose pose = poseFor(d.rec("action"), frame, frames, d.rec("behavior"));
  double unit = (c.height() - 4) / 104.0 / std::max(0.6, look.height);
  figure(c, d, look, pose, c.width() / 2.0, c.height() - 3, unit, false, false);
}

void drawStaff(Canvas& c, const DrawContext& d) {
  Look look;
  look.skin = d.palette[d.rec("kind") == "2" ? "skin2" : "skin1"];
  look.hair = d.palette["hairDark"];
  look.top = d.palette[d.rec("kind") == "2" ? "amber" : "blueDark"];
  look.bottom = d.palette["ink"];
  look.accent = d.palette[d.rec("colour") == "g" ? "green" : "blue"];
  std::string action = d.rec("action");
  int frame = std::atoi(d.rec("frame").c_str());
  int frames = std::atoi(d.rec("frames").c_str());
  Pose pose = poseFor(action, frame, frames, "");
  double unit = (c.height() - 4) / 104.0;
  double grow = 1.0;
  if (action == "appear") grow = 0.4 + 0.6 * frame / frames;
  if (action == "vanish") grow = 1.0 - 0.6 * frame / frames;
  if (action == "process") {
    pose.armFront = frame % 2 ? 1.3 : 1.7;
  }
  cairo_save(c.cr());
  if (action == "appear" || action == "vanish") {
    cairo_push_group(c.cr());
  }
  figure(c, d, look, pose, c.width() / 2.0, c.height() - 3, unit * grow, false, true);
  if (action == "appear" || action == "vanish") {
    cairo_pop_group_to_source(c.cr());
    cairo_paint_with_alpha(c.cr(), action == "appear" ? 0.5 + 0.5 * frame / frames
                                                      : 1.0 - 0.7 * frame / frames);
    // A ring of sparkles marks the staff member's arrival and departure.
    for (int i = 0; i < 6; ++i) {
      double a = i * M_PI / 3 + frame * 0.4, r = c.width() * 0.38;
      c.disc(c.width() / 2.0 + r * std::cos(a), c.height() * 0.55 + r * 0.8 * std::sin(a),
             c.width() * 0.03, d.palette["amber"], d.palette["ink"], 1);
    }
  }
  cairo_restore(c.cr());
}

// Collection pictures: the colour figure, its shadow and black forms, and a head portrait.
void drawPortrait(Canvas& c, const DrawContext& d) {
  std::string variant = d.p.value("variant", "colour");
  Look look = lookFor(d, d.rec("shortName"));
  Pose pose;
  pose.armFront = 0.3;
  if (variant == "head") {
    c.disc(c.width() / 2.0, c.height() / 2.0, c.width() * 0.46, d.palette["backdrop"],
           d.palette["ink"], 3);
    cairo_save(c.cr());
    c.ellipse(c.width() / 2.0, c.height() / 2.0, c.width() * 0.44, c.height() * 0.44);
    cairo_clip(c.cr());
    figure(c, d, look, pose, c.width() * 0.52, c.height() * 2.3, c.height() / 34.0, false, false);
    cairo_restore(c.cr());
    return;
  }
  double unit = (c.height() - 6) / 104.0 / std::max(0.6, look.height);
  if (variant == "shadow") {
    cairo_push_group(c.cr());
    figure(c, d, look, pose, c.width() / 2.0, c.height() - 4, unit, false, false);
    cairo_pop_group_to_source(c.cr());
    cairo_paint_with_alpha(c.cr(), 0.55);
    return;
  }
  figure(c, d, look, pose, c.width() / 2.0, c.height() - 4, unit, variant == "black", false);
}

// The station staff member of the menus, in a mood: smile, tired, fail, rest, happy, sad, camera.
void drawStaffFigure(Canvas& c, const DrawContext& d) {
  std::string mood = d.p.value("mood", "smile");
  Look look;
  look.skin = d.palette["skin1"];
  look.hair = d.palette["hairDark"];
  look.top = d.palette[d.p.value("uniform", "blueDark")];
  look.bottom = d.palette["ink"];
  look.accent = d.palette[d.p.value("accent", "blue")];
  Pose pose;
  if (mood == "happy" || mood == "smile") {
    pose.armFront = 2.6;
  } else if (mood == "tired" || mood == "rest") {
    pose.lean = -0.1;
    pose.armFront = 0.05;
    pose.armBack = -0.05;
  } else if (mood == "fail" || mood == "sad") {
    pose.lean = 0.2;
    pose.dizzy = mood == "fail";
  } else if (mood == "camera") {
    pose.holding = "phone";
    pose.armFront = 1.7;
  }
  bool dim = d.p.value("dim", false);
  cairo_push_group(c.cr());
  double unit = (c.height() - 6) / 106.0;
  figure(c, d, look, pose, c.width() / 2.0, c.height() - 4, unit, false, true);
  cairo_pop_group_to_source(c.cr());
  cairo_paint_with_alpha(c.cr(), dim ? 0.4 : 1.0);
  if (mood == "rest" || mood == "tired") {
    TextStyle z(c.height() * 0.14, d.palette["blue"]);
    c.text("z z", c.width() * 0.55, 0, c.width() * 0.45, c.height() * 0.2, z);
  }
}

// A bylaw picture: the passenger type caught in its misbehaving pose, with a caption.
void drawBehaviour(Canvas& c, const DrawContext& d) {
  double w = c.width(), h = c.height();
  c.box(2, 2, w - 4, h - 4, h * 0.12, d.palette["paper"], d.palette["ink"], 3);
  Look look = lookFor(d, d.rec("shortName"));
  Pose pose = poseFor("staybad", 1, 2, d.rec("behavior"));
  double captionH = h * 0.22;
  figure(c, d, look, pose, w / 2, h - captionH - 4, (h - captionH - 10) / 106.0, false, false);
  const Json& captions = d.p.value("captions", Json::object());
  Json caption = captions.value(d.rec("behavior"), Json(d.rec("behavior")));
  TextStyle style(captionH * 0.7, d.palette["ink"]);
  c.text(textFor(caption, d.lang.empty() ? "zh" : d.lang), 6, h - captionH - 4, w - 12, captionH,
         style);
}

// The level meter of a staff slot: frame, track, label, and fills for levels 1 to 4.
void drawMeter(Canvas& c, const DrawContext& d) {
  double w = c.width(), h = c.height();
  int part = d.p.value("part", 1);
  Rgba ink = d.palette["ink"];
  double left = w * 0.3, cell = (w - left - 4) / 4;
  if (part == 1) c.box(1, 1, w - 2, h - 2, h * 0.4, d.palette["white"], ink, 2);
  if (part == 2) {
    for (int i = 0; i < 4; ++i) c.box(left + i * cell + 1, h * 0.25, cell - 2, h * 0.5, 2, d.palette["steel"], ink, 1);
  }
  if (part == 3) {
    TextStyle lv(h * 0.6, ink);
    c.text("Lv", 2, 0, left - 2, h, lv);
  }
  if (part >= 4) {
    for (int i = 0; i < part - 3; ++i) c.box(left + i * cell + 1, h * 0.25, cell - 2, h * 0.5, 2, d.palette["green"], ink, 1);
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
