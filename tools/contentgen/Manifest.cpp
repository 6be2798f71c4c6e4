/*
 * Expands the manifest into the list of pictures to draw, each with its size, parameters and hash.
 * The load reads the shared tables first, then hands each frame or picture entry to expand, which
 * multiplies it by its records, action frames, mirroring and languages. Placeholders are filled
 * and words resolved before the parameters are hashed. The tables and the salt are read from the
 * object during expansion, so they must be set before the first entry.
 */
#include "Manifest.h"

#include "Palette.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <vector>

namespace contentgen {
namespace {

// Takes the running hash and returns the next one, so data read in pieces gives the same result as
// in one go.
unsigned long long fnv1a(unsigned long long h, const char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        // Where char is signed, a byte above 127 would be negative without the cast and would also
        // flip the upper bits of h.
        h ^= static_cast<unsigned char>(data[i]);
        h *= 1099511628211ull;
    }
    return h;
}

constexpr unsigned long long kFnvBasis = 1469598103934665603ull;

// The drawing code is part of every picture's recipe: the program that draws is read once and its
// digest goes into every hash, so that a change to how anything is drawn draws it again (and
// misses the picture cache) in a tree built before it.
const std::string& generatorDigest()
{
    static const std::string digest = [] {
        // The Linux path to the running program. If it cannot be opened, the digest is empty and
        // hashes depend on the recipe alone.
        std::ifstream in("/proc/self/exe", std::ios::binary);
        if (!in) return std::string();
        unsigned long long h = kFnvBasis;
        std::vector<char> chunk(1 << 16);
        // A short last read puts the stream in a failed state, so gcount is tested too, or the
        // tail would be lost. 100000 bytes come as 65536, then 34464, then 0, which ends the loop.
        while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
            h = fnv1a(h, chunk.data(), static_cast<std::size_t>(in.gcount()));
        }
        return std::to_string(h);
    }();
    return digest;
}

// Fields that steer the expansion. All others are copied into the parameters, and so into the
// hash.
const std::set<std::string> kControlKeys = {"name", "file",    "kind", "size", "each",    "where",
                                            "part", "actions", "flip", "with", "sizeFor", "englishTwin"};

// Fractions, booleans, lists and null give an empty text, just like a missing field, so callers
// cannot tell them apart.
std::string recordText(const Json& record, const std::string& key)
{
    auto it = record.find(key);
    if (it == record.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return "";
}

// Fills strings at any depth but leaves object keys alone. The result of a string stays a string:
// "{n}" with n = 3 becomes "3".
Json fillAll(const Json& value, const Json& record)
{
    if (value.is_string()) return fillPlaceholders(value.get<std::string>(), record);
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& v : value) out.push_back(fillAll(v, record));
        return out;
    }
    if (value.is_object()) {
        Json out = Json::object();
        for (const auto& [k, v] : value.items()) out[k] = fillAll(v, record);
        return out;
    }
    return value;
}

// "@word" values name an entry of the manifest's word table ({"zh", "en"}); unknown words stay
// as the plain word, so data the table does not know yet still draws readably.
void resolveWords(Json& value, const Json& words)
{
    if (value.is_string()) {
        std::string s = value.get<std::string>();
        if (s.size() > 1 && s[0] == '@')
            value = words.contains(s.substr(1)) ? words[s.substr(1)] : Json(s.substr(1));
    } else if (value.is_structured()) {
        for (auto& child : value) resolveWords(child, words);
    }
}

// All fields must match, compared as text, so a wanted 3 fits both 3 and "3". A wanted empty text
// also fits a record that lacks the field.
bool matches(const Json& where, const Json& record)
{
    if (!where.is_object()) return true;
    for (const auto& [key, wanted] : where.items()) {
        std::string want = wanted.is_string() ? wanted.get<std::string>() : wanted.dump();
        if (recordText(record, key) != want) return false;
    }
    return true;
}

// The search goes on behind the inserted text, so that text is not replaced again. from must not
// be empty, or the loop would not end.
void replaceAll(std::string& s, const std::string& from, const std::string& to)
{
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
    }
}

}  // namespace

// Each placeholder takes its first choice that is not empty. With {"type": "bus"},
// "a_{kind|type|'x'}" finds no kind, takes type and gives "a_bus"; without either field it gives
// "a_x". A brace that is never closed is copied as it is.
std::string fillPlaceholders(const std::string& pattern, const Json& record)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        std::size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string::npos;
        if (close == std::string::npos) {
            out += pattern[i];
            continue;
        }
        // The added bar ends the last choice like the others, so the loop needs no extra case for
        // it.
        std::string choices = pattern.substr(i + 1, close - i - 1) + "|";
        std::string value;
        for (std::size_t start = 0, bar; (bar = choices.find('|', start)) != std::string::npos;
             start = bar + 1) {
            std::string choice = choices.substr(start, bar - start);
            value = choice.size() >= 2 && choice.front() == '\'' ? choice.substr(1, choice.size() - 2)
                                                                 : recordText(record, choice);
            if (!value.empty()) break;
        }
        out += value;
        i = close;
    }
    return out;
}

