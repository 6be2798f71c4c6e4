// Looks: the manifest's "looks" read once, at load: who each passenger type and staff kind is and
// how each action and behaviour poses the body, with every name turned into the figure's enums and
// every colour into its value. An unknown name or field fails the load with a line naming the
// manifest entry, so a typo stops the build instead of drawing a default.
#pragma once

#include "Bundle.h"
#include "Figure.h"
#include "Palette.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace contentgen {

// The named arm and leg poses a recipe can ask for (DrawPeople knows how each one stands).
enum class ArmPose {
    swing,
    hang,
    pump,
    lookdown,
    eat,
    strum,
    airplane,
    reach,
    smoke,
    doze,
    shove,
    game,
    map,
    sneak,
    akimbo,
    paint,
    wave,
    greet,
    block,
    hurt,
    work,
    ramp,
    point
};
enum class LegPose { walk, stand, wide, run, sprint, stagger, ride, crouch };

// One entry of the action or behaviour table: what it changes in a pose, the rest stays.
struct PoseRecipe {
    std::optional<LegPose> legs;
    std::optional<LegPose> standLegs;  // a behaviour's stance when standing still
    std::optional<ArmPose> arms;
    bool oneHand = false;  // the arm pose uses the near hand only
    std::optional<double> lean, tilt;
    std::optional<Face> face;
    std::optional<Hold> hold;
    std::optional<Effect> effect;
    std::optional<bool> playing;
    std::vector<Prop> props;  // brought along by a behaviour (the easel, the second suitcase)
};

// One passenger type's look: what it sets over the look derived from its name.
struct TypeLook {
    std::optional<Rgba> skin, hair, top, bottom, accent, shoes, legs;
    std::optional<HairStyle> hairStyle;
    std::optional<Hat> hat;
    std::optional<Outfit> outfit;
    std::vector<Prop> props;
    std::optional<double> height, girth, stoop, shift, span;
    std::string bad;  // the behaviour it shows when it misbehaves, or empty
};

class Looks {
public:
    // False, with one log line per problem, when an entry names something the figure cannot draw.
    bool load(const Json& looks, const Palette& palette);

    // Null when the manifest has no look for the type.
    const TypeLook* type(const std::string& shortName) const;
    // The staff kind's look in the colour of `colour` (blue when it is not a staff colour).
    Look staff(const std::string& kind, const std::string& colour) const;
    // Null when the table has no such entry.
    const PoseRecipe* action(const std::string& name) const;
    const PoseRecipe* behaviour(const std::string& name) const;

private:
    std::map<std::string, TypeLook> types_;
    std::map<std::string, Look> staff_;
    Look unknownStaff_;
    std::map<std::string, Rgba> staffColours_;
    Rgba defaultStaffColour_;
    std::map<std::string, PoseRecipe> actions_;
    std::map<std::string, PoseRecipe> behaviours_;
};

}  // namespace contentgen
