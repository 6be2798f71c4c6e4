/*
 * Turns a parsed property list into checked frames whose geometry has the same form whatever
 * layout the list used. read() takes the format and texture name from the metadata, then gives
 * each entry to readFrame(), which branches on the format. The string layouts go through the parse
 * functions, which rest on parseNumbers(); format 0 uses readNumber(). The first bad entry ends
 * the reading, and frames read before it stay in the vector, so a caller must look at the result
 * before using them.
 */
#include "resources/AtlasList.h"

#include <cmath>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/String.h"

namespace engine {

namespace {

// The numbers of a brace list such as "{{1,2},{3,4}}", in order.
bool parseNumbers(std::string_view text, float* out, int count)
{
    // Braces, commas and blanks are all plain separators and nesting is not checked, so
    // "{{1,2},{3,4}}" and "1 2 3 4" give the same four numbers.
    int found = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char c = *p;
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t') {
            ++p;
            continue;
        }
        // Tested before the write, so out never takes more than count values: with a count of 2,
        // "{1,2,3}" fails on reaching the 3.
        if (found == count) return false;
        float value = 0;
        const char* next = String::readFloat(p, end, value);
        if (!next || !std::isfinite(value)) return false;
        out[found++] = value;
        p = next;
    }
    // Too few numbers fail as well, with out already partly filled.
    return found == count;
}

bool isFinite(float v)
{
    return std::isfinite(v);
}

// Reads a numeric entry of a format 0 frame: the whole text must be one
// finite number ("12", " 2.5 "), never a word that reads as 0.
bool readNumber(const Dictionary* dict, const char* key, float& value)
{
    const String* text = dict->objectForKey<String>(key);
    if (!text) return false;
    std::string_view digits = text->getText();
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
    // One leading plus is dropped, so "+5" reads as 5 whatever readFloat makes of the sign.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return false;
    // The number must end where the text ends, so "12px" is refused. The value may have been
    // written even when the result is false, so callers must not use it then.
    const char* end = String::readFloat(digits.data(), digits.data() + digits.size(), value);
    return end == digits.data() + digits.size() && isFinite(value);
}

// A texture is looked up beside its list among the assets: a name that is
// absolute or climbs out with ".." could read any picture on the disk.
bool isInsideAssets(const std::string& name)
{
    if (!name.empty() && (name.front() == '/' || name.front() == '\\')) return false;
    std::size_t start = 0;
    // Each part between slashes of either kind is compared whole: "a/../b" is refused at its
    // second part, while "a..b" passes. The last part sets start to size + 1, which ends the loop;
    // an empty name has one empty part and passes.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// The parse function passed in decides T. A missing entry leaves the value untouched.
template <class T>
bool readString(const Dictionary* dict, const char* key, bool (*parse)(std::string_view, T&), T& value)
{
    const String* text = dict->objectForKey<String>(key);
    return text && parse(text->getText(), value);
}

// The trimmed image's place inside the untrimmed one, for lists that do not
// store it: centred, moved by the offset (y up) and measured from the top.
Rect colorRectFromOffset(Size frameSize, Vec2 offset, Size sourceSize)
{
    // With a 100x80 source, a 60x40 frame and the offset (5, 10), x is 20 + 5 = 25 and y is 20 -
    // 10 = 10: an offset upwards brings the image nearer the top.
    return {(sourceSize.width - frameSize.width) / 2 + offset.x,
            (sourceSize.height - frameSize.height) / 2 - offset.y, frameSize.width, frameSize.height};
}

// Fills everything but the name. On false, problem holds the reason and the frame may be half
// filled, so read() drops it.
bool readFrame(int format, const Dictionary* dict, AtlasList::Frame& frame, std::string& problem)
{
    switch (format) {
        case 0: {
            float x, y, w, h, ox = 0, oy = 0, sw, sh;
            if (!readNumber(dict, "x", x) || !readNumber(dict, "y", y) || !readNumber(dict, "width", w) ||
                !readNumber(dict, "height", h)) {
                problem = "missing or bad x, y, width or height";
                return false;
            }
            // A missing offset stays 0, but one that is present and unreadable becomes NAN, which
            // the test below turns into a refusal.
            if (dict->objectForKey("offsetX") && !readNumber(dict, "offsetX", ox)) ox = NAN;
            if (dict->objectForKey("offsetY") && !readNumber(dict, "offsetY", oy)) oy = NAN;
            // An original size that is missing or unreadable falls back to the frame's own size,
            // so the image counts as untrimmed instead of being refused.
            if (!readNumber(dict, "originalWidth", sw)) sw = w;
            if (!readNumber(dict, "originalHeight", sh)) sh = h;
            if (!isFinite(ox) || !isFinite(oy)) {
                problem = "bad offsetX or offsetY";
                return false;
            }
            // Some packers wrote the original size negated.
            frame.frame = {x, y, w, h};
            frame.offset = {ox, oy};
            // A stored width of -64 counts as 64, so the check for negative sizes in read() cannot
            // fail on a format 0 source size.
            frame.sourceSize = {std::fabs(sw), std::fabs(sh)};
            frame.sourceColorRect = colorRectFromOffset(frame.frame.size, frame.offset, frame.sourceSize);
            return true;
        }
        case 1:
        case 2: {
            if (!readString(dict, "frame", AtlasList::parseRect, frame.frame)) {
                problem = "missing or bad \"frame\"";
                return false;
            }
            if (!readString(dict, "offset", AtlasList::parsePoint, frame.offset)) {
                problem = "missing or bad \"offset\"";
                return false;
            }
            if (!readString(dict, "sourceSize", AtlasList::parseSize, frame.sourceSize)) {
                problem = "missing or bad \"sourceSize\"";
                return false;
            }
            // Only format 2 looks at the rotation and the stored colour rectangle; format 1
            // ignores both keys if they are there.
            frame.isRotated = format == 2 && dict->valueForKey("rotated")->boolValue();
            // A stored rectangle wins over the computed one, and a malformed one refuses the frame
            // rather than falling back to it.
            if (format == 2 && dict->objectForKey("sourceColorRect")) {
                if (!readString(dict, "sourceColorRect", AtlasList::parseRect, frame.sourceColorRect)) {
                    problem = "bad \"sourceColorRect\"";
                    return false;
                }
            } else {
                frame.sourceColorRect = colorRectFromOffset(frame.frame.size, frame.offset, frame.sourceSize);
            }
            return true;
        }
        case 3: {
            Size spriteSize;
            Rect textureRect;
            if (!readString(dict, "spriteSize", AtlasList::parseSize, spriteSize) ||
                !readString(dict, "textureRect", AtlasList::parseRect, textureRect)) {
                problem = "missing or bad \"spriteSize\" or \"textureRect\"";
                return false;
            }
            if (!readString(dict, "spriteOffset", AtlasList::parsePoint, frame.offset) ||
                !readString(dict, "spriteSourceSize", AtlasList::parseSize, frame.sourceSize)) {
                problem = "missing or bad \"spriteOffset\" or \"spriteSourceSize\"";
                return false;
            }
            // Only the origin of textureRect is used; the size comes from spriteSize.
            frame.frame = {textureRect.origin, spriteSize};
            frame.isRotated = dict->valueForKey("textureRotated")->boolValue();
            if (dict->objectForKey("spriteColorRect")) {
                if (!readString(dict, "spriteColorRect", AtlasList::parseRect, frame.sourceColorRect)) {
                    problem = "bad \"spriteColorRect\"";
                    return false;
                }
            } else {
                frame.sourceColorRect = colorRectFromOffset(spriteSize, frame.offset, frame.sourceSize);
            }
            // Aliases are optional, and entries that are not strings are skipped without failing
            // the frame.
            if (const Array* aliases = dict->objectForKey<Array>("aliases")) {
                for (Ref* alias : *aliases)
                    if (const auto* name = dynamic_cast<const String*>(alias))
                        frame.aliases.push_back(name->getText());
            }
            return true;
        }
        default:
            problem = "unsupported format";
            return false;
    }
}

}  // namespace

