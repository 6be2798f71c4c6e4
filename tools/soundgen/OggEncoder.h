// OggEncoder: turns a Wave into the bytes of an Ogg Vorbis file. The stream serial number is
// fixed and the encoder has no randomness, so the same Wave always gives the same bytes.
#pragma once

#include <string>

#include "Wave.h"

namespace soundgen {

class OggEncoder {
public:
    // quality: Vorbis VBR quality, -0.1 (smallest) to 1.0 (best).
    static std::string encode(const Wave& wave, float quality);
};

}  // namespace soundgen
