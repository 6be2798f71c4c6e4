// ImageHeader: the pixel size a PNG declares in its first bytes (its
// signature and IHDR chunk, checked against the chunk's CRC), or a JPEG in its
// frame header, read without decoding a pixel. A texture of a file is sized by it and decodes its pixels
// only when they are first drawn; a download can be refused by its size
// before it is decoded. Holds nothing but the two numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class ImageHeader {
public:
    // Bytes a PNG's header takes: the signature and the whole IHDR chunk.
    static constexpr std::size_t pngHeaderSize = 33;

    // The header at the start of `bytes`; nothing when they do not begin
    // with a PNG signature and a sound IHDR chunk. Any thread.
    static std::optional<ImageHeader> read(const std::uint8_t* bytes, std::size_t size);
    // The size a JPEG's frame header (its first SOF segment) declares,
    // walking the segments before it by their lengths; nothing when the
    // bytes are not a JPEG or end before one. Any thread.
    static std::optional<ImageHeader> readJpeg(const std::uint8_t* bytes, std::size_t size);
    // The header of the file at `fullPath`, from its first bytes only;
    // nothing when it cannot be read or is not a PNG. Any thread.
    static std::optional<ImageHeader> readFile(const std::string& fullPath);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }

private:
    int _width = 0;
    int _height = 0;
};

}  // namespace engine
