/*
 * Keeps a text's layout and its image apart. Setters that change a value measure the text at once
 * through layOut, which updates the content size, drops the old texture and marks a new one as
 * due. getTexture, which draw calls, does the rendering on first need, so several changes between
 * two draws cost one rendering.
 */
#include "text/Label.h"

#include <SDL.h>

#include <cmath>

#include "base/Create.h"
#include "base/Log.h"
#include "scene/RenderQueue.h"
#include "scene/Texture.h"
#include "text/FontResolver.h"

namespace engine {

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                     TextAlignment hAlign, VerticalTextAlignment vAlign)
{
    return createObject<Label>(text, fontName, fontSize, dimensions, hAlign, vAlign);
}

bool Label::init(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                 TextAlignment hAlign, VerticalTextAlignment vAlign)
{
    if (!Node::init()) return false;
    _text = text;
    _fontName = fontName;
    _fontSize = fontSize;
    _dimensions = dimensions;
    _hAlign = hAlign;
    _vAlign = vAlign;
    setAnchorPoint({0.5f, 0.5f});
    // Set only once every field holds its value, so that layOut, which does nothing before this,
    // runs once for the whole set.
    _isInitialised = true;
    layOut();
    return true;
}

Label::~Label()
{
    releaseAndClear(_texture);
}

void Label::setString(const std::string& text)
{
    if (text == _text) return;
    _text = text;
    layOut();
}

void Label::setFontName(const std::string& fontName)
{
    if (fontName == _fontName) return;
    _fontName = fontName;
    layOut();
}

void Label::setFontSize(float fontSize)
{
    if (fontSize == _fontSize) return;
    _fontSize = fontSize;
    layOut();
}

void Label::setDimensions(Size dimensions)
{
    if (dimensions == _dimensions) return;
    _dimensions = dimensions;
    layOut();
}

void Label::setHorizontalAlignment(TextAlignment alignment)
{
    if (alignment == _hAlign) return;
    _hAlign = alignment;
    layOut();
}

void Label::setVerticalAlignment(VerticalTextAlignment alignment)
{
    if (alignment == _vAlign) return;
    _vAlign = alignment;
    layOut();
}

TextRenderer::Style Label::style() const
{
    TextRenderer::Style style;
    style.fontFile = FontResolver::getInstance()->resolve(_fontName);
    // Rounds to whole pixels, 23.5 giving 24. NaN and infinity have no usable lround result, so
    // they become 0, which the renderer raises to 1.
    style.pixelSize = static_cast<int>(std::lround(std::isfinite(_fontSize) ? _fontSize : 0));
    style.box = _dimensions;
    style.hAlign = _hAlign;
    style.vAlign = _vAlign;
    return style;
}

void Label::layOut()
{
    if (!_isInitialised) return;
    std::string error;
    const Size size = TextRenderer::measure(_text, style(), error);
    if (!error.empty())
        log("Label: cannot render \"%s\" in \"%s\": %s", _text.c_str(), _fontName.c_str(), error.c_str());
    releaseAndClear(_texture);
    // After an error or with an empty area nothing is due, so getTexture returns null until a
    // later change lays the text out again.
    _isTextureStale = error.empty() && size.width > 0 && size.height > 0;
    setContentSize(size);
}

Texture* Label::getTexture()
{
    if (!_isTextureStale) return _texture;
    // Cleared before rendering, so a failure is logged once and not tried again on every frame.
    _isTextureStale = false;
    Size size;
    std::string error;
    SDL_Surface* surface = TextRenderer::render(_text, style(), size, error);
    if (!error.empty())
        log("Label: cannot render \"%s\" in \"%s\": %s", _text.c_str(), _fontName.c_str(), error.c_str());
    if (surface) _texture = retained(Texture::create(surface));
    return _texture;
}

void Label::draw(RenderQueue& queue, const AffineTransform& nodeToWorld)
{
    if (!getTexture()) return;
    const Size size = getContentSize();
    DrawQuad quad;
    quad.texture = _texture;
    quad.corners[0] = nodeToWorld.apply({0, 0});
    quad.corners[1] = nodeToWorld.apply({size.width, 0});
    quad.corners[2] = nodeToWorld.apply({0, size.height});
    quad.corners[3] = nodeToWorld.apply({size.width, size.height});
    // The edge at y = 0 takes v = 1 and the opposite edge v = 0, because the image's rows run from
    // the top of the text down.
    quad.texCoords[0] = {0, 1};
    quad.texCoords[1] = {1, 1};
    quad.texCoords[2] = {0, 0};
    quad.texCoords[3] = {1, 0};
    // The texture's pixels are white with the glyphs in alpha, so this colour alone decides how
    // the text is tinted.
    const Color3B color = getColor();
    quad.color = {color.r, color.g, color.b, getOpacity()};
    queue.add(quad);
}

}  // namespace engine
