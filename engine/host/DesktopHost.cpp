/*
 * Turns the game's messages into dialogs, browser calls and text answers, and turns key presses
 * and clicks back into callbacks. An alert is built in two stages: createAlert and addAlertButton
 * fill a prepared alert, and showAlert moves it into the shown one, so a new alert can be
 * assembled while another is still open. The showing flags, not the overlay pointers, decide
 * whether a dialog can be answered. Typed text is changed in the shown alert first and then copied
 * to its overlay. Pressing a button closes the dialog before the game is called back.
 */
#include "host/DesktopHost.h"

#include <sys/utsname.h>

#include <cctype>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/RandomSource.h"
#include "host/AlertOverlay.h"
#include "host/HostBridge.h"
#include "host/HtmlText.h"
#include "host/WebViewOverlay.h"
#include "scene/Director.h"

namespace engine {

namespace {

std::string textParam(const nlohmann::ordered_json& params, const char* name,
                      const std::string& fallback = "")
{
    auto found = params.find(name);
    if (found == params.end()) return fallback;
    if (found->is_string()) return found->get<std::string>();
    if (found->is_null()) return fallback;
    // Other JSON values come back as their JSON text, so the number 5 gives "5" and true gives
    // "true".
    return found->dump();
}

// Checks the 8-4-4-4-12 layout with hex digits of either case; the version and variant digits are
// not looked at.
bool isDeviceId(const std::string& text)
{
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool isDash = i == 8 || i == 13 || i == 18 || i == 23;
        if (isDash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::string createDeviceId()
{
    // From the process's random source, so a seeded run makes the same identifier.
    unsigned char bytes[16];
    for (unsigned char& byte : bytes)
        byte = static_cast<unsigned char>(RandomSource::getInstance()->nextUint32());
    // The mask keeps the low four bits and sets the high ones: 0xAB becomes 0x4B, so the third
    // group starts with 4.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4: random
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // the RFC 4122 variant
    static const char digits[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 16; ++i) {
        // Two digits a byte put these dashes at positions 8, 13, 18 and 23, where isDeviceId
        // expects them when the file is read back.
        if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
        id += digits[bytes[i] >> 4];
        id += digits[bytes[i] & 0x0F];
    }
    return id;
}

// The director's overlay node, made when there is none yet.
Node* overlayRoot()
{
    Director* director = Director::getInstance();
    if (!director->getOverlay()) {
        Node* root = Node::create();
        if (!root) return nullptr;
        root->setContentSize(director->getWindowSize());
        director->setOverlay(root);
    }
    return director->getOverlay();
}

// Alerts are drawn above the web view, as they are answered first.
constexpr int webViewZOrder = 1000;
constexpr int alertZOrder = 1001;

std::string callbackJson(const nlohmann::ordered_json& params)
{
    // By default dump throws on text that is not valid UTF-8; with replace, the broken bytes
    // become the replacement character and the callback still goes out.
    return params.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

// The overlays' button handlers capture this host, so they have to be cleared before it goes away.
DesktopHost::~DesktopHost()
{
    closeAlert();
    closeWebView();
}

// Clears the flag even when no overlay was drawn, and drops the handler before letting go of the
// node. The contents of _alert stay, because pressAlertButton reads them afterwards.
void DesktopHost::closeAlert()
{
    _isShowingAlert = false;
    if (!_alertOverlay) return;
    _alertOverlay->setButtonHandler(nullptr);
    _alertOverlay->removeFromParent();
    releaseAndClear(_alertOverlay);
}

void DesktopHost::closeWebView()
{
    _isShowingWebView = false;
    if (!_webViewOverlay) return;
    _webViewOverlay->setButtonHandler(nullptr);
    _webViewOverlay->removeFromParent();
    releaseAndClear(_webViewOverlay);
}

std::string DesktopHost::handleMessage(const std::string& method, const nlohmann::ordered_json& params)
{
    if (method == "createAlert") {
        prepareAlert(params);
    } else if (method == "addAlertButton") {
        addAlertButton(params);
    } else if (method == "showAlert") {
        showAlert();
    } else if (method == "showWebView") {
        showWebView(params);
    } else if (method == "openURL") {
        return _urlOpener.open(textParam(params, "url")) ? "1" : "0";
    } else if (method == "getOpenUDID") {
        return getDeviceId();
    } else if (method == "getOSVersion") {
        return getOsVersion();
    } else if (method == "fbLogin") {
        // There is no social network session on the desktop: the login ends
        // at once without a profile.
        HostBridge::callBack(textParam(params, "to_be_called", "fbLoginSelector"), "");
    } else if (method == "isSessionValid") {
        return "0";
    } else if (method == "accessToken" || method == "fbLogout") {
        return "";
    } else {
        log("DesktopHost: unknown message %s", method.c_str());
    }
    return "";
}

void DesktopHost::prepareAlert(const nlohmann::ordered_json& params)
{
    _preparedAlert = Alert();
    _preparedAlert.title = textParam(params, "title");
    _preparedAlert.message = textParam(params, "message");
    // The first button comes with createAlert and has index 0; those from addAlertButton follow
    // from 1 in the order they arrive.
    _preparedAlert.buttons.push_back(textParam(params, "btnTitle"));
    // The key's presence alone asks for a text field, so an empty or null inputText still gives
    // one.
    _preparedAlert.hasTextField = params.contains("inputText");
    _preparedAlert.text = textParam(params, "inputText");
    if (_preparedAlert.text.size() > maxInputBytes) _preparedAlert.text.resize(maxInputBytes);
    _preparedAlert.callbackName = textParam(params, "to_be_called", "clickSelector");
    _hasPreparedAlert = true;
}

void DesktopHost::addAlertButton(const nlohmann::ordered_json& params)
{
    if (!_hasPreparedAlert) {
        log("DesktopHost: addAlertButton without createAlert");
        return;
    }
    _preparedAlert.buttons.push_back(textParam(params, "btnTitle"));
}

void DesktopHost::showAlert()
{
    if (!_hasPreparedAlert) {
        log("DesktopHost: showAlert without createAlert");
        return;
    }
    // An alert still open is replaced without its callback being called.
    closeAlert();
    _alert = std::move(_preparedAlert);
    _hasPreparedAlert = false;
    // Set whether or not the overlay can be made: without a drawn dialog, confirm() and dismiss()
    // can still end the alert.
    _isShowingAlert = true;
    _alertOverlay = retained(AlertOverlay::create(_alert));
    Node* root = overlayRoot();
    if (_alertOverlay && root) {
        _alertOverlay->setButtonHandler([this](int index) { pressAlertButton(index); });
        root->addChild(_alertOverlay, alertZOrder);
    }
}

void DesktopHost::showWebView(const nlohmann::ordered_json& params)
{
    closeWebView();
    _webPage = WebPage();
    _webPage.url = textParam(params, "url");
    _webPage.buttonTitle = textParam(params, "btnTitle", "OK");
    _webPage.callbackName = textParam(params, "to_be_called", "clickSelector");
    _webPage.language = textParam(params, "lang", "");
    // The text must be loaded before the overlay is created from the page. For a web address this
    // call also opens the browser.
    _webPage.text = loadPage(_webPage.url, _webPage.language);
    _isShowingWebView = true;
    _webViewOverlay = retained(WebViewOverlay::create(_webPage));
    Node* root = overlayRoot();
    if (_webViewOverlay && root) {
        _webViewOverlay->setButtonHandler([this](int) { pressWebViewButton(); });
        root->addChild(_webViewOverlay, webViewZOrder);
    }
}

std::string DesktopHost::loadPage(const std::string& url, const std::string& language)
{
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    if (url.rfind(assetPrefix, 0) == 0) {
        std::string name = url.substr(std::char_traits<char>::length(assetPrefix));
        // Only the game's own assets: no way out of the asset folders.
        bool isInside = !name.empty() && name[0] != '/' && name.find("..") == std::string::npos;
        std::string path = isInside ? FileUtils::getInstance()->fullPathForFilename(name) : "";
        if (path.empty()) {
            log("DesktopHost: no page %s", url.c_str());
            return "This page is missing.";
        }
        return HtmlText::reduce(FileUtils::getInstance()->getStringFromFile(path), language);
    }
    if (UrlOpener::isWebAddress(url)) {
        if (_urlOpener.open(url)) return "The page opened in your web browser.";
        return "Open this address in your web browser:\n" + url;
    }
    log("DesktopHost: cannot show %s", url.c_str());
    return "This page cannot be shown.";
}

void DesktopHost::addText(const std::string& text)
{
    if (!wantsTextInput()) return;
    for (char c : text) {
        // Control characters are keys, not text.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
        // The limit is tested for each byte, so it can fall in the middle of a UTF-8 sequence; the
        // code after the loop repairs that.
        if (_alert.text.size() >= maxInputBytes) break;
        _alert.text += c;
    }
    // Never leave half a character behind when the limit cut a sequence.
    std::size_t end = _alert.text.size();
    // Steps back over continuation bytes to the last lead byte, then compares the length it
    // announces with the bytes present. If the limit leaves 0xC3 as byte 256, the lead wants two
    // bytes and has one, so the text is cut to 255.
    std::size_t start = end;
    while (start > 0 && (static_cast<unsigned char>(_alert.text[start - 1]) & 0xC0) == 0x80) --start;
    if (start > 0) {
        unsigned char lead = static_cast<unsigned char>(_alert.text[start - 1]);
        std::size_t wanted = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (end - (start - 1) < wanted) _alert.text.resize(start - 1);
    }
    if (_alertOverlay) _alertOverlay->setText(_alert.text);
}

void DesktopHost::removeLastCharacter()
{
    if (!wantsTextInput() || _alert.text.empty()) return;
    // Goes back from the last byte to the start of its character: "aé" is three bytes, the last is
    // a continuation byte, so the cut falls at 1 and "a" remains.
    std::size_t end = _alert.text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(_alert.text[end]) & 0xC0) == 0x80) --end;
    _alert.text.resize(end);
    if (_alertOverlay) _alertOverlay->setText(_alert.text);
}

void DesktopHost::pressAlertButton(int index)
{
    if (!_isShowingAlert || index < 0 || index >= static_cast<int>(_alert.buttons.size())) return;
    // Closing comes first and clears the showing flag, so a second press of the same alert is
    // ignored by the check above.
    closeAlert();
    nlohmann::ordered_json params{{"btnIdx", std::to_string(index)}};
    if (_alert.hasTextField) params["inputText"] = _alert.text;
    HostBridge::callBack(_alert.callbackName, callbackJson(params));
}

void DesktopHost::pressWebViewButton()
{
    if (!_isShowingWebView) return;
    closeWebView();
    HostBridge::callBack(_webPage.callbackName, callbackJson({{"btnIdx", "0"}}));
}

bool DesktopHost::dismiss()
{
    // The alert is drawn above the web view, so it goes first.
    if (_isShowingAlert) {
        closeAlert();
        return true;
    }
    if (_isShowingWebView) {
        closeWebView();
        return true;
    }
    return false;
}

bool DesktopHost::confirm()
{
    if (_isShowingAlert) {
        // Index 0 exists for every shown alert, since prepareAlert adds a button even when its
        // title is empty.
        pressAlertButton(0);
        return true;
    }
    if (_isShowingWebView) {
        pressWebViewButton();
        return true;
    }
    return false;
}

void DesktopHost::scrollWebView(float dy)
{
    if (_webViewOverlay) _webViewOverlay->scrollBy(dy);
}

// Looks in memory first, then in the file, and makes a new identifier only when neither holds a
// well-formed one.
std::string DesktopHost::getDeviceId()
{
    if (!_deviceId.empty()) return _deviceId;
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->getWritablePath() + deviceIdFileName;
    std::string stored = files->fullPathForFilename(path).empty() ? "" : files->getStringFromFile(path);
    while (!stored.empty() && std::isspace(static_cast<unsigned char>(stored.back()))) stored.pop_back();
    if (isDeviceId(stored)) {
        _deviceId = stored;
        return _deviceId;
    }
    if (!stored.empty()) log("DesktopHost: %s does not hold a device id, making a new one", path.c_str());
    _deviceId = createDeviceId();
    // The newline is trimmed again on the next read. The identifier is already in _deviceId, so
    // this run keeps it whatever becomes of the write.
    files->writeStringToFile(_deviceId + "\n", path);
    return _deviceId;
}

std::string DesktopHost::getOsVersion()
{
    utsname names{};
    if (uname(&names) != 0) return "Linux";
    return std::string(names.sysname) + " " + names.release;
}

}  // namespace engine
