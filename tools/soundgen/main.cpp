// soundgen: synthesizes every sound of the game into the asset dir.
// Usage: soundgen OUTPUT_DIR STAMP_FILE [--no-speech] [--list]
// A file whose bytes would not change is left alone, so its time stamp stays put.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "OggEncoder.h"
#include "SoundCatalog.h"
#include "Speech.h"

using namespace soundgen;

namespace {

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream-buffer iterators copy the raw bytes without skipping whitespace. A file that cannot
    // be opened reads as empty, which never equals an encoded sound, because main() rejects empty
    // ones first.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool writeIfChanged(const std::filesystem::path& path, const std::string& bytes)
{
    if (std::filesystem::exists(path) && readFile(path) == bytes) return true;
    // The new bytes go to a neighbour in the same directory and are then renamed over the target,
    // so a failed write leaves the old sound in place.
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        // The enclosing block closes the stream before the rename below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::fprintf(stderr, "soundgen: cannot replace %s: %s\n", path.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    bool withSpeech = true;
    bool listOnly = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        // Anything that is not one of the two options counts as a path, so a mistyped option
        // usually ends in the usage message through the path count.
        if (std::strcmp(argv[i], "--no-speech") == 0)
            withSpeech = false;
        else if (std::strcmp(argv[i], "--list") == 0)
            listOnly = true;
        else
            paths.emplace_back(argv[i]);
    }
    // Handled before the paths are checked, so --list needs none and writes nothing.
    if (listOnly) {
        for (const auto& entry : SoundCatalog::entries())
            std::printf("%s %s\n", entry.name.c_str(), SoundCatalog::fileNameFor(entry.name).c_str());
        return 0;
    }
    if (paths.size() != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_DIR STAMP_FILE [--no-speech] [--list]\n");
        return 2;
    }
    const std::filesystem::path outputDir = paths[0];
    std::error_code error;
    std::filesystem::create_directories(outputDir, error);
    if (error) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", outputDir.c_str(), error.message().c_str());
        return 1;
    }
    // Speaks one word as a trial. An empty result turns speech off for the whole run instead of
    // failing it, and every entry is then made with false.
    if (withSpeech && Speech("en-gb", 150, 50).say("test").isEmpty()) {
        std::fprintf(stderr, "soundgen: espeak-ng is not available; announcements are chimed\n");
        withSpeech = false;
    }

    std::size_t total = 0;
    for (const auto& entry : SoundCatalog::entries()) {
        const Wave wave = entry.make(withSpeech);
        const std::string bytes = OggEncoder::encode(wave, entry.quality);
        if (wave.isEmpty() || bytes.empty()) {
            std::fprintf(stderr, "soundgen: %s came out empty\n", entry.name.c_str());
            return 1;
        }
        // The first failure ends the run: sounds already written stay, but the stamp is not
        // touched.
        if (!writeIfChanged(outputDir / SoundCatalog::fileNameFor(entry.name), bytes)) return 1;
        // Counts unchanged files too, so the total is the size of the whole set, not of what was
        // written.
        total += bytes.size();
    }
    std::printf("soundgen: %zu sounds, %zu bytes%s\n", SoundCatalog::entries().size(), total,
                withSpeech ? "" : " (no speech)");
    // Comes last, so the stamp is renewed only after every sound is in place, and also when no
    // sound changed.
    std::ofstream stamp(paths[1], std::ios::trunc);
    stamp << "sounds " << total << "\n";
    return stamp ? 0 : 1;
}
