// Host: what answers the messages the game sends through the HostBridge
// (dialogs, the web view, URL opening, device facts, the social session).
// The bridge owns the host it is given. A host calls back into the game with
// HostBridge::callBack, from any thread.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Host {
public:
    virtual ~Host() = default;

    // Answers one message on the main thread; params is a JSON object (empty
    // when the message has none). The answer is "" for messages that answer
    // nothing.
    virtual std::string handleMessage(const std::string& method, const nlohmann::ordered_json& params) = 0;
};

}  // namespace engine
