// The built assets of the bundle and sound folders: every sound the game names resolves to a
// playable file, the check file signs the shipped bundle, and the text files hold every key.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <openssl/evp.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

const fs::path kAssetDir = DWELL_ASSET_DIR;

// Reads the raw bytes without newline conversion, so contents can be compared exactly. A file that
// cannot be opened gives an empty string, which callers have to rule out themselves.
std::string readAsset(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string md5Hex(const std::string& data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte comes first, so 0x3a is written "3a"; the 16 bytes of an MD5
        // digest become 32 lowercase characters.
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

// Every sound a screen or the model plays, and whether it is played as looping music.
const std::pair<const char*, bool> kSounds[] = {{"alert_bubble.mp3", false},
                                                {"cannot_close_door.mp3", false},
                                                {"clean.mp3", false},
                                                {"click.mp3", false},
                                                {"click2.mp3", false},
                                                {"close_door_alert.mp3", false},
                                                {"close_door_button.mp3", false},
                                                {"pause.mp3", false},
                                                {"quiz_correct.mp3", false},
                                                {"result_display.mp3", false},
                                                {"train_arrival_1.mp3", false},
                                                {"train_arrival_2.mp3", false},
                                                {"train_arrival_3.mp3", false},
                                                {"train_arrival_4.mp3", false},
                                                {"train_arrival_pa.mp3", false},
                                                {"train_departure.mp3", false},
                                                {"train_departure_pa_1.mp3", false},
                                                {"train_departure_pa_2.mp3", false},
                                                {"wrong.mp3", false},
                                                {"customer_bgm.mp3", true},
                                                {"line_station_bgm.mp3", true},
                                                {"main_menu_crowd_noise.mp3", true},
                                                {"quiz_bgm.mp3", true}};

// The audio engine tries the name, then the stem with ".ogg", then with ".wav".
fs::path resolveSound(const std::string& name)
{
    const std::string stem = name.substr(0, name.rfind('.'));
    // The order decides which file wins when several exist: "click.mp3" is tried as it stands,
    // then as "click.ogg", then as "click.wav".
    for (const std::string& candidate : {name, stem + ".ogg", stem + ".wav"})
        if (fs::is_regular_file(kAssetDir / candidate)) return kAssetDir / candidate;
    // An empty path is the sign for not found, and the caller checks it before asking for the file
    // size.
    return {};
}

class ContentAssetTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The tests depend on the assets target: a missing asset dir is a broken build, not a reason to pass.
        ASSERT_TRUE(fs::is_directory(kAssetDir)) << "no asset dir at " << kAssetDir;
    }
};

