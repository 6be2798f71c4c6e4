// NativeBridge: the messages that ask the host for native dialogs, its web
// view and device facts. Static functions over the engine's HostBridge; the
// button presses come back through NativeBridgeReceiver. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "base/Geometry.h"
#include "network/AlertViewDelegate.h"
#include "network/WebViewDelegate.h"

class NativeBridge {
public:
    // The bridge group "clickSelector" is registered in.
    static constexpr const char* callbackGroup = "NativeBridge";

    // Prepares a dialog with its first button; with inputText it shows a text
    // field holding it.
    static void createAlert(const std::string& title, const std::string& message,
                            const std::string& buttonTitle,
                            const std::optional<std::string>& inputText = std::nullopt);
    // Appends a button to the prepared dialog; buttons count from 0 in the
    // order added, the createAlert button first. Returns 1.
    static int addAlertButton(const std::string& title);
    // Shows the prepared dialog; its button press goes to `delegate` (borrowed).
    static void showAlert(AlertViewDelegate* delegate);
    // Shows a page with one button; the host decides the frame, so `rect` is
    // not sent. The press goes to `delegate` (borrowed, may be null).
    static void showWebView(const std::string& url, const engine::Rect& rect, const std::string& buttonTitle,
                            WebViewDelegate* delegate);

    // A stable device identifier.
    static std::string getOpenUDID();
    static std::string getOSVersion();
};
