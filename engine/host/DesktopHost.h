// DesktopHost: the host on the Linux desktop. It answers every message the
// game sends through the HostBridge: alert dialogs (title, message, buttons
// in order, an optional text field) and a web view for the game's own pages
// drawn over the game, web addresses handed to the desktop browser, a device
// identifier kept in the data directory, the OS version, and a social session
// that is never available here.
//
// The dialogs are drawn as an AlertOverlay and a WebViewOverlay, which the
// host retains while they are shown, in the director's overlay node (made
// when there is none); they take every touch while shown. The keypad
// dispatcher gives the back key to every screen, so the shell offers it to
// dismiss() first and to the game only when that returns false, and Enter
// and Space to confirm(); it also
// feeds typed text (SDL text input) while wantsTextInput() holds and the
// mouse wheel to scrollWebView. Button presses are answered through
// HostBridge::callBack with the callback name the game gave ("clickSelector"
// unless told otherwise).
#pragma once

#include <string>
#include <vector>

#include "host/Host.h"
#include "host/UrlOpener.h"

namespace engine {

class AlertOverlay;
class WebViewOverlay;

class DesktopHost : public Host {
public:
    struct Alert {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
        bool hasTextField = false;
        std::string text;
        std::string callbackName;
    };
    struct WebPage {
        std::string url;
        std::string language;  // the reader's ("en", "zh"): parts in another are left out
        std::string text;      // the page as readable text
        std::string buttonTitle;
        std::string callbackName;
    };

    // Typed text stops growing at this many bytes.
    static constexpr std::size_t maxInputBytes = 256;
    static constexpr const char* deviceIdFileName = "device_id";
    static constexpr const char* assetPrefix = "file:///android_asset/";

    DesktopHost() = default;
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    std::string handleMessage(const std::string& method, const nlohmann::ordered_json& params) override;

    bool isShowingAlert() const { return _isShowingAlert; }
    const Alert& getAlert() const { return _alert; }
    bool isShowingWebView() const { return _isShowingWebView; }
    const WebPage& getWebPage() const { return _webPage; }
    bool hasOverlay() const { return _isShowingAlert || _isShowingWebView; }
    // The shell turns the keyboard's text input on while this holds.
    bool wantsTextInput() const { return _isShowingAlert && _alert.hasTextField; }

    // Typed UTF-8 text, appended to the alert's text field.
    void addText(const std::string& text);
    // Backspace: removes the last character of the text field.
    void removeLastCharacter();
    // Closes the alert and calls the game back with the button's index and,
    // with a text field, its text.
    void pressAlertButton(int index);
    void pressWebViewButton();
    // The back key: closes the topmost overlay without an answer, as a
    // dismissed dialog does. True when an overlay was open.
    bool dismiss();
    // Enter or Space: presses the topmost overlay's first button (yes, OK,
    // accept). True when an overlay was open.
    bool confirm();
    // Window units; positive moves on towards the end of the page.
    void scrollWebView(float dy);

    // The drawn dialogs while shown, else null.
    AlertOverlay* getAlertOverlay() const { return _alertOverlay; }
    WebViewOverlay* getWebViewOverlay() const { return _webViewOverlay; }

    UrlOpener& getUrlOpener() { return _urlOpener; }

    // A random UUID, created on first use and kept in the data directory.
    std::string getDeviceId();
    // The kernel's name and release, as uname reports them.
    static std::string getOsVersion();

private:
    void prepareAlert(const nlohmann::ordered_json& params);
    void addAlertButton(const nlohmann::ordered_json& params);
    void showAlert();
    void showWebView(const nlohmann::ordered_json& params);
    // The page text for an address: an asset page read and reduced, or a note
    // that a web address went to the browser.
    std::string loadPage(const std::string& url, const std::string& language);
    void closeAlert();
    void closeWebView();

    Alert _preparedAlert;
    bool _hasPreparedAlert = false;
    Alert _alert;
    bool _isShowingAlert = false;
    WebPage _webPage;
    bool _isShowingWebView = false;
    std::string _deviceId;
    UrlOpener _urlOpener;
    AlertOverlay* _alertOverlay = nullptr;      // retained
    WebViewOverlay* _webViewOverlay = nullptr;  // retained
};

}  // namespace engine
