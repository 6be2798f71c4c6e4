/*
 * Records each incoming message before looking up its prepared answer, and passes scripted
 * callbacks on to the bridge's queue.
 */
#include "host/ScriptedHost.h"

#include "host/HostBridge.h"

namespace engine {

std::string ScriptedHost::handleMessage(const std::string& method, const nlohmann::ordered_json& params)
{
    _messages.push_back({method, params});
    auto answer = _answers.find(method);
    return answer == _answers.end() ? "" : answer->second;
}

std::vector<ScriptedHost::Message> ScriptedHost::getMessages(const std::string& method) const
{
    std::vector<Message> found;
    for (const Message& message : _messages) {
        if (message.method == method) found.push_back(message);
    }
    return found;
}

void ScriptedHost::callBack(const std::string& name, const nlohmann::ordered_json& params)
{
    // Null turns into empty text, which reaches the selector as a null parameter. With the replace
    // handler, invalid UTF-8 is substituted, where dump would otherwise throw.
    HostBridge::callBack(name, params.is_null() ? "" : params.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace engine
