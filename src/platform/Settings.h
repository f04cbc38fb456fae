// The settings file: hosts, access codes, keys, ids, debug accounts, the CA file.
// Format: lines of `key = value`; `[section]` lines group keys for the reader only, except
// that every key of the `[secrets]` section is registered with the logger as a secret.
// `#` and `;` start comments. Keys are unique across sections.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Settings {
public:
    // Reads a file; on failure returns nothing and puts the reason into `error`.
    static std::optional<Settings> loadFile(const std::string& path, std::string* error = nullptr);
    static Settings parse(std::string_view text, std::string* error = nullptr);

    bool has(std::string_view key) const { return values_.count(std::string(key)) != 0; }
    std::string get(std::string_view key, std::string_view fallback = "") const;
    long long getInt(std::string_view key, long long fallback = 0) const;
    bool getBool(std::string_view key, bool fallback = false) const;
    // A comma-separated value, each item trimmed, empty items dropped.
    std::vector<std::string> getList(std::string_view key) const;
    void set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
    const std::map<std::string, std::string>& values() const { return values_; }
    // The folder of the file it was read from, for relative paths (CA file, gallery); "" when parsed.
    const std::string& baseDir() const { return baseDir_; }
    // A path setting, resolved against baseDir() when relative.
    std::string getPath(std::string_view key, std::string_view fallback = "") const;

private:
    std::map<std::string, std::string> values_;
    std::string baseDir_;
};

// The user's folders (XDG base directories), created on first use, private to the user (0700).
std::string userDataDir();    // $XDG_DATA_HOME/poker or ~/.local/share/poker
std::string userConfigDir();  // $XDG_CONFIG_HOME/poker or ~/.config/poker

}  // namespace platform
