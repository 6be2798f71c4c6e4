/*
 * Works out how long a sound lasts from its headers, without decoding it. The file is read whole
 * into memory, then its first bytes choose between a walk over WAVE chunks and a search for the
 * last Ogg page. The result is in seconds, and -1 stands for a file that cannot be read or
 * understood.
 */
#include "audio/SoundDuration.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

std::uint32_t readLittle32(const std::string& data, std::size_t at)
{
    std::uint32_t value = 0;
    // The last byte goes in first, so it ends up highest: 44 AC 00 00 in hex gives 0xAC44, which
    // is 44100. The cast keeps bytes above 127 from turning negative. The caller checks that all
    // four bytes exist.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data[at + i]);
    return value;
}

std::uint16_t readLittle16(const std::string& data, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) |
                                      (static_cast<unsigned char>(data[at + 1]) << 8));
}

std::uint64_t readLittle64(const std::string& data, std::size_t at)
{
    return static_cast<std::uint64_t>(readLittle32(data, at)) |
           (static_cast<std::uint64_t>(readLittle32(data, at + 4)) << 32);
}

double readWave(const std::string& data)
{
    std::uint32_t byteRate = 0;
    // The chunks start after "RIFF", the size and "WAVE", 4 bytes each.
    std::size_t at = 12;
    while (at + 8 <= data.size()) {
        std::uint32_t chunkSize = readLittle32(data, at + 4);
        std::size_t body = at + 8;
        if (data.compare(at, 4, "fmt ") == 0 && body + 12 <= data.size()) {
            byteRate = readLittle32(data, body + 8);
        } else if (data.compare(at, 4, "data") == 0) {
            // Without a format chunk before the data there is no rate to divide by.
            if (byteRate == 0) return -1;
            // A truncated file plays only what it holds.
            std::size_t available = data.size() - body;
            std::size_t bytes = chunkSize < available ? chunkSize : available;
            // 16-bit stereo at 44100 Hz has a byte rate of 176400, so 352800 bytes last 2 seconds.
            return static_cast<double>(bytes) / byteRate;
        }
        // Chunks are padded to an even length: one of 5 bytes with its body at 20 is followed by
        // the next at 26.
        at = body + chunkSize + (chunkSize & 1);
    }
    return -1;
}

// An Ogg page header is 27 bytes followed by its segment table.
constexpr std::size_t oggHeaderSize = 27;

bool isOggPage(const std::string& data, std::size_t at)
{
    // The length test comes first, so the reads after it stay inside the data. Byte 4 is the
    // format version, which is 0.
    return at + oggHeaderSize <= data.size() && data.compare(at, 4, "OggS") == 0 && data[at + 4] == 0;
}

double readOgg(const std::string& data)
{
    if (!isOggPage(data, 0)) return -1;
    std::uint32_t serial = readLittle32(data, 14);
    std::size_t segments = static_cast<unsigned char>(data[26]);
    // The first packet follows the segment table, which has one byte per segment: with a single
    // segment it starts at 28.
    std::size_t packet = oggHeaderSize + segments;
    double rate = 0;
    std::uint64_t skipped = 0;
    if (packet + 16 <= data.size() && data.compare(packet, 7, "\x01vorbis") == 0) {
        rate = readLittle32(data, packet + 12);
    } else if (packet + 16 <= data.size() && data.compare(packet, 8, "OpusHead") == 0) {
        rate = 48000;  // Opus positions always count 48 kHz samples
        skipped = readLittle16(data, packet + 10);
    }
    if (rate <= 0) return -1;

    // The last page of the stream carries the total sample count.
    for (std::size_t at = data.size() - oggHeaderSize + 1; at-- > 0;) {
        // The serial must match as well, which passes over pages of other streams and most chance
        // occurrences of "OggS" inside sound data.
        if (!isOggPage(data, at) || readLittle32(data, at + 14) != serial) continue;
        std::uint64_t granule = readLittle64(data, at + 6);
        if (granule == ~std::uint64_t{0}) continue;  // a page on which no packet ends
        // Opus counts lead-in samples that are not heard: a position of 96312 with 312 skipped
        // gives 96000 / 48000 = 2 seconds. The comparison keeps the unsigned subtraction from
        // wrapping.
        return granule > skipped ? static_cast<double>(granule - skipped) / rate : 0.0;
    }
    return -1;
}

}  // namespace

double SoundDuration::readFromData(const std::string& data)
{
    if (data.size() >= 12 && data.compare(0, 4, "RIFF") == 0 && data.compare(8, 4, "WAVE") == 0) {
        return readWave(data);
    }
    return readOgg(data);
}

double SoundDuration::read(const std::string& path)
{
    // Opened at its end so that tellg() gives the size; seekg(0) must come before the read.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return -1;
    // One read of the whole file: the title looks at two dozen sounds before its first frame.
    const std::streamoff size = file.tellg();
    if (size < 0) return -1;
    std::string data(static_cast<std::size_t>(size), '\0');
    file.seekg(0);
    if (!file.read(data.data(), static_cast<std::streamsize>(data.size()))) return -1;
    return readFromData(data);
}

}  // namespace engine
