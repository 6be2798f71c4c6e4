// Small sound files written by the audio tests: a real PCM WAVE of a given
// length, and an Ogg Vorbis or Opus stream whose headers carry a length
// (the packets hold no audio; only the length is read from them).
#pragma once

#include <cstdint>
#include <string>

namespace soundfiles {

inline void putLittle(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(i < 8 ? (value >> (8 * i)) & 0xFF : 0);
}

inline std::string wave(double seconds, int rate = 8000)
{
    std::uint32_t samples = static_cast<std::uint32_t>(seconds * rate);
    std::uint32_t dataBytes = samples * 2;
    std::string out = "RIFF";
    putLittle(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLittle(out, 16, 4);
    putLittle(out, 1, 2);         // PCM
    putLittle(out, 1, 2);         // mono
    putLittle(out, rate, 4);
    putLittle(out, rate * 2, 4);  // bytes per second
    putLittle(out, 2, 2);
    putLittle(out, 16, 2);
    out += "data";
    putLittle(out, dataBytes, 4);
    for (std::uint32_t i = 0; i < samples; ++i) putLittle(out, (i % 40) < 20 ? 3000 : -3000, 2);
    return out;
}

inline std::string oggPage(int type, std::uint64_t granule, std::uint32_t sequence, const std::string& packet)
{
    std::string out = "OggS";
    out += '\0';
    out += static_cast<char>(type);
    putLittle(out, granule, 8);
    putLittle(out, 0x1234, 4);  // stream serial
    putLittle(out, sequence, 4);
    putLittle(out, 0, 4);       // checksum, not read
    out += static_cast<char>(1);
    out += static_cast<char>(packet.size());
    return out + packet;
}

inline std::string oggVorbis(double seconds, std::uint32_t rate = 44100)
{
    std::string ident = "\x01vorbis";
    putLittle(ident, 0, 4);
    ident += static_cast<char>(2);
    putLittle(ident, rate, 4);
    putLittle(ident, 0, 12);
    ident += static_cast<char>(0xB8);
    ident += static_cast<char>(1);
    return oggPage(2, 0, 0, ident) + oggPage(0, 1000, 1, "a") +
           oggPage(4, static_cast<std::uint64_t>(seconds * rate), 2, "b");
}

inline std::string oggOpus(double seconds, std::uint16_t preSkip = 312)
{
    std::string head = "OpusHead";
    head += static_cast<char>(1);
    head += static_cast<char>(2);
    putLittle(head, preSkip, 2);
    putLittle(head, 48000, 4);
    putLittle(head, 0, 3);
    return oggPage(2, 0, 0, head) + oggPage(4, static_cast<std::uint64_t>(seconds * 48000) + preSkip, 1, "b");
}

}  // namespace soundfiles
