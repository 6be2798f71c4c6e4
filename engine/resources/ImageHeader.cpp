/*
 * Finds a picture's width and height by walking the raw bytes of its header, with no image decoder
 * involved. PNG data is checked at fixed positions, while JPEG data is walked segment by segment
 * until a frame header turns up. readFile() fetches just enough bytes for the PNG check and passes
 * them to read(). Any doubt about the bytes gives an empty result, so a header that is returned
 * has two sizes above zero.
 */
#include "resources/ImageHeader.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>

namespace engine {

namespace {

constexpr std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t readBig32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The bit depths each PNG colour type allows.
bool isKnownPixelFormat(std::uint8_t colourType, std::uint8_t bitDepth)
{
    switch (colourType) {
        case 0:  // grey
            return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
        case 3:  // palette
            return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
        case 2:  // RGB
        case 4:  // grey and alpha
        case 6:  // RGBA
            return bitDepth == 8 || bitDepth == 16;
        default:
            return false;
    }
}

}  // namespace

std::optional<ImageHeader> ImageHeader::read(const std::uint8_t* bytes, std::size_t size)
{
    // This size test covers every fixed position read below: 8 bytes of signature, 4 of length, 4
    // of type, 13 of fields and 4 of CRC make 33.
    if (!bytes || size < pngHeaderSize || std::memcmp(bytes, pngSignature, sizeof pngSignature) != 0)
        return std::nullopt;
    const std::uint8_t* chunk = bytes + sizeof pngSignature;
    if (readBig32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) return std::nullopt;
    // Width is at 0, height at 4, bit depth at 8, colour type at 9, compression at 10, filter at
    // 11, interlacing at 12 and the CRC at 13.
    const std::uint8_t* fields = chunk + 8;
    const std::uint32_t width = readBig32(fields);
    const std::uint32_t height = readBig32(fields + 4);
    // The CRC covers the chunk's type and fields.
    const auto crc = static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), chunk + 4, 4 + 13));
    if (crc != readBig32(fields + 13)) return std::nullopt;
    // The sizes are kept as int, where anything above 0x7fffffff would not fit.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return std::nullopt;
    if (!isKnownPixelFormat(fields[9], fields[8]) || fields[10] != 0 || fields[11] != 0 || fields[12] > 1)
        return std::nullopt;
    ImageHeader header;
    header._width = static_cast<int>(width);
    header._height = static_cast<int>(height);
    return header;
}

std::optional<ImageHeader> ImageHeader::readJpeg(const std::uint8_t* bytes, std::size_t size)
{
    if (!bytes || size < 4 || bytes[0] != 0xff || bytes[1] != 0xd8) return std::nullopt;
    std::size_t at = 2;
    // Four bytes are a marker and the length after it, so both can be read without a further test.
    while (at + 4 <= size) {
        if (bytes[at] != 0xff) return std::nullopt;
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xff) {  // fill byte before a marker
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length follows
        // The image data or its end, and still no frame header.
        if (marker == 0xda || marker == 0xd9) return std::nullopt;
        // The length counts its own two bytes, so less than 2 is impossible. With the length field
        // at 4 and a length of 16, the next marker is at 20.
        const std::size_t length = std::size_t(bytes[at]) << 8 | bytes[at + 1];
        if (length < 2 || at + length > size) return std::nullopt;
        // Start of frame: every C0 to CF but DHT (C4), JPG (C8) and DAC (CC).
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
            // Seven bytes hold the length (2), the sample precision (1), the height (2) and the
            // width (2).
            if (length < 7) return std::nullopt;
            const int height = bytes[at + 3] << 8 | bytes[at + 4];
            const int width = bytes[at + 5] << 8 | bytes[at + 6];
            if (width == 0 || height == 0) return std::nullopt;
            ImageHeader header;
            header._width = width;
            header._height = height;
            return header;
        }
        at += length;
    }
    return std::nullopt;
}

std::optional<ImageHeader> ImageHeader::readFile(const std::string& fullPath)
{
    const int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::uint8_t bytes[pngHeaderSize];
    std::size_t got = 0;
    // One read may bring fewer bytes than asked for, hence the loop. A file that is too short
    // leaves got below 33, which read() refuses.
    while (got < sizeof bytes) {
        const ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return read(bytes, got);
}

}  // namespace engine
