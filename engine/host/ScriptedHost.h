// ScriptedHost: a host for tests and scripted runs. It records every message
// the game sends, answers each method with whatever the test set (or ""),
// and lets the test call the game back as the real host would.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/Host.h"

namespace engine {

class ScriptedHost : public Host {
public:
    struct Message {
        std::string method;
        nlohmann::ordered_json params;
    };

    std::string handleMessage(const std::string& method, const nlohmann::ordered_json& params) override;

    void setAnswer(const std::string& method, std::string answer) { _answers[method] = std::move(answer); }
    const std::vector<Message>& getMessages() const { return _messages; }
    // Messages with this method, oldest first.
    std::vector<Message> getMessages(const std::string& method) const;
    void removeAllMessages() { _messages.clear(); }

    // As the host would: the game receives it on the main thread (HostBridge::callBack).
    void callBack(const std::string& name, const nlohmann::ordered_json& params = nullptr);

private:
    std::map<std::string, std::string> _answers;
    std::vector<Message> _messages;
};

}  // namespace engine
