// AlertOverlay: an alert dialog of the desktop host drawn over the game: the
// title, the message, an optional text field showing what has been typed,
// and the buttons in a row in the order the game added them.
#pragma once

#include "host/DesktopHost.h"
#include "host/HostOverlay.h"

namespace engine {

class AlertOverlay : public HostOverlay {
public:
    static AlertOverlay* create(const DesktopHost::Alert& alert);
    using HostOverlay::init;
    bool init(const DesktopHost::Alert& alert);

    // Shows the text field's content, followed by the caret.
    void setText(const std::string& text);
    // What the text field shows, caret excluded; "" without a text field.
    const std::string& getText() const { return _text; }
    // The text field's box in window coordinates; empty without a text field.
    Rect getFieldFrame() const;

private:
    Node* _field = nullptr;       // child of the panel; null without a text field
    Label* _textLabel = nullptr;  // child of the panel; null without a text field
    std::string _text;
};

}  // namespace engine
