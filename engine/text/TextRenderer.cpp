#include "text/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

#include "base/FileUtils.h"
#include "text/FontResolver.h"

namespace engine {

namespace {

// Fonts stay open until the process ends: labels re-render often and
// opening a face is far dearer than keeping it. Each file is read into
// memory once and every size opened from there: FreeType reads glyphs
// through its stream, and from a file that is a seek and a read each.
class OpenFonts {
public:
    ~OpenFonts()
    {
        // Fonts are closed before TTF_Quit, which tears down the library they belong to.
        for (auto& [key, font] : _fonts)
            if (font) TTF_CloseFont(font);
        if (_didInit) TTF_Quit();
    }

    TTF_Font* open(const std::string& file, int pixelSize)
    {
        const auto key = std::make_pair(file, pixelSize);
        if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
        if (!TTF_WasInit()) {
            if (TTF_Init() != 0) return nullptr;
            _didInit = true;
        }
        TTF_Font* font = nullptr;
        if (const std::vector<std::uint8_t>& bytes = bytesOf(file); !bytes.empty()) {
            SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            if (stream) font = TTF_OpenFontRW(stream, 1, pixelSize);
        }
        _fonts[key] = font;
        return font;
    }

private:
    // Empty when the file cannot be read (or is past what a stream can hold).
    const std::vector<std::uint8_t>& bytesOf(const std::string& file)
    {
        auto found = _files.find(file);
        if (found == _files.end()) {
            std::vector<std::uint8_t> bytes;
            if (!file.empty() && FileUtils::readFileAtPath(file, bytes) != 0) bytes.clear();
            if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) bytes.clear();
            found = _files.emplace(file, std::move(bytes)).first;
        }
        return found->second;
    }

    std::map<std::string, std::vector<std::uint8_t>> _files;  // read by the fonts below, so kept as long
    std::map<std::pair<std::string, int>, TTF_Font*> _fonts;
    bool _didInit = false;
};

TTF_Font* openFont(const std::string& file, int pixelSize)
{
    static OpenFonts fonts;
    return fonts.open(file, pixelSize);
}

// Malformed input never stops the decoding: a bad byte becomes U+FFFD and decoding resumes at the
// very next byte. A text cut off after 0xe4 0xb8 therefore gives two replacement characters.
std::vector<char32_t> decodeUtf8(const std::string& text)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many continuation bytes follow, and -1 marks a byte
        // that cannot lead. For 0xc3 0xa9, 0xc3 >> 5 is 6, so one byte follows: cp starts as 3 and
        // becomes (3 << 6) | 0x29 = 0xe9.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
        bool isValid = extra >= 0 && i + extra < text.size();
        for (int k = 1; isValid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) isValid = false;
            cp = (cp << 6) | (next & 0x3f);
        }
        // Surrogates and values past 0x10ffff are not characters, even when their bytes are well
        // formed.
        if (!isValid || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Undoes decodeUtf8 for one code point, since SDL_ttf is handed UTF-8 runs: 0xe9 becomes 0xc0 | 3
// = 0xc3, then 0x80 | 0x29 = 0xa9.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

// Ideographs, kana, hangul and full-width forms: a line may break on either
// side of each.
bool isWideScript(char32_t cp)
{
    return (cp >= 0x2e80 && cp <= 0x9fff) || (cp >= 0xac00 && cp <= 0xd7af) ||
           (cp >= 0xf900 && cp <= 0xfaff) || (cp >= 0xfe30 && cp <= 0xfe4f) ||
           (cp >= 0xff00 && cp <= 0xffef) || (cp >= 0x20000 && cp <= 0x2fa1f);
}

// The spaces that allow a break and are trimmed at line ends. A no-break space (U+00A0) is not
// among them, so it holds its neighbours together.
bool isSpace(char32_t cp)
{
    return cp == ' ' || cp == '\t';
}

// Picks, per character, the font that draws it, and measures runs.
class FontSet {
public:
    FontSet(TTF_Font* primary, int pixelSize) : _pixelSize(pixelSize) { _fonts.push_back(primary); }

    // Tries the fonts in the order they were added, primary first, and asks the resolver only when
    // none has the glyph. ASCII and spaces go straight to the primary font without a lookup.
    TTF_Font* fontFor(char32_t cp)
    {
        if (cp < 0x80 || isSpace(cp)) return _fonts[0];
        for (TTF_Font* font : _fonts)
            if (TTF_GlyphIsProvided32(font, cp)) return font;
        const std::string file = FontResolver::getInstance()->resolveFallback(cp);
        TTF_Font* fallback = file.empty() ? nullptr : openFont(file, _pixelSize);
        if (!fallback || !TTF_GlyphIsProvided32(fallback, cp))
            return _fonts[0];  // drawn as the missing glyph
        // Kept for later characters, and counted in the line height through usedFonts. Fallbacks
        // that lack the glyph are not added, so they cannot make the lines taller.
        _fonts.push_back(fallback);
        return fallback;
    }

    const std::vector<TTF_Font*>& usedFonts() const { return _fonts; }

private:
    int _pixelSize;
    std::vector<TTF_Font*> _fonts;
};

struct Glyph {
    char32_t cp;
    TTF_Font* font;
};
using Line = std::vector<Glyph>;

// Runs of consecutive glyphs that share a font.
template <class Fn>
void forEachRun(const Line& line, std::size_t begin, std::size_t end, Fn fn)
{
    std::size_t start = begin;
    while (start < end) {
        std::size_t stop = start;
        std::string utf8;
        while (stop < end && line[stop].font == line[start].font) appendUtf8(utf8, line[stop++].cp);
        fn(line[start].font, utf8);
        start = stop;
    }
}

// Adds up whole runs rather than single glyphs, so kerning inside a run is counted as it will be
// drawn. A run that cannot be measured adds nothing.
int measure(const Line& line, std::size_t begin, std::size_t end)
{
    int width = 0;
    forEachRun(line, begin, end, [&](TTF_Font* font, const std::string& utf8) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) == 0) width += w;
    });
    return width;
}

