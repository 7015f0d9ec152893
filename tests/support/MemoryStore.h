/*
 * Keeps settings in a public map that a test can fill or inspect directly, and that goes away with
 * the object.
 */
#pragma once

#include "storage/Settings.h"

#include <map>
#include <string>

namespace vesk::test {

// Settings held in memory, as the store of a first run.
class MemoryStore : public SettingsStore {
public:
    std::string GetSetting(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const override {
        // A value saved as empty text is returned as such; defaultValue serves only missing keys
        // and is not stored.
        const auto found = values.find(section + "/" + key);
        return found == values.end() ? defaultValue : found->second;
    }
    void SaveSetting(const std::string& section, const std::string& key, const std::string& value) override {
        values[section + "/" + key] = value;
    }
    std::map<std::string, std::string> values;
};

}  // namespace vesk::test
