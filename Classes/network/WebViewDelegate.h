// WebViewDelegate: a screen that asked for the host's web view and hears its
// button. NativeBridgeReceiver borrows it; a delegate that goes away first
// takes itself off the receiver, so a late press reaches nobody.
#pragma once

class WebViewDelegate {
public:
    virtual void webViewClickedButtonAtIndex(int index) = 0;

protected:
    WebViewDelegate() = default;
    WebViewDelegate(const WebViewDelegate&) = default;
    WebViewDelegate& operator=(const WebViewDelegate&) = default;
    virtual ~WebViewDelegate();
};
