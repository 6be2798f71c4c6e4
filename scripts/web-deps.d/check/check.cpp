// Calls each library of a web-deps prefix once, the way the game uses it, and names what failed:
// a prefix built without a feature the game needs (PNG saving, shaping, OGG Vorbis) fails here.
// Its OGG Vorbis comes from the sound generator's own encoder (tools/soundgen).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <hb-ft.h>
#include <md5.h>
#include <pixman.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "OggEncoder.h"
#include "Wave.h"

namespace {

// Counts the failed checks across all libraries; main turns it into the exit status, so one
// failure does not stop the checks after it.
int failures = 0;

void expect(bool ok, const char* what)
{
    if (ok) return;
    std::printf("web-deps check failed: %s (%s)\n", what, SDL_GetError());
    ++failures;
}

constexpr int kRate = soundgen::Wave::kRate;

float tone(int i)
{
    // Sample `i` of a 440 Hz sine at half of full scale, so values stay within -0.5 to 0.5 and
    // leave headroom for encoding.
    return 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * i / kRate);
}

// A quarter second of a tone, as the game's sounds are made.
soundgen::Wave toneWave()
{
    soundgen::Wave wave(0.25);
    for (std::size_t i = 0; i < wave.size(); ++i) wave.samples()[i] = tone(static_cast<int>(i));
    return wave;
}

// The same tone as mono 16-bit PCM in a WAV file.
std::vector<unsigned char> wavTone()
{
    const int frames = kRate / 4;
    std::vector<unsigned char> out;
    // Writes the low `bytes` bytes, lowest first, as WAV requires on any host: put(16, 4) gives 10
    // 00 00 00 in hex.
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    const auto tag = [&](const char* name) { out.insert(out.end(), name, name + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus two bytes a frame.
    put(36 + frames * 2, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    // Format 1 is uncompressed PCM; the next 1 is the channel count. The byte rate and the 2-byte
    // frame size below follow from mono 16-bit samples and must change with them.
    put(1, 2);
    put(1, 2);
    put(kRate, 4);
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(frames * 2, 4);
    for (int i = 0; i < frames; ++i)
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(tone(i) * 32767)), 2);
    return out;
}

// A read position in a borrowed string, which must outlive the decoding.
struct Memory {
    const std::string* bytes;
    std::size_t at = 0;
};

// Follows fread's contract for vorbisfile: copies no more than is left and returns whole items,
// not bytes. With 10 bytes left, a request for 4096 items of size 1 returns 10, and the next
// returns 0, the end of the stream.
std::size_t readMemory(void* into, std::size_t size, std::size_t count, void* source)
{
    auto* memory = static_cast<Memory*>(source);
    const std::size_t n = std::min(size * count, memory->bytes->size() - memory->at);
    std::memcpy(into, memory->bytes->data() + memory->at, n);
    memory->at += n;
    return size ? n / size : 0;
}

// Decodes the whole stream and counts its frames, or gives -1 when it cannot be opened, which is
// below any length the caller expects.
long decodedFrames(const std::string& ogg)
{
    Memory memory{&ogg};
    OggVorbis_File file;
    // Without a seek callback the stream is read straight through; without a close callback the
    // string stays the caller's.
    if (ov_open_callbacks(&memory, &file, nullptr, 0, {readMemory, nullptr, nullptr, nullptr}) != 0)
        return -1;
    long frames = 0;
    char pcm[4096];
    int section = 0;
    // Asks for little-endian, 2-byte, signed samples. ov_read returns bytes, and n / 2 is a frame
    // count only because the tone is mono. Zero ends the loop, and so does a negative error.
    for (long n; (n = ov_read(&file, pcm, sizeof pcm, 0, 2, 1, &section)) > 0;) frames += n / 2;
    ov_clear(&file);
    return frames;
}

void checkImages()
{
    expect(IMG_Init(IMG_INIT_PNG) == IMG_INIT_PNG, "SDL2_image reads PNG");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    // With three pixels a row, index 4 is column 1 of row 1. Its alpha is partial, so a save that
    // drops or flattens transparency changes the value.
    static_cast<std::uint32_t*>(surface->pixels)[4] = 0x80336699;
    expect(IMG_SavePNG(surface, "/tmp/check.png") == 0, "SDL2_image saves PNG");
    SDL_Surface* loaded = IMG_Load("/tmp/check.png");
    expect(loaded && loaded->w == 3 && loaded->h == 2, "SDL2_image loads the PNG it saved");
    if (loaded) {
        // The loader may choose another pixel layout for the file; converting back makes the same
        // index and byte order comparable.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        expect(static_cast<std::uint32_t*>(rgba->pixels)[4] == 0x80336699, "a PNG keeps its pixels");
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(loaded);
    }
    SDL_FreeSurface(surface);
}

void checkText()
{
    expect(TTF_Init() == 0, "SDL2_ttf starts");
    TTF_Font* font = TTF_OpenFont("/font.ttf", 20);
    expect(font != nullptr, "SDL2_ttf opens a font");
    if (!font) return;
    expect(TTF_GlyphIsProvided(font, 'A') != 0, "SDL2_ttf finds a glyph");
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Dwell", SDL_Color{255, 255, 255, 255});
    expect(text && text->w > 20, "SDL2_ttf renders a line");
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    TTF_Quit();

    // FreeType is opened here on its own, after SDL2_ttf has quit, because HarfBuzz needs a face
    // it can share.
    FT_Library library;
    FT_Face face;
    expect(FT_Init_FreeType(&library) == 0 && FT_New_Face(library, "/font.ttf", 0, &face) == 0,
           "FreeType opens a font");
    // Sizes are in 64ths of a point, and at 72 dpi a point is a pixel, so this is 20 pixels. It
    // comes before the HarfBuzz font is made, which takes its scale from the face.
    FT_Set_Char_Size(face, 0, 20 * 64, 72, 72);
    hb_font_t* font_hb = hb_ft_font_create_referenced(face);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, "Platform", -1, 0, -1);
    // Shaping needs a script, direction and language; they are derived from the text itself.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font_hb, buffer, nullptr, 0);
    unsigned int count = 0;
    hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
    // After shaping, `codepoint` holds a glyph index rather than a character, and index 0 is the
    // font's missing glyph.
    expect(count > 0 && glyphs[0].codepoint != 0, "HarfBuzz shapes through FreeType");
    hb_buffer_destroy(buffer);
    // Releases HarfBuzz's reference to the face before the library that owns the face goes.
    hb_font_destroy(font_hb);
    FT_Done_FreeType(library);
}

