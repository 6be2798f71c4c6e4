/*
 * Sizes an alert's panel to its content, then places that content inside it. The labels are made
 * first because their measured heights decide the panel's height, which initOverlay needs before
 * there is a panel to add anything to. Title, message and field are then placed by a cursor
 * running down from the top, while the buttons stand on the bottom edge. Later changes of the
 * typed text go through setText alone.
 */
#include "host/AlertOverlay.h"

#include <algorithm>

#include "base/Create.h"
#include "host/DialogPicture.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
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
    // Nine tenths of the window, up to 24 font sizes: at font size 20 a window 1000 wide gives
    // 480, one 400 wide gives 360.
    float width = std::min(window.width * 0.9f, fontSize * 24);
    float textWidth = width - 2 * padding;

    Label* title =
        createLabel(alert.title, fontSize * 1.15f, {textWidth, 0}, TextAlignment::center, boldFontName);
    Label* message =
        alert.message.empty() ? nullptr : createLabel(alert.message, fontSize, {textWidth, 0}, TextAlignment::center);
    float fieldHeight = fontSize * 1.8f;
    float buttonHeight = fontSize * 2.2f;
    // The title sits in the panel's band, as a panel of the game carries its heading.
    float band = title ? title->getContentSize().height + padding : 0;

    // This sum mirrors the layout steps below, so a part added there needs its height and padding
    // here too.
    float height = band + padding;
    if (message) height += message->getContentSize().height + padding;
    if (alert.hasTextField) height += fieldHeight + padding;
    height += buttonHeight + padding;
    if (!initOverlay({width, std::min(height, window.height)}, band)) return false;

    // Laid out from the top of the panel down.
    Node* panel = getPanel();
    float top = panel->getContentSize().height;
    if (title) {
        title->setAnchorPoint({0.5f, 0.5f});
        title->setPosition(width / 2, top - band / 2);
        panel->addChild(title);
        top -= band + padding;
    }
    if (message) {
        message->setAnchorPoint({0, 1});
        message->setPosition(padding, top);
        panel->addChild(message);
        top -= message->getContentSize().height + padding;
    }
    if (alert.hasTextField) {
        DialogPicture::Look look;
        look.fill = {255, 255, 255, 255};
        look.outline = {120, 140, 160, 255};
        look.outlineWidth = 2;
        look.radius = fieldHeight / 4;
        if (Sprite* field = DialogPicture::create({textWidth, fieldHeight}, look)) {
            field->setPosition(padding, top - fieldHeight);
            panel->addChild(field);
            _field = field;
            _textLabel = createLabel("", fontSize, {}, TextAlignment::left);
            if (_textLabel) {
                _textLabel->setAnchorPoint({0, 0.5f});
                _textLabel->setPosition(padding + fontSize / 2, top - fieldHeight / 2);
                panel->addChild(_textLabel);
            }
        }
        // Runs even when the field's sprite could not be made, so getText still answers.
        setText(alert.text);
    }

    // Counting at least one button avoids a division by zero. With textWidth 400, padding 20 and
    // three buttons, each is (400 - 40) / 3 = 120 wide, starting at 20, 160 and 300.
    std::size_t count = std::max<std::size_t>(alert.buttons.size(), 1);
    float buttonWidth = (textWidth - padding * (count - 1)) / count;
    for (std::size_t i = 0; i < alert.buttons.size(); ++i) {
        addButton(alert.buttons[i],
                  {padding + i * (buttonWidth + padding), padding, buttonWidth, buttonHeight});
    }
    return true;
}

Rect AlertOverlay::getFieldFrame() const
{
    if (!_field) return {};
    const Size size = _field->getContentSize();
    // Both corners are converted because the field's sprite carries a scale, which its content
    // size leaves out.
    const Vec2 low = _field->convertToWorldSpace({0, 0});
    const Vec2 high = _field->convertToWorldSpace({size.width, size.height});
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void AlertOverlay::setText(const std::string& text)
{
    _text = text;
    if (_textLabel) _textLabel->setString(text + "|");
}

}  // namespace engine