// For {"zh": "Z", "en": "E", "joined": " / "} an empty language gives "Z / E", "en-first" gives "E
// / Z" and "en" gives "E". A plain string serves every language; a missing one gives an empty
// text.
std::string textFor(const Json& text, const std::string& lang)
{
    if (text.is_string()) return text.get<std::string>();
    if (!text.is_object()) return "";
    // "joined": both languages on one line with that between them, the reading language first,
    // where a picture serves both; a picture for one language has its own text alone.
    if ((lang.empty() || lang == "en-first") && text.contains("joined") && text.contains("zh") &&
        text.contains("en")) {
        const bool isEnglishFirst = lang == "en-first";
        return text[isEnglishFirst ? "en" : "zh"].get<std::string>() + text["joined"].get<std::string>() +
               text[isEnglishFirst ? "zh" : "en"].get<std::string>();
    }
    // "en-first": both languages, English first; a single text is the English one.
    std::string key = lang.empty() ? "zh" : lang == "en-first" ? "en" : lang;
    return text.contains(key) ? text[key].get<std::string>() : "";
}

std::string recipeHash(const std::string& data)
{
    const std::string recipe = generatorDigest() + data;
    const unsigned long long h = fnv1a(kFnvBasis, recipe.data(), recipe.size());
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", h);
    return hex;
}

bool Manifest::load(const std::string& path, const Bundle& bundle)
{
    // Only the address is kept, so the bundle must outlive this object.
    bundle_ = &bundle;
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "contentgen: cannot open the manifest %s\n", path.c_str());
        return false;
    }
    // The arguments turn exceptions off and allow comments, so broken JSON comes back as a
    // discarded value for the next test to catch.
    Json root = Json::parse(in, nullptr, false, true);
    if (root.is_discarded() || !root.is_object()) {
        std::fprintf(stderr, "contentgen: the manifest %s is not valid JSON\n", path.c_str());
        return false;
    }
    sets_ = root.value("sets", Json::object());
    palette_ = root.value("palette", Json::object());
    const Json looks = root.value("looks", Json::object());
    words_ = root.value("words", Json::object());
    previews_ = root.value("previews", Json::object());
    // Goes into every hash. Sets and words stay out of it: their content reaches the parameters of
    // the pictures that use them, so an edit there changes only those hashes.
    salt_ = palette_.dump() + looks.dump();
    bool ok = looks_.load(looks, Palette(palette_));
    for (const Json& atlas : root.value("atlases", Json::array())) {
        for (const Json& record : recordsOf(atlas.value("each", Json()))) {
            AtlasRecipe expanded;
            expanded.name = fillPlaceholders(atlas.value("atlas", ""), record);
            for (const Json& entry : atlas.value("frames", Json::array())) {
                // expand stands on the left so that it runs even after a failure and later
                // problems are logged too.
                ok = expand(entry, record, expanded.name, expanded.frames) && ok;
            }
            atlases_.push_back(std::move(expanded));
        }
    }
    for (const Json& entry : root.value("pictures", Json::array())) {
        ok = expand(entry, Json::object(), "", pictures_) && ok;
    }
    return ok;
}

// Combines every member of one source with every member of the next: two and then three give six
// records, and on a shared field the later source wins. No source at all gives one empty record,
// so the entry is drawn once; a source without members gives none.
std::vector<Json> Manifest::recordsOf(const Json& each) const
{
    std::vector<Json> result = {Json::object()};
    if (each.is_null()) return result;
    Json names = each.is_array() ? each : Json::array({each});
    for (const Json& name : names) {
        std::vector<Json> members;
        if (name.is_object() && name.contains("range")) {
            std::string field = name["range"].get<std::string>();
            int pad = name.value("pad", 0);
            // Both ends count: 8 to 10 with a pad of 2 gives "08", "09" and "10", kept as text to
            // preserve the zeros.
            for (int n = name.value("from", 1); n <= name.value("to", 1); ++n) {
                std::string digits = std::to_string(n);
                if (static_cast<int>(digits.size()) < pad) digits.insert(0, pad - digits.size(), '0');
                members.push_back({{field, digits}});
            }
        } else if (name.is_string() && sets_.contains(name.get<std::string>())) {
            // Tried before the bundle, so a manifest set hides bundle records of the same name.
            for (const Json& m : sets_[name.get<std::string>()]) members.push_back(m);
        } else if (name.is_string()) {
            members = bundle_->records(name.get<std::string>());
        }
        std::vector<Json> product;
        for (const Json& left : result) {
            for (const Json& right : members) {
                Json merged = left;
                for (const auto& [k, v] : right.items()) merged[k] = v;
                product.push_back(merged);
            }
        }
        result = std::move(product);
    }
    return result;
}

