// FacebookApi: the Facebook session as the host keeps it: log in, ask whether
// a session is open, read its access token, log out. Static functions over
// the engine's HostBridge; main thread only. The access token is a secret and
// is never written to the log.
#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Selector.h"

class FacebookApi {
public:
    static constexpr const char* callbackGroup = "FacebookApi";

    // With allowLoginUI false nothing is sent and false is returned. Otherwise
    // the host logs in and calls target->selector with the profile ("name",
    // "id") or with null; this replaces any earlier login callback.
    static bool login(bool allowLoginUI, engine::Ref* target, engine::Selector selector);
    // The profile is not fetched; only a log line says it was asked for.
    static void requestMe(engine::Ref* target, engine::Selector selector);
    // True exactly when the host answers "1".
    static bool isFacebookLoggedIn();
    static std::string accessToken();
    static void logout();
};
