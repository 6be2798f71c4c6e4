/*
 * Runs espeak-ng as a child process, collects its standard output through a pipe and turns the WAV
 * bytes into a Wave at the generator's rate. say() owns the process and the pipe, and hands the
 * complete output to decodeWav, which walks the chunks and resamples the voice. Failures along the
 * way end in an empty Wave.
 */
#include "Speech.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

extern char** environ;

namespace soundgen {

namespace {

// Starts at the last byte, the most significant one: the bytes 0x10 0x27 give 0x2710, which is
// 10000. Four bytes are the most that fit.
std::uint32_t readLittle(const unsigned char* p, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The program streams its WAV, so the sizes in the header are placeholders: the data chunk
// runs to the end of the output.
Wave decodeWav(const std::vector<unsigned char>& bytes)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        std::fprintf(stderr, "soundgen: espeak-ng gave no WAV data\n");
        return {};
    }
    std::size_t at = 12;
    std::uint32_t rate = 0, channels = 0, bits = 0;
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        const std::uint32_t length = readLittle(chunk + 4, 4);
        // The chunk header takes 8 bytes and the fields used here end 16 bytes later, hence the
        // 24.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && at + 24 <= bytes.size()) {
            channels = readLittle(chunk + 10, 2);
            rate = readLittle(chunk + 12, 4);
            bits = readLittle(chunk + 22, 2);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A rate of 0 also catches a data chunk that comes before any format chunk.
            if (rate == 0 || channels != 1 || bits != 16) {
                std::fprintf(stderr, "soundgen: espeak-ng WAV is not 16-bit mono\n");
                return {};
            }
            const std::size_t first = at + 8;
            // Counts whole 16-bit samples; an odd last byte is dropped.
            const std::size_t count = (bytes.size() - first) / 2;
            std::vector<float> source(count);
            for (std::size_t i = 0; i < count; ++i)
                source[i] = static_cast<std::int16_t>(readLittle(bytes.data() + first + 2 * i, 2)) / 32768.0f;
            // Linear resampling is plenty for a voice heard through a station loudspeaker.
            Wave out(static_cast<double>(count) / rate);
            auto& s = out.samples();
            for (std::size_t i = 0; i < s.size(); ++i) {
                // The place in the source of output sample i. From 22050 to 44100 Hz, sample 3
                // would fall at 1.5, halfway between source samples 1 and 2. Places past the end
                // read as silence.
                const double pos = static_cast<double>(i) * rate / Wave::kRate;
                const std::size_t k = static_cast<std::size_t>(pos);
                const double frac = pos - static_cast<double>(k);
                const float a = k < count ? source[k] : 0.0f;
                const float b = k + 1 < count ? source[k + 1] : 0.0f;
                s[i] = static_cast<float>(a + (b - a) * frac);
            }
            return out;
        }
        // A chunk longer than the whole output cannot be skipped over, so the search ends.
        if (length > bytes.size()) break;
        // Chunks are padded to an even length: a length of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + length + (length & 1);
    }
    std::fprintf(stderr, "soundgen: espeak-ng WAV has no data chunk\n");
    return {};
}

}  // namespace

Speech::Speech(std::string voiceName, int wordsPerMinute, int voicePitch)
    : voice(std::move(voiceName)), speed(wordsPerMinute), pitch(voicePitch)
{
}

Wave Speech::say(const std::string& text) const
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);

    const std::string speedText = std::to_string(speed);
    const std::string pitchText = std::to_string(pitch);
    std::vector<std::string> args = {"espeak-ng", "-v",      voice,      "-s", speedText,
                                     "-p",        pitchText, "--stdout", text};
    // The pointers lead into the strings of `args`, which must stay unchanged until the spawn call
    // has returned.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "espeak-ng", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its write end, or the read loop below would never see the end of
    // the output.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return {};
    }
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    // Reads everything before waiting: a child blocked on a full pipe would never exit.
    for (;;) {
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A program that cannot be started may show up here as exit status 127 instead of as a spawn
    // error.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "soundgen: espeak-ng failed on \"%s\"\n", text.c_str());
        return {};
    }
    return decodeWav(bytes);
}

}  // namespace soundgen
