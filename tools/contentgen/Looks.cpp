/*
 * Turns the manifest's looks tables into values ready for use, in four sections: types, actions,
 * behaviours and staff. Each entry goes through an EntryReader, which checks its fields against
 * the name tables and the palette, remembers which keys were asked for and clears one success flag
 * shared by the whole load. Reading goes on after a problem, so one run logs many of them. The
 * lookups at the end only search the maps that load fills, so load has to run first.
 */
#include "Looks.h"

#include <cstdio>
#include <set>
#include <utility>

namespace contentgen {
namespace {

// One table per enum pairs the manifest's spelling with the enumerator. Lookup is a linear search
// by text, so the order of the pairs is free, and an enumerator without a pair cannot be named in
// the manifest.
template <class E>
using Names = std::initializer_list<std::pair<const char*, E>>;

const Names<HairStyle> hairStyleNames = {{"short", HairStyle::shortHair}, {"long", HairStyle::longHair},
                                         {"bun", HairStyle::bun},         {"ponytail", HairStyle::ponytail},
                                         {"curly", HairStyle::curly},     {"bald", HairStyle::bald}};
const Names<Hat> hatNames = {{"cap", Hat::cap},       {"helmet", Hat::helmet},     {"beret", Hat::beret},
                             {"chef", Hat::chef},     {"nurse", Hat::nurse},       {"sunhat", Hat::sunhat},
                             {"beanie", Hat::beanie}, {"headband", Hat::headband}, {"staff", Hat::staff}};
const Names<Outfit> outfitNames = {
    {"tee", Outfit::tee},       {"suit", Outfit::suit},   {"coat", Outfit::coat},
    {"hoodie", Outfit::hoodie}, {"dress", Outfit::dress}, {"uniform", Outfit::uniform},
    {"jersey", Outfit::jersey}, {"smock", Outfit::smock}, {"chef", Outfit::chef},
    {"vest", Outfit::vest},     {"staff", Outfit::staff}};
const Names<Prop> propNames = {{"briefcase", Prop::briefcase},
                               {"backpack", Prop::backpack},
                               {"bigbackpack", Prop::bigbackpack},
                               {"schoolbag", Prop::schoolbag},
                               {"suitcase", Prop::suitcase},
                               {"suitcase2", Prop::suitcase2},
                               {"guitar", Prop::guitar},
                               {"canvas", Prop::canvas},
                               {"easel", Prop::easel},
                               {"stroller", Prop::stroller},
                               {"dog", Prop::dog},
                               {"bicycle", Prop::bicycle},
                               {"wheelchair", Prop::wheelchair},
                               {"cane", Prop::cane},
                               {"whitecane", Prop::whitecane},
                               {"camera", Prop::camera},
                               {"glasses", Prop::glasses},
                               {"headphones", Prop::headphones},
                               {"scarf", Prop::scarf},
                               {"shades", Prop::shades},
                               {"snackbag", Prop::snackbag},
                               {"tote", Prop::tote},
                               {"phone", Prop::phone},
                               {"console", Prop::console},
                               {"coffee", Prop::coffee}};
const Names<Face> faceNames = {
    {"smile", Face::smile}, {"neutral", Face::neutral}, {"open", Face::open},
    {"frown", Face::frown}, {"sleep", Face::sleep},     {"dizzy", Face::dizzy},
    {"down", Face::down},   {"chew", Face::chew},       {"worried", Face::worried}};
// "phone", "console", "briefcase" and "coffee" are also props. The field being read picks the
// table, so the same word can stand in both.
const Names<Hold> holdNames = {{"phone", Hold::phone},         {"console", Hold::console},
                               {"snack", Hold::snack},         {"map", Hold::map},
                               {"cigarette", Hold::cigarette}, {"brush", Hold::brush},
                               {"briefcase", Hold::briefcase}, {"coffee", Hold::coffee},
                               {"whistle", Hold::whistle}};
const Names<Effect> effectNames = {
    {"zzz", Effect::zzz},       {"notes", Effect::notes}, {"sound", Effect::sound}, {"smoke", Effect::smoke},
    {"crumbs", Effect::crumbs}, {"shout", Effect::shout}, {"sweat", Effect::sweat}, {"dash", Effect::dash},
    {"stars", Effect::stars},   {"glow", Effect::glow},   {"wave", Effect::wave}};
const Names<ArmPose> armPoseNames = {
    {"swing", ArmPose::swing},       {"hang", ArmPose::hang},   {"pump", ArmPose::pump},
    {"lookdown", ArmPose::lookdown}, {"eat", ArmPose::eat},     {"strum", ArmPose::strum},
    {"airplane", ArmPose::airplane}, {"reach", ArmPose::reach}, {"smoke", ArmPose::smoke},
    {"doze", ArmPose::doze},         {"shove", ArmPose::shove}, {"game", ArmPose::game},
    {"map", ArmPose::map},           {"sneak", ArmPose::sneak}, {"akimbo", ArmPose::akimbo},
    {"paint", ArmPose::paint},       {"wave", ArmPose::wave},   {"block", ArmPose::block},
    {"hurt", ArmPose::hurt},         {"work", ArmPose::work},   {"ramp", ArmPose::ramp},
    {"point", ArmPose::point},       {"greet", ArmPose::greet}};
const Names<LegPose> legPoseNames = {{"walk", LegPose::walk},     {"stand", LegPose::stand},
                                     {"wide", LegPose::wide},     {"run", LegPose::run},
                                     {"sprint", LegPose::sprint}, {"stagger", LegPose::stagger},
                                     {"ride", LegPose::ride},     {"crouch", LegPose::crouch}};

// Reads the fields of one manifest entry; every problem is logged with the entry's place.
class EntryReader {
public:
    // Keeps references to the entry, the palette and the caller's flag, so a reader must not
    // outlive them. The flag is only ever cleared, never set to true, so a good entry cannot hide
    // an earlier bad one.
    EntryReader(const Json& entry, std::string place, const Palette& palette, bool& ok)
        : entry_(entry), place_(std::move(place)), palette_(palette), ok_(ok)
    {
        // Reported once, here: find and finish then treat such an entry as having no fields, which
        // keeps further lines out of the log.
        if (!entry_.is_object()) fail("is not an object");
    }

