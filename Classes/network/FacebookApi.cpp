/*
 * Passes Facebook session calls to the host as named messages and reads its answers as text. login
 * reports its outcome through the registered callback, so its `true` says only that the request
 * was sent. No session state is kept here: each question goes to the host again.
 */
#include "network/FacebookApi.h"

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "host/HostBridge.h"

bool FacebookApi::login(bool allowLoginUI, engine::Ref* target, engine::Selector selector)
{
    if (!allowLoginUI) return false;
    engine::HostBridge* bridge = engine::HostBridge::getInstance();
    // Clearing the group first drops the target of an earlier login. The callback is registered
    // before the send, so it is there when the host answers.
    bridge->removeGroup(callbackGroup);
    bridge->registerCallback(callbackGroup, "fbLoginSelector", target, selector);
    const nlohmann::ordered_json parameters = {{"to_be_called", "fbLoginSelector"},
                                               {"use_handler", "use_handler"}};
    bridge->send("fbLogin", parameters.dump());
    return true;
}

void FacebookApi::requestMe(engine::Ref*, engine::Selector)
{
    engine::log("requestMe");
}

bool FacebookApi::isFacebookLoggedIn()
{
    const std::string answer = engine::HostBridge::getInstance()->send("isSessionValid", "");
    engine::log("isFacebookLoggedIn:%s", answer.c_str());
    return answer == "1";
}

std::string FacebookApi::accessToken()
{
    return engine::HostBridge::getInstance()->send("accessToken", "");
}

void FacebookApi::logout()
{
    const nlohmann::ordered_json parameters = {{"use_handler", "use_handler"}};
    engine::HostBridge::getInstance()->send("fbLogout", parameters.dump());
}
