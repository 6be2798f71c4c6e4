/*
 * Carries named messages in both directions between the game and its host. An outgoing message is
 * parsed and answered by the host inside the call, on the caller's thread. An incoming one is
 * copied into the main thread queue and matched to a registration only when the queue runs it.
 * Sending, registering, removing and delivering use the bridge's state without a lock, so callBack
 * alone is meant for other threads.
 */
#include "host/HostBridge.h"

#include <algorithm>

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/JsonReader.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "base/String.h"

namespace engine {

namespace {

HostBridge* instance = nullptr;

// Converts depth first, so a nested value is complete before its container takes it. Numbers and
// booleans become their JSON text, 12 giving "12" and true giving "true". Null becomes an empty
// String, which a receiver cannot tell from "".
Ref* toObject(const nlohmann::ordered_json& value)
{
    if (value.is_object()) {
        Dictionary* dictionary = Dictionary::create();
        for (auto item = value.begin(); item != value.end(); ++item) {
            dictionary->setObject(toObject(item.value()), item.key());
        }
        return dictionary;
    }
    if (value.is_array()) {
        Array* array = Array::create();
        for (const nlohmann::ordered_json& item : value) array->addObject(toObject(item));
        return array;
    }
    // Read with get because dump would keep the quotes and escapes.
    if (value.is_string()) return String::create(value.get<std::string>());
    if (value.is_null()) return String::create("");
    return String::create(value.dump());
}

}  // namespace

HostBridge* HostBridge::getInstance()
{
    if (!instance) instance = new HostBridge();
    return instance;
}

void HostBridge::destroyInstance()
{
    delete instance;
    instance = nullptr;
}

HostBridge::~HostBridge()
{
    for (Registration& registration : _registrations) releaseAndClear(registration.target);
}

void HostBridge::setHost(std::unique_ptr<Host> host)
{
    _host = std::move(host);
}

std::string HostBridge::send(const std::string& method, const std::string& paramsJson)
{
    nlohmann::ordered_json params = paramsJson.empty()
                                        ? nlohmann::ordered_json::object()
                                        : JsonReader::parse(paramsJson, "the parameters of " + method);
    if (!params.is_object()) {
        log("HostBridge: %s not sent: its parameters are not a JSON object", method.c_str());
        return "";
    }
    if (!_host) {
        log("HostBridge: %s not sent: no host", method.c_str());
        return "";
    }
    return _host->handleMessage(method, params);
}

bool HostBridge::registerCallback(const std::string& group, const std::string& name, Ref* target,
                                  Selector selector)
{
    // Names are unique across groups, which is why deliver can stop at the first match.
    if (hasCallback(name)) return false;
    _registrations.push_back({group, name, retained(target), selector});
    return true;
}

void HostBridge::removeGroup(const std::string& group)
{
    std::vector<Registration> removed;
    // Moves the survivors to the front in their old order and returns where the others begin:
    // removing A from A, B, A leaves B, then both As.
    auto kept = std::stable_partition(_registrations.begin(), _registrations.end(),
                                      [&](const Registration& registration) { return registration.group != group; });
    removed.assign(kept, _registrations.end());
    _registrations.erase(kept, _registrations.end());
    // Released after the list is consistent: a target's destructor may use the bridge.
    for (Registration& registration : removed) releaseAndClear(registration.target);
}

bool HostBridge::hasCallback(const std::string& name) const
{
    return std::any_of(_registrations.begin(), _registrations.end(),
                       [&](const Registration& registration) { return registration.name == name; });
}

void HostBridge::callBack(const std::string& name, const std::string& paramsJson)
{
    // The strings are captured by value because the caller's may be gone when the queue runs this.
    // The bridge is looked up at that moment too, so a destroyed one is not touched.
    MainThreadQueue::getInstance()->post([name, paramsJson] {
        if (instance) instance->deliver(name, paramsJson);
    });
}

void HostBridge::deliver(const std::string& name, const std::string& paramsJson)
{
    auto found = std::find_if(_registrations.begin(), _registrations.end(),
                              [&](const Registration& registration) { return registration.name == name; });
    if (found == _registrations.end()) {
        log("HostBridge: nobody registered %s", name.c_str());
        return;
    }
    Ref* parameters = nullptr;
    if (!paramsJson.empty() && paramsJson != "null") {
        nlohmann::ordered_json params = JsonReader::parse(paramsJson, "the parameters of " + name);
        if (!params.is_object()) {
            log("HostBridge: %s dropped: its parameters are not a JSON object", name.c_str());
            return;
        }
        parameters = toObject(params);
        parameters->retain();
    }
    // The callback may remove its own group; the target stays alive for the call.
    Ref* target = retained(found->target);
    // Copied out before the call, since a callback that registers or removes entries changes the
    // vector and invalidates the iterator.
    Selector selector = found->selector;
    if (target && selector) (target->*selector)(parameters);
    releaseAndClear(target);
    releaseAndClear(parameters);
}

}  // namespace engine
