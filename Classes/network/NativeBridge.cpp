/*
 * Sends alerts, web views and device queries to the host as a method name with JSON parameters. An
 * alert takes several calls in order: createAlert, addAlertButton for each button, then showAlert.
 * Alerts and web views share one click callback, so each show call sets its own delegate on the
 * receiver and clears the other.
 */
#include "network/NativeBridge.h"

#include <nlohmann/json.hpp>

#include "data/LocalizedString.h"
#include "host/HostBridge.h"
#include "network/NativeBridgeReceiver.h"

namespace {

constexpr const char* clickCallback = "clickSelector";

std::string send(const char* method, const nlohmann::ordered_json& parameters)
{
    return engine::HostBridge::getInstance()->send(method, parameters.dump());
}

// The name registered here is the one requests carry in "to_be_called"; the two must match for a
// press to find its way back.
void registerClick()
{
    engine::HostBridge::getInstance()->registerCallback(
        NativeBridge::callbackGroup, clickCallback, NativeBridgeReceiver::getInstance(),
        engine::selector(&NativeBridgeReceiver::onButtonClick));
}

}  // namespace

void NativeBridge::createAlert(const std::string& title, const std::string& message,
                               const std::string& buttonTitle, const std::optional<std::string>& inputText)
{
    nlohmann::ordered_json parameters = {{"title", title},
                                         {"message", message},
                                         {"btnTitle", buttonTitle},
                                         {"use_handler", "use_handler"},
                                         {"to_be_called", clickCallback}};
    // An empty text still sends the key; only an absent one leaves it out, so the host can tell
    // the two apart.
    if (inputText) parameters["inputText"] = *inputText;
    send("createAlert", parameters);
}

int NativeBridge::addAlertButton(const std::string& title)
{
    send("addAlertButton",
         {{"use_handler", "use_handler"}, {"btnTitle", title}, {"to_be_called", clickCallback}});
    // A fixed result, not the button's position.
    return 1;
}

void NativeBridge::showAlert(AlertViewDelegate* delegate)
{
    NativeBridgeReceiver* receiver = NativeBridgeReceiver::getInstance();
    // Delegates and callback are in place before the alert is shown, so a press cannot meet those
    // of an earlier one.
    receiver->setAlertDelegate(delegate);
    receiver->setWebViewDelegate(nullptr);
    registerClick();
    send("showAlert", {{"use_handler", "use_handler"}});
}

void NativeBridge::showWebView(const std::string& url, const engine::Rect& rect,
                               const std::string& buttonTitle, WebViewDelegate* delegate)
{
    const nlohmann::ordered_json parameters = {{"use_handler", "use_handler"},
                                               {"url", url},
                                               {"btnTitle", buttonTitle},
                                               {"to_be_called", clickCallback},
                                               // The page's part in the button's language.
                                               {"lang", LocalizedString("PAGE_LANGUAGE")}};
    NativeBridgeReceiver* receiver = NativeBridgeReceiver::getInstance();
    receiver->setAlertDelegate(nullptr);
    receiver->setWebViewDelegate(delegate);
    // Must come before registerClick: the click callback belongs to this same group, and removing
    // the group afterwards would take it away.
    engine::HostBridge::getInstance()->removeGroup(callbackGroup);
    registerClick();
    send("showWebView", parameters);
}

std::string NativeBridge::getOpenUDID()
{
    return engine::HostBridge::getInstance()->send("getOpenUDID", "");
}

std::string NativeBridge::getOSVersion()
{
    return engine::HostBridge::getInstance()->send("getOSVersion", "");
}
