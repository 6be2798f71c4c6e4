/*
 * Builds a modal dialog and turns touches into button presses. A derived overlay calls initOverlay
 * first and adds its buttons afterwards, because buttons are placed on the panel made there. A
 * touch is remembered by the index of the button it began on, or -1, and that index decides
 * whether later movement drags the content and whether lifting the finger calls the handler.
 */
#include "host/HostOverlay.h"

#include <algorithm>

#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "scene/ColorLayer.h"
#include "scene/Director.h"
#include "text/Label.h"

namespace engine {

namespace {

const Color4B shadeColor{0, 0, 0, 150};
const Color4B panelColor{246, 246, 242, 255};
const Color4B buttonColor{52, 103, 160, 255};
const Color4B pressedButtonColor{31, 70, 115, 255};

}  // namespace

float HostOverlay::getFontSize()
{
    // One thirtieth of the window height, but at least 14: a height of 720 gives 24, while 300
    // would give 10 and so gets 14.
    return std::max(14.0f, Director::getInstance()->getWindowSize().height / 30);
}

Label* HostOverlay::createLabel(const std::string& text, float fontSize, Size box, TextAlignment alignment)
{
    Label* label = Label::create(text, fontName, fontSize, box, alignment, VerticalTextAlignment::top);
    if (label) label->setColor({34, 34, 34});
    return label;
}

bool HostOverlay::initOverlay(Size panelSize)
{
    if (!Node::init()) return false;
    Size window = Director::getInstance()->getWindowSize();
    setContentSize(window);
    ColorLayer* shade = ColorLayer::create(shadeColor, window.width, window.height);
    _panel = ColorLayer::create(panelColor, panelSize.width, panelSize.height);
    if (!shade || !_panel) return false;
    addChild(shade);
    _panel->setPosition((window.width - panelSize.width) / 2, (window.height - panelSize.height) / 2);
    addChild(_panel);
    return true;
}

// The order of calls fixes the index the handler receives, starting at 0. A button whose layer
// cannot be created takes no index, so later ones move down by one.
void HostOverlay::addButton(const std::string& title, const Rect& frame)
{
    ColorLayer* button = ColorLayer::create(buttonColor, frame.size.width, frame.size.height);
    if (!button) return;
    button->setPosition(frame.origin);
    if (Label* label = createLabel(title, getFontSize(), {}, TextAlignment::center)) {
        label->setColor({255, 255, 255});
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

// Tests in each button's own space, so the panel's position needs no separate handling. Edges
// count as inside, and where buttons overlap the one added first wins.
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

// Repaints the whole row, so passing -1, which matches no button, clears the highlight.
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
    // Only a touch that began off the buttons drags; one that began on a button never does, even
    // after sliding away from it.
    if (_pressedButton < 0) dragged(touch->getDelta().y);
    // Sliding back onto the same button lights it again, and other buttons stay unlit.
    highlight(buttonAt(touch->getLocation()) == _pressedButton ? _pressedButton : -1);
}

void HostOverlay::touchEnded(Touch* touch)
{
    // The press is copied and cleared first, so the overlay is already back at rest when the
    // handler runs.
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