    // Fails on fields the entry has but nobody read: a misspelt field would be ignored otherwise.
    void finish(const std::set<std::string>& alsoKnown = {})
    {
        if (!entry_.is_object()) return;
        for (const auto& [key, value] : entry_.items()) {
            // Only keys that went through find count as read, so finish has to come after the last
            // field is asked for, or it would report good fields.
            if (!read_.count(key) && !alsoKnown.count(key)) fail("has an unknown field \"" + key + "\"");
        }
    }

    // An absent field and an unknown value both leave out as it was, but only the unknown value is
    // reported.
    template <class E>
    void name(const char* key, const char* what, const Names<E>& names, std::optional<E>& out)
    {
        const Json* value = find(key);
        if (!value) return;
        E parsed;
        if (parse(*value, what, names, parsed)) out = parsed;
    }

    // Adds to the list. An unknown item is reported and left out while the others stay in order:
    // ["dog", "dgo", "cane"] logs one line and adds dog and cane.
    void props(const char* key, std::vector<Prop>& out)
    {
        const Json* value = find(key);
        if (!value) return;
        if (!value->is_array()) return fail(std::string("field \"") + key + "\" is not a list");
        for (const Json& item : *value) {
            Prop prop;
            if (parse(item, "prop", propNames, prop)) out.push_back(prop);
        }
    }

    void colour(const char* key, std::optional<Rgba>& out)
    {
        const Json* value = find(key);
        if (!value) return;
        // The type test comes first because get<std::string> throws on a value that is not a
        // string.
        if (!value->is_string() || !palette_.has(value->get<std::string>())) {
            return fail("names an unknown colour " + value->dump() + " in \"" + key + "\"");
        }
        out = palette_[value->get<std::string>()];
    }

    void number(const char* key, std::optional<double>& out)
    {
        const Json* value = find(key);
        if (!value) return;
        if (!value->is_number()) return fail(std::string("field \"") + key + "\" is not a number");
        out = value->get<double>();
    }

    void flag(const char* key, std::optional<bool>& out)
    {
        const Json* value = find(key);
        if (!value) return;
        if (!value->is_boolean()) return fail(std::string("field \"") + key + "\" is not true or false");
        out = value->get<bool>();
    }

    void text(const char* key, std::string& out)
    {
        const Json* value = find(key);
        if (!value) return;
        if (!value->is_string()) return fail(std::string("field \"") + key + "\" is not a text");
        out = value->get<std::string>();
    }