std::size_t trimTrailingSpaces(const Line& line, std::size_t begin, std::size_t end)
{
    while (end > begin && isSpace(line[end - 1].cp)) --end;
    return end;
}

// Greedy wrapping of one paragraph at `maxWidth`.
std::vector<Line> wrap(const Line& paragraph, int maxWidth)
{
    // An empty paragraph still yields one empty line, which keeps blank lines in the text. Without
    // wrapping, trailing spaces stay and count towards the width.
    if (maxWidth <= 0 || paragraph.empty()) return {paragraph};
    // Break opportunities: after a run of spaces, and around wide-script characters.
    std::vector<std::size_t> units;
    for (std::size_t i = 0; i < paragraph.size();) {
        // A unit is a word with the spaces after it, or one wide character with its spaces;
        // `units` holds the index just past each. "ab cd" gives 3 and 5.
        std::size_t j = i + 1;
        if (!isWideScript(paragraph[i].cp))
            while (j < paragraph.size() && !isSpace(paragraph[j - 1].cp) && !isSpace(paragraph[j].cp) &&
                   !isWideScript(paragraph[j].cp))
                ++j;
        while (j < paragraph.size() && isSpace(paragraph[j].cp)) ++j;
        units.push_back(j);
        i = j;
    }
    std::vector<Line> lines;
    std::size_t lineStart = 0, lineEnd = 0;
    // Ends the current line at `end` without its trailing spaces, but starts the next line at
    // `end` itself, so the spaces at a break appear on neither line.
    auto flush = [&](std::size_t end) {
        lines.emplace_back(paragraph.begin() + lineStart,
                           paragraph.begin() + trimTrailingSpaces(paragraph, lineStart, end));
        lineStart = lineEnd = end;
    };
    for (std::size_t unitEnd : units) {
        // Trailing spaces are left out of the test, so a word that just fits is not pushed down by
        // the space after it.
        if (measure(paragraph, lineStart, trimTrailingSpaces(paragraph, lineStart, unitEnd)) <= maxWidth) {
            lineEnd = unitEnd;
            continue;
        }
        if (lineEnd > lineStart) flush(lineEnd);
        // A unit wider than the whole box is broken between characters.
        while (measure(paragraph, lineStart, trimTrailingSpaces(paragraph, lineStart, unitEnd)) > maxWidth) {
            // At least one character goes on each line, even if it alone is wider than the box;
            // otherwise the loop would never advance.
            std::size_t cut = lineStart + 1;
            while (cut < unitEnd && measure(paragraph, lineStart, cut + 1) <= maxWidth) ++cut;
            // Nothing visible would be left after the cut, so the rest stays as the current line
            // instead of leaving an empty one behind.
            if (cut >= trimTrailingSpaces(paragraph, lineStart, unitEnd)) break;
            flush(cut);
        }
        lineEnd = unitEnd;
    }
    if (lineEnd > lineStart || lines.empty()) flush(lineEnd);
    return lines;
}

// Puts white glyph coverage of `run` at (x, y) of `target`, keeping the
// stronger coverage where neighbouring runs overlap.
void composite(SDL_Surface* target, SDL_Surface* run, int x, int y)
{
    // RGBA32 stores the bytes in the order R, G, B, A on any machine, which is why alpha is at
    // offset 3 below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(run, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    for (int ry = 0; ry < rgba->h; ++ry) {
        const int ty = y + ry;
        if (ty < 0 || ty >= target->h) continue;
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(ry) * rgba->pitch;
        auto* dst = static_cast<std::uint8_t*>(target->pixels) + std::size_t(ty) * target->pitch;
        for (int rx = 0; rx < rgba->w; ++rx) {
            const int tx = x + rx;
            if (tx < 0 || tx >= target->w) continue;
            std::uint8_t& alpha = dst[std::size_t(tx) * 4 + 3];
            alpha = std::max(alpha, src[std::size_t(rx) * 4 + 3]);
        }
    }
    SDL_FreeSurface(rgba);
}

// Rounds to the nearest pixel and limits the result: 99.6 gives 100, a negative side gives 0.
int clampSide(float side)
{
    return std::clamp(static_cast<int>(side + 0.5f), 0, TextRenderer::maxSide);
}

}  // namespace

