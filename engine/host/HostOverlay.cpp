/*
 * Builds a modal dialog out of nodes and turns touches on it into button indices. initOverlay
 * comes first, since it makes the panel to which addButton attaches each button. Buttons are known
 * by their position in two parallel vectors, one for hit testing and one for the pictures that get
 * tinted. A touch sets _pressedButton when it begins, is compared with it while it moves, and
 * reaches the handler only if it ends on that same button.
 */
#include "host/HostOverlay.h"

#include <algorithm>

#include "host/DialogPicture.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "scene/ColorLayer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "text/Label.h"

namespace engine {

namespace {

// The game's flat look: a navy ink outline round a paper panel with a light
// title band ruled in amber, ink text, pill buttons with a shade along their
// bottom, under the light veil the game's own dialogs lay over the screen.
const Color4B veilColor{181, 222, 236, 200};
const Color4B inkColor{6, 45, 83, 255};
const Color4B panelColor{250, 247, 236, 255};
const Color4B bandColor{200, 230, 241, 255};
const Color4B ruleColor{255, 197, 12, 255};
const Color4B answerColor{255, 197, 12, 255};
const Color4B answerShadeColor{226, 160, 0, 255};
const Color4B otherColor{255, 255, 255, 255};
const Color4B otherShadeColor{214, 224, 232, 255};
// A pressed button's picture is tinted this much darker.
const Color3B pressedTint{210, 210, 210};
constexpr float outlineWidth = 3;

// Whether a visible translucent layer covers the whole window somewhere in
// `node`'s tree: an overlay of the game's own, or another dialog, has veiled
// the screen.
bool hasVeil(const Node* node, Size window)
{
    // A hidden node ends the search for its whole subtree, so a veil under an invisible parent
    // does not count.
    if (!node || !node->isVisible()) return false;
    const auto* layer = dynamic_cast<const ColorLayer*>(node);
    // Opacity 0 shows nothing and 255 hides the screen rather than veiling it, so neither counts
    // as a veil.
    if (layer && layer->getOpacity() > 0 && layer->getOpacity() < 255) {
        const Size size = layer->getContentSize();
        // Two opposite corners in world space are compared with the window, so a layer larger than
        // the window counts as well.
        const Vec2 low = layer->convertToWorldSpace({0, 0});
        const Vec2 high = layer->convertToWorldSpace({size.width, size.height});
        if (low.x <= 0 && low.y <= 0 && high.x >= window.width && high.y >= window.height) return true;
    }
    for (const Node* child : node->getChildren())
        if (hasVeil(child, window)) return true;
    return false;
}

}  // namespace

Color3B HostOverlay::getTextColor()
{
    return {inkColor.r, inkColor.g, inkColor.b};
}

float HostOverlay::getFontSize()
{
    // A thirtieth of the window height, but at least 14: a height of 720 gives 24, while 360 would
    // give 12 and is raised to 14.
    return std::max(14.0f, Director::getInstance()->getWindowSize().height / 30);
}

Label* HostOverlay::createLabel(const std::string& text, float fontSize, Size box, TextAlignment alignment,
                                const char* font)
{
    Label* label = Label::create(text, font, fontSize, box, alignment, VerticalTextAlignment::top);
    if (label) label->setColor(getTextColor());
    return label;
}

bool HostOverlay::initOverlay(Size panelSize, float bandHeight)
{
    if (!Node::init()) return false;
    Size window = Director::getInstance()->getWindowSize();
    setContentSize(window);
    Director* director = Director::getInstance();
    // Has to be decided before this overlay adds its own veil. Both the running scene and the
    // director's overlay are searched, and hasVeil takes a null for either.
    _isVeiling = !hasVeil(director->getRunningScene(), window) && !hasVeil(director->getOverlay(), window);
    if (_isVeiling) {
        ColorLayer* veil = ColorLayer::create(veilColor, window.width, window.height);
        if (!veil) return false;
        addChild(veil);
    }
    DialogPicture::Look look;
    look.fill = panelColor;
    look.outline = inkColor;
    look.outlineWidth = outlineWidth;
    look.radius = getFontSize();
    // Without a band height the look keeps its default band and rule, so a plain panel needs no
    // extra settings here.
    if (bandHeight > 0) {
        look.band = bandColor;
        look.bandHeight = bandHeight;
        look.rule = ruleColor;
        look.ruleHeight = outlineWidth;
    }
    Sprite* picture = DialogPicture::create(panelSize, look);
    _panel = Node::create();
    if (!picture || !_panel) return false;
    _panel->setContentSize(panelSize);
    _panel->setPosition((window.width - panelSize.width) / 2, (window.height - panelSize.height) / 2);
    // Order -1 keeps the picture behind the buttons and text that are put on the panel later.
    _panel->addChild(picture, -1);
    addChild(_panel);
    return true;
}

void HostOverlay::addButton(const std::string& title, const Rect& frame)
{
    // The first button added gets index 0 and the answer colours, so the order of the addButton
    // calls matters.
    const bool isAnswer = _buttons.empty();
    DialogPicture::Look look;
    look.fill = isAnswer ? answerColor : otherColor;
    look.outline = inkColor;
    look.outlineWidth = outlineWidth;
    // A radius of half the height rounds the ends into full half circles.
    look.radius = frame.size.height / 2;
    look.shade = isAnswer ? answerShadeColor : otherShadeColor;
    look.shadeHeight = frame.size.height * 0.18f;
    Sprite* face = DialogPicture::create(frame.size, look);
    Node* button = Node::create();
    // Leaving before either vector grows keeps _buttons and _buttonFaces the same length, so one
    // index means the same button in both.
    if (!face || !button) return;
    button->setContentSize(frame.size);
    button->setPosition(frame.origin);
    button->addChild(face);
    if (Label* label = createLabel(title, getFontSize(), {}, TextAlignment::center, boldFontName)) {
        label->setAnchorPoint({0.5f, 0.5f});
        // The title sits 5% of the height above the middle, because the shade takes up the bottom
        // 18%: a button 50 high has a shade of 9 and its title at 27.5.
        label->setPosition(frame.size.width / 2, frame.size.height / 2 + frame.size.height * 0.05f);
        button->addChild(label);
    }
    _panel->addChild(button);
    _buttons.push_back(button);
    _buttonFaces.push_back(face);
}

Vec2 HostOverlay::getButtonCenter(int index) const
{
    // An index out of range gives a default Vec2, which cannot be told from a real point, so check
    // against getButtonCount() first.
    if (index < 0 || index >= static_cast<int>(_buttons.size())) return {};
    const Node* button = _buttons[index];
    Size size = button->getContentSize();
    return button->convertToWorldSpace({size.width / 2, size.height / 2});
}

int HostOverlay::buttonAt(Vec2 windowPoint) const
{
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        Vec2 local = _buttons[i]->convertToNodeSpace(windowPoint);
        Size size = _buttons[i]->getContentSize();
        // The edges count as inside; where two buttons touch or overlap, the one added first wins.
        if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void HostOverlay::highlight(int index)
{
    // Every face is set on each call, so the previous highlight needs no separate clearing; -1
    // matches no button and leaves all of them white, which is untinted.
    for (std::size_t i = 0; i < _buttonFaces.size(); ++i)
        _buttonFaces[i]->setColor(static_cast<int>(i) == index ? pressedTint : Color3B{255, 255, 255});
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
    // Stays -1 when the finger lands beside the buttons, which is what lets touchMoved treat the
    // gesture as a drag.
    _pressedButton = buttonAt(touch->getLocation());
    highlight(_pressedButton);
    return true;  // nothing under a dialog may be touched
}

void HostOverlay::touchMoved(Touch* touch)
{
    if (_pressedButton < 0) dragged(touch->getDelta().y);
    // Sliding off the pressed button removes its tint and sliding back restores it; other buttons
    // never light up during the same touch.
    highlight(buttonAt(touch->getLocation()) == _pressedButton ? _pressedButton : -1);
}

void HostOverlay::touchEnded(Touch* touch)
{
    // The state is cleared before the handler runs, so a handler that closes or reuses the overlay
    // finds no press pending.
    int pressed = _pressedButton;
    _pressedButton = -1;
    highlight(-1);
    // The test for a negative index is needed because a touch that starts and ends beside the
    // buttons would otherwise compare -1 with -1 and count as a press.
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