TEST_F(ContentAssetTest, EverySoundResolvesToAPlayableFile)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // The rate, sample format and single channel chosen here are what effects are converted to on
    // loading; the length calculation below depends on them and must change with them.
    ASSERT_EQ(Mix_OpenAudio(32000, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    Mix_Init(MIX_INIT_OGG);
    std::uintmax_t total = 0;
    for (const auto& [name, isMusic] : kSounds) {
        const fs::path path = resolveSound(name);
        ASSERT_FALSE(path.empty()) << name << " resolves to no file in " << kAssetDir;
        total += fs::file_size(path);
        // Music and effects go through different loaders, as SDL_mixer opens music for streaming
        // but decodes an effect whole. Just the effects therefore have a decoded length to
        // measure.
        if (isMusic) {
            Mix_Music* music = Mix_LoadMUS(path.c_str());
            EXPECT_NE(music, nullptr) << path << ": " << Mix_GetError();
            if (music) Mix_FreeMusic(music);
        } else {
            Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
            EXPECT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
            if (chunk) {
                // A short effect stays short: the longest announcement is about twelve seconds.
                const double seconds = chunk->alen / (2.0 * 32000.0);
                // alen counts converted bytes, and mono 16-bit sound at 32000 Hz takes 64,000 of
                // them per second, so the 13-second limit equals 832,000 bytes. The lower bound
                // catches a file that decodes to almost nothing.
                EXPECT_GT(seconds, 0.01) << name;
                EXPECT_LT(seconds, 13.0) << name;
                Mix_FreeChunk(chunk);
            }
        }
    }
    // Sums the files actually resolved, in their stored size: 4 MiB is 4,194,304 bytes.
    EXPECT_LT(total, 4u * 1024 * 1024) << "the sounds should stay small";
    // Everything loaded was freed inside the loop, so the device can be closed first and the
    // libraries shut down after it.
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Takes the salt from the built-in settings, recomputes the digest and compares it with the check
// file. It also compares the shipped bundle with the authored one, since the digest is made from
// the bundle's size.
TEST_F(ContentAssetTest, CheckFileSignsTheShippedBundle)
{
    const fs::path defaults = fs::path(DWELL_SOURCE_DIR) / "Classes/data/settings.defaults";
    ASSERT_TRUE(fs::exists(defaults)) << "no built-in settings at " << defaults;
    std::string salt;
    std::ifstream in(defaults);
    for (std::string line; std::getline(in, line);) {
        const std::size_t eq = line.find('=');
        // Skips lines without "=" and lines whose first visible character is "#". A "#" further
        // along does not make a line a comment, so it stays part of the value.
        if (eq == std::string::npos || line.find_first_not_of(" \t") == line.find('#')) continue;
        std::string key = line.substr(0, eq);
        // Trims the end before the start, so "  salt " becomes "salt" and matches even in an
        // indented line.
        key.erase(key.find_last_not_of(" \t") + 1);
        key.erase(0, key.find_first_not_of(" \t"));
        if (key != "salt") continue;
        salt = line.substr(eq + 1);
        salt.erase(0, salt.find_first_not_of(" \t"));
        // Also drops a carriage return, so a file with Windows line ends gives the same salt. The
        // loop goes on afterwards, so the last salt line wins.
        salt.erase(salt.find_last_not_of(" \t\r") + 1);
    }
    ASSERT_FALSE(salt.empty());
    const fs::path bundle = kAssetDir / "globalsetting.plist";
    ASSERT_TRUE(fs::exists(bundle));
    // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not the contents
    // of both files.
    EXPECT_TRUE(readAsset(bundle) ==
                readAsset(fs::path(DWELL_SOURCE_DIR) / "content/bundle/globalsetting.plist"))
        << bundle << " is not the authored bundle: rebuild the assets";
    const std::string check = readAsset(kAssetDir / "check-android.txt");
    ASSERT_GE(check.size(), 32u);
    // The digest covers the salt followed by the file size in decimal: a salt "ab" and a bundle of
    // 1234 bytes hash the text "ab1234". Anything after the first 32 characters, such as a
    // newline, is ignored.
    EXPECT_EQ(check.substr(0, 32), md5Hex(salt + std::to_string(fs::file_size(bundle))));
}

// Reads a text file the way the game does: "KEY" = "text"; lines with a comment marker or
// without "=" are skipped.
std::map<std::string, std::string> readLocalized(const fs::path& path)
{
    std::map<std::string, std::string> table;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // The markers count anywhere in the line, so an entry whose text contains "//" is skipped
        // too.
        if (line.find("/*") != std::string::npos || line.find("//") != std::string::npos ||
            line.find("*/") != std::string::npos)
            continue;
        const std::size_t eq = line.find('=');
        // An "=" in the first column has no key before it, and eq - 1 below would wrap around to
        // the largest size.
        if (eq == std::string::npos || eq == 0) continue;
        auto trim = [](std::string s) {
            s.erase(0, s.find_first_not_of(" \t"));
            s.erase(s.find_last_not_of(" \t\r") + 1);
            return s;
        };
        // Leaves out the character just before "=", normally a blank: in "YES" = "Yes"; the sign
        // is at 6 and the first 5 characters hold the quoted key. Without the blank it is the
        // closing quote that goes, and the key still comes out as YES.
        std::string key = trim(line.substr(0, eq - 1));
        std::string text = trim(line.substr(eq + 1));
        key.erase(0, key.find_first_not_of('"'));
        key.erase(key.find_last_not_of('"') + 1);
        text.erase(0, text.find_first_not_of('"'));
        // The semicolon must go before the closing quote, because the quote is not last until
        // then: Yes"; becomes Yes" and then Yes.
        text.erase(text.find_last_not_of(';') + 1);
        text.erase(text.find_last_not_of('"') + 1);
        // emplace keeps the first entry when a key is repeated.
        table.emplace(key, text);
    }
    return table;
}

TEST_F(ContentAssetTest, LocalizedFilesHoldEveryKeyInBothLanguages)
{
    const auto en = readLocalized(kAssetDir / "Localized_en");
    const auto zh = readLocalized(kAssetDir / "Localized_zh");
    for (const char* key : {"ACCEPT", "QUIT_GAME", "YES", "CANCEL", "LANG_TC", "NO_LOGIN", "Input_Your_Name",
                            "NOT_ENOUGH_MONEY"}) {
        // These have to be fatal, since at() below throws for a key that is not there.
        ASSERT_TRUE(en.count(key)) << "Localized_en lacks " << key;
        ASSERT_TRUE(zh.count(key)) << "Localized_zh lacks " << key;
        EXPECT_FALSE(en.at(key).empty()) << key;
        // Equal texts are taken as a missing translation, so a key whose wording is the same in
        // both languages does not belong in this list.
        EXPECT_NE(en.at(key), zh.at(key)) << key << " is not translated";
    }
    EXPECT_EQ(zh.at("LANG_TC"), "繁體中文");
    // One page serves both languages, so both headings are looked for in the same file.
    const std::string terms = readAsset(kAssetDir / "tc.htm");
    EXPECT_NE(terms.find("Terms of Use"), std::string::npos);
    EXPECT_NE(terms.find("使用條款"), std::string::npos);
}

}  // namespace