// The numbers go into a local array first, here and in the two functions below, so the caller's
// value changes only when the whole text was good.
bool AtlasList::parsePoint(std::string_view text, Vec2& point)
{
    float v[2];
    if (!parseNumbers(text, v, 2)) return false;
    point = {v[0], v[1]};
    return true;
}

bool AtlasList::parseSize(std::string_view text, Size& size)
{
    float v[2];
    if (!parseNumbers(text, v, 2)) return false;
    size = {v[0], v[1]};
    return true;
}

// "{{10,20},{30,40}}" gives the origin (10, 20) and the size 30x40.
bool AtlasList::parseRect(std::string_view text, Rect& rect)
{
    float v[4];
    if (!parseNumbers(text, v, 4)) return false;
    rect = {v[0], v[1], v[2], v[3]};
    return true;
}

bool AtlasList::read(const Dictionary* root, std::string& error)
{
    // Cleared first, so an object used again keeps nothing of an earlier list, even when this one
    // fails.
    frames.clear();
    textureFileName.clear();
    format = 0;
    if (!root) {
        error = "not a property list dictionary";
        return false;
    }
    const Dictionary* frameDicts = root->objectForKey<Dictionary>("frames");
    if (!frameDicts) {
        error = "no \"frames\" dictionary";
        return false;
    }
    // The metadata may be missing: the list is then read as format 0 and names no texture.
    if (const Dictionary* metadata = root->objectForKey<Dictionary>("metadata")) {
        format = metadata->valueForKey("format")->intValue();
        textureFileName = metadata->valueForKey("realTextureFileName")->getText();
        if (textureFileName.empty()) textureFileName = metadata->valueForKey("textureFileName")->getText();
    }
    // An empty name passes here, as a list need not name its texture.
    if (!isInsideAssets(textureFileName)) {
        error = "texture name \"" + textureFileName + "\" is absolute or climbs out of the asset folder";
        return false;
    }
    if (format < 0 || format > 3) {
        error = "unsupported format " + std::to_string(format);
        return false;
    }
    frames.reserve(frameDicts->count());
    for (const auto& [name, object] : *frameDicts) {
        const auto* dict = dynamic_cast<const Dictionary*>(object);
        Frame frame;
        frame.name = name;
        std::string problem = "not a dictionary";
        // The preset problem text stands when the entry is no dictionary; otherwise readFrame()
        // replaces it with its own.
        if (!dict || !readFrame(format, dict, frame, problem)) {
            error = "frame \"" + name + "\": " + problem;
            return false;
        }
        // Offsets and colour rectangles are left out of this check: an offset is negative whenever
        // the trimmed image lies left of or below the centre.
        if (frame.frame.origin.x < 0 || frame.frame.origin.y < 0 || frame.frame.size.width < 0 ||
            frame.frame.size.height < 0 || frame.sourceSize.width < 0 || frame.sourceSize.height < 0) {
            error = "frame \"" + name + "\": negative position or size";
            return false;
        }
        frames.push_back(std::move(frame));
    }
    return true;
}

}  // namespace engine
