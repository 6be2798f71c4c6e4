#include "host/HostOverlay.h"

#include <algorithm>

#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "scene/ColorLayer.h"
#include "scene/Director.h"
#include "text/Label.h"

namespace engine {

namespace {

// The flat look of the pictures the dialogs sit over: a navy ink outline
// round a paper panel, ink text, amber buttons.
const Color4B shadeColor{6, 45, 83, 120};
const Color4B inkColor{6, 45, 83, 255};
const Color4B panelColor{250, 247, 236, 255};
const Color4B buttonColor{255, 197, 12, 255};
const Color4B pressedButtonColor{226, 160, 0, 255};
constexpr float outlineWidth = 3;

}  // namespace

Color3B HostOverlay::getTextColor()
{
    return {inkColor.r, inkColor.g, inkColor.b};
}

float HostOverlay::getFontSize()
{
    return std::max(14.0f, Director::getInstance()->getWindowSize().height / 30);
}

Label* HostOverlay::createLabel(const std::string& text, float fontSize, Size box, TextAlignment alignment)
{
    Label* label = Label::create(text, fontName, fontSize, box, alignment, VerticalTextAlignment::top);
    if (label) label->setColor(getTextColor());
    return label;
}

bool HostOverlay::initOverlay(Size panelSize)
{
    if (!Node::init()) return false;
    Size window = Director::getInstance()->getWindowSize();
    setContentSize(window);
    ColorLayer* shade = ColorLayer::create(shadeColor, window.width, window.height);
    ColorLayer* outline =
        ColorLayer::create(inkColor, panelSize.width + 2 * outlineWidth, panelSize.height + 2 * outlineWidth);
    _panel = ColorLayer::create(panelColor, panelSize.width, panelSize.height);
    if (!shade || !outline || !_panel) return false;
    addChild(shade);
    const Vec2 corner{(window.width - panelSize.width) / 2, (window.height - panelSize.height) / 2};
    outline->setPosition(corner.x - outlineWidth, corner.y - outlineWidth);
    addChild(outline);
    _panel->setPosition(corner);
    addChild(_panel);
    return true;
}

void HostOverlay::addButton(const std::string& title, const Rect& frame)
{
    ColorLayer* outline = ColorLayer::create(inkColor, frame.size.width + 2 * outlineWidth,
                                             frame.size.height + 2 * outlineWidth);
    ColorLayer* button = ColorLayer::create(buttonColor, frame.size.width, frame.size.height);
    if (!button || !outline) return;
    outline->setPosition(frame.origin.x - outlineWidth, frame.origin.y - outlineWidth);
    _panel->addChild(outline);
    button->setPosition(frame.origin);
    if (Label* label = createLabel(title, getFontSize(), {}, TextAlignment::center)) {
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(frame.size.width / 2, frame.size.height / 2);
        button->addChild(label);
    }
    _panel->addChild(button);
    _buttons.push_back(button);
}

Vec2 HostOverlay::getButtonCenter(int index) const
{
    if (index < 0 || index >= static_cast<int>(_buttons.size())) return {};
    const ColorLayer* button = _buttons[index];
    Size size = button->getContentSize();
    return button->convertToWorldSpace({size.width / 2, size.height / 2});
}

int HostOverlay::buttonAt(Vec2 windowPoint) const
{
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        Vec2 local = _buttons[i]->convertToNodeSpace(windowPoint);
        Size size = _buttons[i]->getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void HostOverlay::highlight(int index)
{
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        Color4B color = static_cast<int>(i) == index ? pressedButtonColor : buttonColor;
        _buttons[i]->setColor({color.r, color.g, color.b});
    }
}

void HostOverlay::onEnter()
{
    Node::onEnter();
    TouchDispatcher::getInstance()->addTargetedDelegate(this, touchPriority, true);
}

void HostOverlay::onExit()
{
    TouchDispatcher::getInstance()->removeTargetedDelegate(this);
    Node::onExit();
}

bool HostOverlay::touchBegan(Touch* touch)
{
    if (!isVisible()) return false;
    _pressedButton = buttonAt(touch->getLocation());
    highlight(_pressedButton);
    return true;  // nothing under a dialog may be touched
}

void HostOverlay::touchMoved(Touch* touch)
{
    if (_pressedButton < 0) dragged(touch->getDelta().y);
    highlight(buttonAt(touch->getLocation()) == _pressedButton ? _pressedButton : -1);
}

void HostOverlay::touchEnded(Touch* touch)
{
    int pressed = _pressedButton;
    _pressedButton = -1;
    highlight(-1);
    if (pressed < 0 || buttonAt(touch->getLocation()) != pressed || !_buttonHandler) return;
    // The handler usually closes this overlay and drops the handler: keep
    // both alive through the call.
    ButtonHandler handler = _buttonHandler;
    retain();
    handler(pressed);
    release();
}

void HostOverlay::touchCancelled(Touch* touch)
{
    _pressedButton = -1;
    highlight(-1);
}

}  // namespace engine
