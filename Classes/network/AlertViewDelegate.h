// AlertViewDelegate: a screen that asked for a native alert and hears which
// button was pressed. NativeBridgeReceiver borrows it; a delegate that goes
// away first takes itself off the receiver, so a late press reaches nobody.
#pragma once

#include <string>

class AlertViewDelegate {
public:
    // index: the pressed button, from 0 in the order added; input: the text
    // field's content, empty when the alert has none.
    virtual void alertViewClickedButtonAtIndex(int index, const std::string& input) = 0;

protected:
    AlertViewDelegate() = default;
    AlertViewDelegate(const AlertViewDelegate&) = default;
    AlertViewDelegate& operator=(const AlertViewDelegate&) = default;
    virtual ~AlertViewDelegate();
};