bool Manifest::expand(const Json& entry, const Json& outer, const std::string& atlas, std::vector<Item>& out)
{
    std::string pattern = entry.value(atlas.empty() ? "file" : "name", "");
    if (pattern.empty() || !entry.contains("kind") || !entry.contains("size")) {
        std::fprintf(stderr, "contentgen: manifest entry without name, kind or size: %s\n",
                     entry.dump().c_str());
        return false;
    }
    std::vector<Json> records = recordsOf(entry.value("each", Json()));
    int index = 0;
    Json part = entry.value("part", Json());
    for (Json record : records) {
        // The atlas's fields only fill gaps in the record, and do so before matches, so "where"
        // can test them too.
        for (const auto& [k, v] : outer.items()) {
            if (!record.contains(k)) record[k] = v;
        }
        if (!matches(entry.value("where", Json()), record)) continue;
        int position = index++;
        // Positions count only records that passed "where", before frames are multiplied, so a
        // record's frames stay together. [1, 3] keeps positions 1, 4, 7 and so on. The second
        // number must not be 0.
        if (part.is_array() && part.size() == 2 && position % part[1].get<int>() != part[0].get<int>()) {
            continue;
        }
        // Frame sequences: one picture per action and frame number, and a mirrored twin on request.
        std::vector<Json> variants;
        if (entry.contains("actions")) {
            for (const auto& [action, count] : entry["actions"].items()) {
                for (int frame = 1; frame <= count.get<int>(); ++frame) {
                    Json v = record;
                    v["action"] = action;
                    v["frame"] = std::to_string(frame);
                    v["frames"] = std::to_string(count.get<int>());
                    variants.push_back(v);
                }
            }
        } else {
            variants.push_back(record);
        }
        if (entry.value("flip", false)) {
            // Taken before the loop, which grows the list; otherwise the mirrored copies would be
            // mirrored again without end.
            std::size_t n = variants.size();
            for (std::size_t i = 0; i < n; ++i) {
                variants[i]["flip"] = "";
                Json mirrored = variants[i];
                mirrored["flip"] = "-flip";
                variants.push_back(mirrored);
            }
        }
        for (const Json& v : variants) {
            Item item;
            item.name = fillPlaceholders(pattern, v);
            item.atlas = atlas;
            item.kind = entry["kind"].get<std::string>();
            item.width = entry["size"][0].get<int>();
            item.height = entry["size"][1].get<int>();
            // "sizeFor": {"field": {"value": [w, h]}} gives records with wide props a wider picture.
            const Json sizeFor = entry.value("sizeFor", Json::object());
            for (const auto& [field, sizes] : sizeFor.items()) {
                auto wide = sizes.find(recordText(v, field));
                if (wide != sizes.end() && wide->is_array() && wide->size() == 2) {
                    item.width = (*wide)[0].get<int>();
                    item.height = (*wide)[1].get<int>();
                }
            }
            Json params = Json::object();
            // Filling comes before resolveWords, so "@{field}" can choose a word by the record.
            for (const auto& [k, value] : entry.items()) {
                if (!kControlKeys.count(k)) params[k] = fillAll(value, v);
            }
            resolveWords(params, words_);
            params["rec"] = v;
            // A picture drawn from a whole record set (the route map from every route).
            if (entry.contains("with")) {
                params["records"] = Json::array();
                for (const Json& r : recordsOf(entry["with"])) params["records"].push_back(r);
            }
            bool twin = item.name.find("_zh.png") != std::string::npos;
            params["lang"] = twin ? "zh" : entry.value("lang", "");
            item.params = params;
            // The parameters must be complete here. The name is not hashed, so equal recipes share
            // a hash, while "rec" brings in every field of the record.
            item.hash = recipeHash(salt_ + item.kind + std::to_string(item.width) + "x" +
                                   std::to_string(item.height) + params.dump());
            out.push_back(item);
            // A picture for both languages that carries words in both gets an
            // English-first twin "..._en.png" (its Chinese a small second line).
            const std::string recipe = params.dump();
            // "englishTwin": words that come from the records rather than the recipe.
            const bool hasBothTexts = (recipe.find("\"zh\":") != std::string::npos &&
                                       recipe.find("\"en\":") != std::string::npos) ||
                                      entry.value("englishTwin", false);
            // The length test keeps size() - 4 from wrapping around. The search runs over the
            // dumped parameters, so texts from the word table or the record count too.
            const bool isBilingual = !twin && params["lang"] == "" && item.name.size() > 4 &&
                                     item.name.compare(item.name.size() - 4, 4, ".png") == 0 && hasBothTexts;
            if (twin || isBilingual) {
                // "a_zh.png" is joined by "a_en.png" in English alone, "a.png" by "a_en.png" with
                // English first.
                Item en = item;
                if (twin)
                    replaceAll(en.name, "_zh.png", "_en.png");
                else
                    en.name.replace(en.name.size() - 4, 4, "_en.png");
                en.params["lang"] = twin ? "en" : "en-first";
                // Hashed again because the language changed; the copied hash would be that of the
                // first picture.
                en.hash = recipeHash(salt_ + en.kind + std::to_string(en.width) + "x" +
                                     std::to_string(en.height) + en.params.dump());
                out.push_back(en);
            }
        }
    }
    return true;
}

}  // namespace contentgen
