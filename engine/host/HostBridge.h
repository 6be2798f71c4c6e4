// HostBridge: the game's message channel to the host (DesktopHost on the
// desktop, ScriptedHost in tests). The game sends a method name with its
// parameters as JSON text and gets the host's text answer; the host calls the
// game back by callback name, and the bridge hands the parameters, turned
// into a Dictionary of Strings, to whoever registered that name.
//
// One process-wide instance. It owns its host and retains each registered
// target until its group is removed. Callbacks always arrive on the main
// thread, from the MainThreadQueue, never inside the send that caused them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Selector.h"
#include "host/Host.h"

namespace engine {

class HostBridge {
public:
    static HostBridge* getInstance();
    // Drops the host and every registration; callbacks still queued are dropped.
    static void destroyInstance();

    void setHost(std::unique_ptr<Host> host);
    Host* getHost() const { return _host.get(); }

    // paramsJson is a JSON object ("" counts as {}). Answers "" when there is
    // no host or the parameters are not a JSON object.
    std::string send(const std::string& method, const std::string& paramsJson);

    // When the host calls back `name`, target->selector(parameters) runs.
    // The first registration of a name wins: later ones for a name already
    // registered, in any group, are ignored until that group is removed.
    // Returns whether this registration took effect.
    bool registerCallback(const std::string& group, const std::string& name, Ref* target, Selector selector);
    void removeGroup(const std::string& group);
    bool hasCallback(const std::string& name) const;

    // For hosts, from any thread: delivers `name` to its registration on the
    // main thread. Without parameters ("" or "null") the selector receives
    // null; a JSON object arrives as a Dictionary (nested objects as
    // Dictionaries, arrays as Arrays, other values as Strings of their text).
    // Names that nobody registered by then are logged and dropped.
    static void callBack(const std::string& name, const std::string& paramsJson);

private:
    struct Registration {
        std::string group;
        std::string name;
        Ref* target = nullptr;  // retained
        Selector selector = nullptr;
    };

    HostBridge() = default;
    ~HostBridge();
    void deliver(const std::string& name, const std::string& paramsJson);

    std::unique_ptr<Host> _host;
    std::vector<Registration> _registrations;
};

}  // namespace engine
