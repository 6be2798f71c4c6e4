/*
 * Builds the alert's panel from measured text: the labels are created first, their heights give
 * the panel's height, and only then is the base overlay set up and filled from the top down, with
 * the buttons along the bottom. The text field is a light box inside a darker one, and setText()
 * keeps the plain text apart from the drawn one.
 */
#include "host/AlertOverlay.h"

#include <algorithm>

#include "base/Create.h"
#include "scene/ColorLayer.h"
#include "scene/Director.h"
#include "text/Label.h"

namespace engine {

AlertOverlay* AlertOverlay::create(const DesktopHost::Alert& alert)
{
    return createObject<AlertOverlay>(alert);
}

bool AlertOverlay::init(const DesktopHost::Alert& alert)
{
    Size window = Director::getInstance()->getWindowSize();
    float fontSize = getFontSize();
    float padding = fontSize;
    float width = std::min(window.width * 0.9f, fontSize * 24);
    float textWidth = width - 2 * padding;

    Label* title = createLabel(alert.title, fontSize * 1.15f, {textWidth, 0}, TextAlignment::center);
    Label* message =
        alert.message.empty() ? nullptr : createLabel(alert.message, fontSize, {textWidth, 0}, TextAlignment::center);
    float fieldHeight = fontSize * 1.8f;
    float buttonHeight = fontSize * 2.2f;

    // These gaps must match the layout steps below, or the contents and the buttons would overlap
    // or drift apart.
    float height = padding + (title ? title->getContentSize().height : 0);
    if (message) height += padding / 2 + message->getContentSize().height;
    if (alert.hasTextField) height += padding + fieldHeight;
    height += padding + buttonHeight + padding;
    if (!initOverlay({width, std::min(height, window.height)})) return false;

    // Laid out from the top of the panel down.
    ColorLayer* panel = getPanel();
    float top = panel->getContentSize().height - padding;
    for (Label* label : {title, message}) {
        if (!label) continue;
        label->setAnchorPoint({0, 1});
        label->setPosition(padding, top);
        panel->addChild(label);
        top -= label->getContentSize().height + padding / 2;
    }
    if (alert.hasTextField) {
        // The label loop already left half a padding; this adds the other half, making the full
        // padding counted in the height.
        top -= padding / 2;
        ColorLayer* border = ColorLayer::create({120, 120, 120, 255}, textWidth, fieldHeight);
        ColorLayer* field = ColorLayer::create({255, 255, 255, 255}, textWidth - 4, fieldHeight - 4);
        if (border && field) {
            border->setPosition(padding, top - fieldHeight);
            field->setPosition(2, 2);
            border->addChild(field);
            panel->addChild(border);
            _textLabel = createLabel("", fontSize, {}, TextAlignment::left);
            if (_textLabel) {
                _textLabel->setAnchorPoint({0, 0.5f});
                _textLabel->setPosition(fontSize / 2, fieldHeight / 2 - 2);
                field->addChild(_textLabel);
            }
        }
        setText(alert.text);
    }

    // At least 1, since with no buttons the unsigned count - 1 would wrap and the division would
    // be by zero.
    std::size_t count = std::max<std::size_t>(alert.buttons.size(), 1);
    // With textWidth 440, padding 20 and two buttons, each is (440 - 10) / 2 = 215 wide, at x 20
    // and 245, and the second ends at 460, the right edge of the text.
    float buttonWidth = (textWidth - padding / 2 * (count - 1)) / count;
    for (std::size_t i = 0; i < alert.buttons.size(); ++i) {
        addButton(alert.buttons[i], {padding + i * (buttonWidth + padding / 2), padding, buttonWidth, buttonHeight});
    }
    return true;
}

void AlertOverlay::setText(const std::string& text)
{
    _text = text;
    if (_textLabel) _textLabel->setString(text + "|");
}

}  // namespace engine
