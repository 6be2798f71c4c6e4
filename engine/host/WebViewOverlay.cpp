/*
 * Shows a long text through a scrolling window. init renders the whole page into one label, and
 * showVisiblePart cuts the part at _offset out of that label's texture for the sprite. Drags
 * arrive through dragged() and scrollBy(), which keeps the offset in range before the sprite is
 * updated.
 */
#include "host/WebViewOverlay.h"

#include <algorithm>

#include "base/Create.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scene/Texture.h"
#include "text/Label.h"

namespace engine {

WebViewOverlay* WebViewOverlay::create(const DesktopHost::WebPage& page)
{
    return createObject<WebViewOverlay>(page);
}

WebViewOverlay::~WebViewOverlay()
{
    releaseAndClear(_page);
}

bool WebViewOverlay::init(const DesktopHost::WebPage& page)
{
    Size window = Director::getInstance()->getWindowSize();
    float fontSize = getFontSize();
    float padding = fontSize;
    float buttonHeight = fontSize * 2.2f;
    Size panel{window.width * 0.9f, window.height * 0.9f};
    if (!initOverlay(panel)) return false;

    // Padding is taken three times: above the text, between text and button, and below the button.
    // A window 720 high gives a view of 648 - 72 - 52.8 = 523.2.
    _viewSize = {panel.width - 2 * padding, panel.height - 3 * padding - buttonHeight};
    // Never added as a child, so this reference keeps the label and its texture alive until the
    // destructor releases it.
    _page = retained(createLabel(page.text, fontSize, {_viewSize.width, 0}, TextAlignment::left));
    _view = Sprite::create();
    if (_view) {
        // The sprite shows the label's glyphs, which take the sprite's colour.
        _view->setColor(getTextColor());
        _view->setAnchorPoint({0, 1});
        _view->setPosition(padding, panel.height - padding);
        getPanel()->addChild(_view);
    }
    showVisiblePart();

    float buttonWidth = std::min(panel.width - 2 * padding, fontSize * 10);
    addButton(page.buttonTitle, {(panel.width - buttonWidth) / 2, padding, buttonWidth, buttonHeight});
    return true;
}

float WebViewOverlay::getMaxScrollOffset() const
{
    if (!_page) return 0;
    return std::max(0.0f, _page->getContentSize().height - _viewSize.height);
}

void WebViewOverlay::scrollBy(float dy)
{
    float offset = std::clamp(_offset + dy, 0.0f, getMaxScrollOffset());
    // At either end the clamped offset does not change and no new frame is made.
    if (offset == _offset) return;
    _offset = offset;
    showVisiblePart();
}

void WebViewOverlay::showVisiblePart()
{
    Texture* texture = _page ? _page->getTexture() : nullptr;
    if (!_view || !texture) return;
    // The label's extent in window units maps onto its texture's pixels.
    Size content = _page->getContentSize();
    float pixelsPerUnit = content.height > 0 ? texture->getPixelsHigh() / content.height : 1;
    float top = _offset * pixelsPerUnit;
    // The last part is shortened so the frame does not reach past the texture's bottom.
    float height = std::min(_viewSize.height * pixelsPerUnit, texture->getPixelsHigh() - top);
    SpriteFrame* frame =
        SpriteFrame::create(texture, {0, top, static_cast<float>(texture->getPixelsWide()), height});
    if (!frame) return;
    _view->setDisplayFrame(frame);
    Size shown = _view->getContentSize();
    // Scales the frame back to the label's width in window units.
    if (shown.width > 0) _view->setScale(content.width / shown.width);
}

}  // namespace engine