namespace {

// The lines of a text in their fonts and where they go, before any pixel.
struct Layout {
    std::vector<Line> lines;
    std::vector<int> widths;
    int ascent = 0;
    int lineSkip = 0;
    int textHeight = 0;
    int width = 0;
    int height = 0;
};

// False, with `error` set, when the font cannot be opened; an empty text
// lays out as nothing.
bool layOut(const std::string& text, const TextRenderer::Style& style, Layout& layout, std::string& error)
{
    if (text.empty() && style.box.width <= 0) return true;
    const int pixelSize = std::clamp(style.pixelSize, 1, 1000);
    TTF_Font* primary = openFont(style.fontFile, pixelSize);
    if (!primary) {
        error = "cannot open font \"" + style.fontFile + "\"";
        return false;
    }

    FontSet fonts(primary, pixelSize);
    std::vector<Line>& lines = layout.lines;
    Line paragraph;
    const int boxWidth = clampSide(style.box.width);
    for (char32_t cp : decodeUtf8(text)) {
        if (cp == '\r') continue;
        if (cp == '\n') {
            for (Line& line : wrap(paragraph, boxWidth)) lines.push_back(std::move(line));
            paragraph.clear();
            continue;
        }
        paragraph.push_back({cp, fonts.fontFor(cp)});
    }
    for (Line& line : wrap(paragraph, boxWidth)) lines.push_back(std::move(line));

    // One line height for the whole text, enough for every face it uses;
    // baselines line up across faces.
    int descent = 0;
    for (TTF_Font* font : fonts.usedFonts()) {
        layout.ascent = std::max(layout.ascent, TTF_FontAscent(font));
        descent = std::max(descent, -TTF_FontDescent(font));
        layout.lineSkip = std::max(layout.lineSkip, TTF_FontLineSkip(font));
    }
    layout.lineSkip = std::max(layout.lineSkip, layout.ascent + descent);

    int textWidth = 0;
    for (const Line& line : lines) {
        layout.widths.push_back(measure(line, 0, line.size()));
        textWidth = std::max(textWidth, layout.widths.back());
    }
    layout.textHeight = static_cast<int>(lines.size()) * layout.lineSkip;
    layout.width = boxWidth > 0 ? boxWidth : std::min(textWidth, TextRenderer::maxSide);
    layout.height = style.box.height > 0 ? clampSide(style.box.height)
                                         : std::min(layout.textHeight, TextRenderer::maxSide);
    return true;
}

}  // namespace

Size TextRenderer::measure(const std::string& text, const Style& style, std::string& error)
{
    // Screens lay the same texts out again and again (a notice's lines each
    // time it opens, counters going back to the same values); a size depends
    // only on these, and the fonts behind it stay open, so it is kept. The
    // table is emptied when full rather than grown without end.
    static constexpr std::size_t maxKept = 4096;
    static std::unordered_map<std::string, Size> measured;
    std::string key = style.fontFile;
    for (const float number : {float(style.pixelSize), style.box.width, style.box.height}) {
        key += '\0';
        key.append(reinterpret_cast<const char*>(&number), sizeof number);
    }
    key += '\0';
    key += text;
    if (auto found = measured.find(key); found != measured.end()) return found->second;
    Layout layout;
    if (!layOut(text, style, layout, error)) return {};
    if (measured.size() >= maxKept) measured.clear();
    const Size size{float(layout.width), float(layout.height)};
    measured.emplace(std::move(key), size);
    return size;
}

SDL_Surface* TextRenderer::render(const std::string& text, const Style& style, Size& size, std::string& error)
{
    size = {};
    Layout layout;
    if (!layOut(text, style, layout, error)) return nullptr;
    const int width = layout.width, height = layout.height;
    size = {float(width), float(height)};
    if (width == 0 || height == 0) return nullptr;

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("cannot allocate the text image: ") + SDL_GetError();
        size = {};
        return nullptr;
    }
    // White everywhere; the glyphs live in the alpha channel.
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));

    int top = 0;
    if (style.vAlign == VerticalTextAlignment::center) top = (height - layout.textHeight) / 2;
    if (style.vAlign == VerticalTextAlignment::bottom) top = height - layout.textHeight;
    const SDL_Color white = {255, 255, 255, 255};
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        int x = 0;
        if (style.hAlign == TextAlignment::center) x = (width - layout.widths[i]) / 2;
        if (style.hAlign == TextAlignment::right) x = width - layout.widths[i];
        const int lineTop = top + static_cast<int>(i) * layout.lineSkip;
        forEachRun(layout.lines[i], 0, layout.lines[i].size(), [&](TTF_Font* font, const std::string& utf8) {
            SDL_Surface* run = TTF_RenderUTF8_Blended(font, utf8.c_str(), white);
            if (!run) return;
            composite(surface, run, x, lineTop + layout.ascent - TTF_FontAscent(font));
            x += run->w;
            SDL_FreeSurface(run);
        });
    }
    return surface;
}

}  // namespace engine