void checkSound()
{
    // Mix_Init returns a mask that may hold other formats too, so only the OGG bit is tested. No
    // audio device is opened.
    expect((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0, "SDL2_mixer plays OGG Vorbis");
    const std::string ogg = soundgen::OggEncoder::encode(toneWave(), 0.4f);
    expect(decodedFrames(ogg) >= kRate / 4, "libvorbisfile decodes the game's OGG Vorbis");
    const std::vector<unsigned char> wav = wavTone();
    SDL_AudioSpec format;
    Uint8* pcm = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the memory stream. `length` is in bytes: a quarter second of frames at
    // two bytes each.
    expect(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &format, &pcm,
                          &length) &&
               length == kRate / 4 * 2,
           "SDL2 reads WAV");
    SDL_FreeWAV(pcm);
    Mix_Quit();
}

void checkDrawing()
{
    // The image draws straight into this array, 16 bytes a row, so the pixels can still be read
    // after the image is released.
    std::uint32_t pixels[16] = {};
    pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, 4, 4, pixels, 16);
    // Channels are 16 bits wide and are narrowed to 8, so 0x3333 becomes 0x33. The rectangle
    // covers indices 5, 6, 9 and 10; the check reads one pixel inside and one outside.
    const pixman_color_t color = {0x3333, 0x6666, 0x9999, 0xffff};
    const pixman_rectangle16_t rectangle = {1, 1, 2, 2};
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, image, &color, 1, &rectangle);
    pixman_image_unref(image);
    expect(pixels[5] == 0xff336699 && pixels[0] == 0, "pixman fills a rectangle");
}

void checkDataAndDigest()
{
    pugi::xml_document document;
    expect(document.load_string("<plist><string>Harbour</string></plist>") &&
               std::strcmp(document.child("plist").child_value("string"), "Harbour") == 0,
           "pugixml reads XML");

    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const std::uint8_t*>("abc"), 3);
    std::uint8_t digest[MD5_DIGEST_LENGTH];
    MD5Final(digest, &context);
    // The well-known MD5 of "abc".
    const std::uint8_t expected[] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                     0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
    expect(std::memcmp(digest, expected, sizeof expected) == 0, "libmd computes MD5");
}

}  // namespace

int main()
{
    // Starts no subsystem, so the checks need neither a display nor a sound device.
    expect(SDL_Init(0) == 0, "SDL2 starts");
    checkImages();
    checkText();
    checkSound();
    checkDrawing();
    checkDataAndDigest();
    SDL_Quit();
    if (failures == 0) std::printf("web-deps check passed\n");
    return failures == 0 ? 0 : 1;
}
