/*
 * Draws a square PNG for an id, using only an MD5 digest and zlib, so the same id and size give
 * the same pixels. The digest picks the ink colour and fills a 5 x 5 grid that is mirrored left to
 * right. The grid is scaled up to rows of RGB pixels, which are compressed and wrapped in PNG
 * chunks.
 */
#include "AvatarPicture.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "base/Md5.h"

namespace backend {

namespace {

void appendBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void appendChunk(std::string& out, const char* type, const std::string& data)
{
    // The length counts the data alone, while the checksum below covers the type as well.
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    appendBigEndian(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                          static_cast<uInt>(body.size()))));
}

int hexDigit(char c)
{
    // Works for lower-case digits only: 'a' gives 10, but 'A' would give -22.
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

}  // namespace

std::string avatarPicture(const std::string& fbId, int size)
{
    const std::string digest = engine::md5Hex("avatar:" + fbId);
    std::uint8_t bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<std::uint8_t>(hexDigit(digest[2 * i]) * 16 + hexDigit(digest[2 * i + 1]));
    // A saturated colour: one channel high, one low, one from the digest.
    const std::uint8_t mix = bytes[1];
    const std::uint8_t palette[6][3] = {{200, 60, mix}, {60, 200, mix}, {mix, 60, 200},
                                        {200, mix, 60}, {60, mix, 200}, {mix, 200, 60}};
    const std::uint8_t* ink = palette[bytes[0] % 6];
    const std::uint8_t ground[3] = {240, 240, 236};

    // Five columns, mirrored around the middle one: fifteen cells from the digest.
    bool cells[5][5];
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Runs from 0 to 14, so bytes 2 and 3 are enough: cell 14 is bit 6 of byte 3.
            const int bit = row * 3 + column;
            cells[row][column] = cells[row][4 - column] = (bytes[2 + bit / 8] >> (bit % 8)) & 1;
        }
    }

    std::string raw;
    raw.reserve(static_cast<std::size_t>(size) * (size * 3 + 1));
    for (int y = 0; y < size; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < size; ++x) {
            // Integer division keeps the index within 0 to 4 for sizes that five does not divide
            // too: at size 64, y = 12 gives 0 and y = 13 gives 1.
            const bool isInk = cells[y * 5 / size][x * 5 / size];
            const std::uint8_t* colour = isInk ? ink : ground;
            raw.append(reinterpret_cast<const char*>(colour), 3);
        }
    }
    // An upper limit at first; compress2 replaces it with the real length.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<Bytef> packed(packedSize);
    if (compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 9) != Z_OK) {
        return "";
    }

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(size));
    appendBigEndian(header, static_cast<std::uint32_t>(size));
    // The length is given because the zero bytes would otherwise end the string early.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
    appendChunk(png, "IEND", "");
    return png;
}

}  // namespace backend
