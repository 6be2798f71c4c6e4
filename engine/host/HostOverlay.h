// HostOverlay: the common part of the desktop host's dialogs drawn over the
// game, in the look of the game's own dialogs: the game's light veil over the
// window (unless the screen below already lies under one, so it is veiled
// once), a centred rounded panel, and pill buttons on it, the first (the
// answer Enter gives) in amber. While it is in the running scene it takes
// every touch before the game does (it is modal), and lifting a finger on the
// button it went down on calls the button handler with the button's index.
// Its children are its own nodes; the handler is set by the host that shows it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "input/TargetedTouchDelegate.h"
#include "scene/Node.h"
#include "text/TextAlignment.h"

namespace engine {

class Label;

class HostOverlay : public Node, public TargetedTouchDelegate {
public:
    // Ahead of every menu of the game.
    static constexpr int touchPriority = -1024;
    static constexpr const char* fontName = "Arial";
    // Titles and button titles.
    static constexpr const char* boldFontName = "Arial Bold";

    using ButtonHandler = std::function<void(int index)>;
    void setButtonHandler(ButtonHandler handler) { _buttonHandler = std::move(handler); }

    std::size_t getButtonCount() const { return _buttons.size(); }
    // In window coordinates, where a tap presses the button.
    Vec2 getButtonCenter(int index) const;
    // Whether it laid its veil (the screen below had none of its own).
    bool isVeiling() const { return _isVeiling; }
    // The text size that reads well at the current window height.
    static float getFontSize();

    void onEnter() override;
    void onExit() override;
    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

protected:
    // The ink every text on the panel is drawn in.
    static Color3B getTextColor();
    static Label* createLabel(const std::string& text, float fontSize, Size box, TextAlignment alignment,
                              const char* font = fontName);

    // Veils the window and centres a panel of this size, with a title band of
    // `bandHeight` across its top (none when 0).
    bool initOverlay(Size panelSize, float bandHeight = 0);
    // Children go on it in its own coordinates, from its bottom left corner.
    Node* getPanel() const { return _panel; }
    // A button on the panel; `frame` is in the panel's coordinates.
    void addButton(const std::string& title, const Rect& frame);
    // A finger dragged by `dy` window units (up is positive) over the panel.
    virtual void dragged(float dy) {}

private:
    int buttonAt(Vec2 windowPoint) const;
    void highlight(int index);

    Node* _panel = nullptr;           // child
    std::vector<Node*> _buttons;      // children of the panel
    std::vector<Node*> _buttonFaces;  // each button's picture, its child
    bool _isVeiling = false;
    int _pressedButton = -1;
    ButtonHandler _buttonHandler;
};

}  // namespace engine
