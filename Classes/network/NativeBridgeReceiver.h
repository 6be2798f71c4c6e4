// NativeBridgeReceiver: the one object the host's dialog and web view buttons
// come back to ("clickSelector"); it forwards each press to the screen that
// asked. Created on first use and kept for the whole run. Both delegates are
// borrowed; at most one is set at a time.
#pragma once

#include "base/Ref.h"
#include "network/AlertViewDelegate.h"
#include "network/WebViewDelegate.h"

class NativeBridgeReceiver : public engine::Ref {
public:
    static NativeBridgeReceiver* getInstance();
    // The instance when one exists, without creating it.
    static NativeBridgeReceiver* peekInstance();

    // Host callback: "btnIdx" (decimal text) and "inputText" (may be absent).
    void onButtonClick(engine::Ref* parameters);

    void setAlertDelegate(AlertViewDelegate* delegate) { alertDelegate = delegate; }
    void setWebViewDelegate(WebViewDelegate* delegate) { webViewDelegate = delegate; }
    AlertViewDelegate* getAlertDelegate() const { return alertDelegate; }
    WebViewDelegate* getWebViewDelegate() const { return webViewDelegate; }

private:
    NativeBridgeReceiver() = default;

    AlertViewDelegate* alertDelegate = nullptr;  // borrowed
    WebViewDelegate* webViewDelegate = nullptr;  // borrowed
};