    void fail(const std::string& problem)
    {
        std::fprintf(stderr, "contentgen: manifest looks.%s %s\n", place_.c_str(), problem.c_str());
        ok_ = false;
    }

private:
    // Every field method gets its value here. Null means that the field is absent; a field written
    // as JSON null is present, so it comes back as a value and fails the caller's type test. The
    // pointer leads into entry_.
    const Json* find(const char* key)
    {
        // Noted even when the entry lacks the key, since read_ holds the fields the code knows,
        // not those it found.
        read_.insert(key);
        if (!entry_.is_object()) return nullptr;
        auto it = entry_.find(key);
        return it == entry_.end() ? nullptr : &*it;
    }

    // The text must match exactly, case included. A value that is not a string skips the search
    // and gets the same message, so "hat": 3 is logged as an unknown hat 3. out is written only
    // when the result is true.
    template <class E>
    bool parse(const Json& value, const char* what, const Names<E>& names, E& out)
    {
        if (value.is_string()) {
            for (const auto& [text, e] : names) {
                if (value.get<std::string>() == text) {
                    out = e;
                    return true;
                }
            }
        }
        fail(std::string("names an unknown ") + what + " " + value.dump());
        return false;
    }

    const Json& entry_;
    std::string place_;
    const Palette& palette_;
    bool& ok_;
    std::set<std::string> read_;
};

// Actions and behaviours share this format. Optionals stay empty for fields the entry lacks, which
// is how a recipe leaves that part of the pose alone. The caller must call finish afterwards, or
// misspelt fields go unnoticed.
PoseRecipe readRecipe(EntryReader& reader)
{
    PoseRecipe recipe;
    reader.name("legs", "leg pose", legPoseNames, recipe.legs);
    reader.name("standLegs", "leg pose", legPoseNames, recipe.standLegs);
    reader.name("arms", "arm pose", armPoseNames, recipe.arms);
    // flag writes to an optional but the recipe holds a plain bool, so absent becomes false. For
    // playing, absent and false stay different.
    std::optional<bool> oneHand;
    reader.flag("oneHand", oneHand);
    recipe.oneHand = oneHand.value_or(false);
    reader.number("lean", recipe.lean);
    reader.number("tilt", recipe.tilt);
    reader.name("face", "face", faceNames, recipe.face);
    reader.name("hold", "hold", holdNames, recipe.hold);
    reader.name("effect", "effect", effectNames, recipe.effect);
    reader.flag("playing", recipe.playing);
    reader.props("props", recipe.props);
    return recipe;
}

const Json& section(const Json& looks, const char* name)
{
    // Static because a reference is returned: a local object would be gone before the caller's
    // loop starts. A section that is absent or not an object gives a loop with no rounds.
    static const Json empty = Json::object();
    auto it = looks.find(name);
    return it != looks.end() && it->is_object() ? *it : empty;
}

}  // namespace

// Types name behaviours, so the check of those names has to wait until the behaviours are read. An
// entry with problems is still stored, without the values that were refused, and only the return
// value shows that something was wrong.
bool Looks::load(const Json& looks, const Palette& palette)
{
    bool ok = true;
    for (const auto& [name, entry] : section(looks, "types").items()) {
        EntryReader reader(entry, "types." + name, palette, ok);
        TypeLook look;
        reader.colour("skin", look.skin);
        reader.colour("hair", look.hair);
        reader.colour("top", look.top);
        reader.colour("bottom", look.bottom);
        reader.colour("accent", look.accent);
        reader.colour("shoes", look.shoes);
        reader.colour("legs", look.legs);
        reader.name("hairStyle", "hair style", hairStyleNames, look.hairStyle);
        reader.name("hat", "hat", hatNames, look.hat);
        reader.name("outfit", "outfit", outfitNames, look.outfit);
        reader.props("props", look.props);
        reader.number("height", look.height);
        reader.number("girth", look.girth);
        reader.number("stoop", look.stoop);
        reader.number("shift", look.shift);
        reader.number("span", look.span);
        reader.text("bad", look.bad);
        reader.finish();
        types_[name] = std::move(look);
    }
    for (const auto& [name, entry] : section(looks, "actions").items()) {
        EntryReader reader(entry, "actions." + name, palette, ok);
        actions_[name] = readRecipe(reader);
        reader.finish();
    }
    for (const auto& [name, entry] : section(looks, "behaviours").items()) {
        EntryReader reader(entry, "behaviours." + name, palette, ok);
        behaviours_[name] = readRecipe(reader);
        reader.finish();
    }
    for (const auto& [name, look] : types_) {
        if (!look.bad.empty() && !behaviours_.count(look.bad)) {
            std::fprintf(stderr, "contentgen: manifest looks.types.%s names an unknown behaviour \"%s\"\n",
                         name.c_str(), look.bad.c_str());
            ok = false;
        }
    }

    // A staff kind's colours default to the first staff member's uniform.
    const Json& staff = section(looks, "staff");
    // Builds a complete Look: the entry is read into optionals first, then each empty one gets its
    // default. Shoes and legs are never asked for, so a staff entry that sets them fails with an
    // unknown field. The accent is left for Looks::staff to fill in.
    auto staffLook = [&](const Json& entry, const std::string& place) {
        EntryReader reader(entry, place, palette, ok);
        std::optional<Rgba> skin, hair, top, bottom;
        std::optional<HairStyle> hairStyle;
        std::optional<Hat> hat;
        std::optional<Outfit> outfit;
        reader.colour("skin", skin);
        reader.colour("hair", hair);
        reader.colour("top", top);
        reader.colour("bottom", bottom);
        reader.name("hairStyle", "hair style", hairStyleNames, hairStyle);
        reader.name("hat", "hat", hatNames, hat);
        reader.name("outfit", "outfit", outfitNames, outfit);
        Look look;
        reader.props("props", look.props);
        reader.finish();
        // value_or needs its default ready, so these palette colours are looked up for every
        // entry, even one that sets its own.
        look.skin = skin.value_or(palette["skin1"]);
        look.hair = hair.value_or(palette["hairDark"]);
        look.top = top.value_or(palette["blueDark"]);
        look.bottom = bottom.value_or(palette["ink"]);
        look.shoes = palette["ink"];
        // Has to follow the skin, so that the legs take the entry's own skin colour when it sets
        // one.
        look.legs = look.skin;
        look.outfit = outfit.value_or(Outfit::staff);
        look.hat = hat.value_or(Hat::staff);
        look.hairStyle = hairStyle.value_or(HairStyle::shortHair);
        return look;
    };
    // An empty entry sets nothing and has nothing unknown, so this gives the plain defaults
    // without a log line. Looks::staff uses them for kinds without an entry.
    unknownStaff_ = staffLook(Json::object(), "staff");
    defaultStaffColour_ = palette["blue"];
    for (const auto& [name, entry] : staff.items()) {
        // "colours" is the one key here that is not a staff kind: it maps colour codes to palette
        // names.
        if (name != "colours") {
            staff_[name] = staffLook(entry, "staff." + name);
            continue;
        }
        if (!entry.is_object()) {
            std::fprintf(stderr, "contentgen: manifest looks.staff.colours is not an object\n");
            ok = false;
            continue;
        }
        for (const auto& [code, colour] : entry.items()) {
            // A refused colour stays out of the map and the loop goes on, so the remaining codes
            // are checked in the same run.
            if (!colour.is_string() || !palette.has(colour.get<std::string>())) {
                std::fprintf(stderr,
                             "contentgen: manifest looks.staff.colours.%s names an unknown colour %s\n",
                             code.c_str(), colour.dump().c_str());
                ok = false;
                continue;
            }
            staffColours_[code] = palette[colour.get<std::string>()];
        }
    }
    return ok;
}

// The pointer leads into the map, whose nodes do not move, so it stays usable as long as this
// object keeps the entry.
const TypeLook* Looks::type(const std::string& shortName) const
{
    auto it = types_.find(shortName);
    return it == types_.end() ? nullptr : &it->second;
}

// Gives a look even when nothing matches. Kind and colour fall back separately, so a known kind
// with an unknown colour keeps its clothes and only its accent becomes the default.
Look Looks::staff(const std::string& kind, const std::string& colour) const
{
    auto it = staff_.find(kind);
    // A copy, because the accent differs from call to call and the stored look serves every
    // colour.
    Look look = it == staff_.end() ? unknownStaff_ : it->second;
    auto tint = staffColours_.find(colour);
    look.accent = tint == staffColours_.end() ? defaultStaffColour_ : tint->second;
    return look;
}

const PoseRecipe* Looks::action(const std::string& name) const
{
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : &it->second;
}

// After a successful load every non-empty TypeLook::bad is found here, since load checked those
// names against this table.
const PoseRecipe* Looks::behaviour(const std::string& name) const
{
    auto it = behaviours_.find(name);
    return it == behaviours_.end() ? nullptr : &it->second;
}

}  // namespace contentgen
