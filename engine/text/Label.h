// Label: a node that shows a text in a TrueType font. The text is laid out
// (broken into lines inside the box when one is given) as it changes, which
// gives the content size, and rendered in white into a texture the label
// owns when it is next drawn (a text changed many times between two draws,
// or in a run that draws nothing, is rendered once or never). It is drawn as
// one quad tinted with the label's colour, so colour and opacity changes
// cost no new rendering.
// Characters the font lacks are drawn with an installed face that has them.
//
// Sizes are window units: the font size is the pixel height of the em, and
// the content size is the box when one is given, else the text's extent.
#pragma once

#include <string>

#include "base/Geometry.h"
#include "scene/Node.h"
#include "text/TextAlignment.h"
#include "text/TextRenderer.h"

namespace engine {

class Texture;

class Label : public Node {
public:
    // A box of (0, 0) sizes the label to its text; a box width with height 0
    // wraps at the width and grows downward with the text.
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         Size dimensions = {}, TextAlignment hAlign = TextAlignment::center,
                         VerticalTextAlignment vAlign = VerticalTextAlignment::top);
    using Node::init;
    bool init(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
              TextAlignment hAlign, VerticalTextAlignment vAlign);
    Label() = default;
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float fontSize);
    float getFontSize() const { return _fontSize; }
    void setDimensions(Size dimensions);
    Size getDimensions() const { return _dimensions; }
    void setHorizontalAlignment(TextAlignment alignment);
    TextAlignment getHorizontalAlignment() const { return _hAlign; }
    void setVerticalAlignment(VerticalTextAlignment alignment);
    VerticalTextAlignment getVerticalAlignment() const { return _vAlign; }

    // The rendered text, rendered now if it changed since; null while the
    // text is empty or cannot be rendered.
    Texture* getTexture();

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

private:
    // Lays the text out again, keeping the content size in step; the
    // texture is rendered on its next use.
    void layOut();
    TextRenderer::Style style() const;

    std::string _text;
    std::string _fontName;
    float _fontSize = 12;
    Size _dimensions;
    TextAlignment _hAlign = TextAlignment::center;
    VerticalTextAlignment _vAlign = VerticalTextAlignment::top;
    Texture* _texture = nullptr;   // retained
    bool _isTextureStale = false;  // laid out since _texture was rendered
    bool _isInitialised = false;
};

}  // namespace engine
