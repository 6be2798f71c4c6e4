// How a text sits in its box: horizontally per line, vertically as a block.
#pragma once

namespace engine {

enum class TextAlignment { left, center, right };
enum class VerticalTextAlignment { top, center, bottom };

}  // namespace engine
