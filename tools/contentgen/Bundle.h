// Bundle: the settings bundle read as JSON, and the record sets the manifest expands its
// data-driven entries over (routes, stages, passenger types, souvenirs, behaviours, ...).
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace contentgen {

using Json = nlohmann::ordered_json;

class Bundle {
public:
    // Reads an XML property list; an empty path gives an empty bundle. False (and one log line)
    // when the file cannot be read or parsed.
    bool load(const std::string& path);
    // The records of a named set; an unknown name gives an empty list.
    const std::vector<Json>& records(const std::string& set) const;
    const Json& root() const { return root_; }

private:
    void buildSets();
    Json root_ = Json::object();
    std::map<std::string, std::vector<Json>> sets_;
};

}  // namespace contentgen
