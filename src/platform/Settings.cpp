/*
 * Parses settings text into a map of strings and converts a value only when a getter asks for it.
 * Bad input is tolerated: a malformed line is skipped, and a number or boolean that does not
 * convert gives the caller's fallback. Loading from a file also records that file's folder,
 * against which relative paths are later resolved. The user folder functions at the end are
 * independent of the map and make their folder private on each call.
 */
#include "platform/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"
#include "platform/PrivateFiles.h"

namespace platform {
namespace {

// Returns a view into the caller's text, so that text must outlive the result. Dropping '\r' makes
// files with CRLF line ends read the same.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A variable that is set but empty counts as unset. With only HOME=/home/user, the data folder
// becomes /home/user/.local/share/poker.
std::string xdgDir(const char* variable, const char* fallbackUnderHome) {
    std::filesystem::path base;
    if (const char* v = std::getenv(variable); v && *v) {
        base = v;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / fallbackUnderHome;
    } else {
        base = std::filesystem::temp_directory_path();
    }
    std::filesystem::path dir = base / "poker";
    // The client's own folder holds the store and the credentials: it is the user's alone.
    std::string why;
    // A failure is only logged; the path is returned all the same.
    if (!makePrivateFolder(dir.string(), &why)) log::warning("settings", why);
    return dir.string();
}

}  // namespace

// A line without '=' does not stop the parse. Only the first such line is reported, and only if
// `error` came in empty. When a key repeats, the last value wins, whatever the sections.
Settings Settings::parse(std::string_view text, std::string* error) {
    Settings s;
    std::string section;
    std::size_t lineNo = 0;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        line = trim(line);
        // Comments are recognised only at the start of a line: "a = 1 # x" keeps "1 # x" as its
        // value.
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        // A lone "[" fails the second test, so the line has at least two characters and the length
        // below cannot wrap.
        if (line.front() == '[' && line.back() == ']') {
            section = std::string(trim(line.substr(1, line.size() - 2)));
            continue;
        }
        // The first '=' splits the line, so "a = b=c" gives the value "b=c".
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            if (error && error->empty()) *error = "line " + std::to_string(lineNo) + ": expected key = value";
            continue;
        }
        std::string key(trim(line.substr(0, eq)));
        std::string value(trim(line.substr(eq + 1)));
        if (section == "secrets") log::registerSecret(value);
        s.values_[key] = value;
    }
    return s;
}

std::optional<Settings> Settings::loadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read settings file " + path;
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string parseError;
    Settings s = parse(buffer.str(), &parseError);
    if (!parseError.empty()) log::warning("settings", path + ": " + parseError);
    // Made absolute now, so a later change of the working folder does not move relative settings.
    s.baseDir_ = std::filesystem::absolute(std::filesystem::path(path)).parent_path().string();
    return s;
}

std::string Settings::get(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(std::string(key));
    return it == values_.end() ? std::string(fallback) : it->second;
}

// The whole value must be a number: "30" gives 30, "30s" the fallback. Empty text needs its own
// test because strtoll also stops at the terminator there.
long long Settings::getInt(std::string_view key, long long fallback) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return fallback;
    char* end = nullptr;
    long long v = std::strtoll(it->second.c_str(), &end, 10);
    return (end && *end == '\0' && !it->second.empty()) ? v : fallback;
}

// The words are matched exactly, case included, so "True" gives the fallback.
bool Settings::getBool(std::string_view key, bool fallback) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return fallback;
    const std::string& v = it->second;
    if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
    if (v == "0" || v == "false" || v == "no" || v == "off") return false;
    return fallback;
}

// "a, ,b" gives "a" and "b"; a missing key gives an empty list.
std::vector<std::string> Settings::getList(std::string_view key) const {
    std::vector<std::string> out;
    std::string_view v = values_.count(std::string(key)) ? std::string_view(values_.at(std::string(key))) : std::string_view{};
    while (!v.empty()) {
        std::size_t comma = v.find(',');
        std::string_view item = trim(v.substr(0, comma));
        if (!item.empty()) out.emplace_back(item);
        if (comma == std::string_view::npos) break;
        v = v.substr(comma + 1);
    }
    return out;
}

// The fallback is resolved like a stored value. Empty stays empty, so an unset path does not turn
// into the base folder.
std::string Settings::getPath(std::string_view key, std::string_view fallback) const {
    std::string v = get(key, fallback);
    if (v.empty()) return v;
    std::filesystem::path p(v);
    if (p.is_relative() && !baseDir_.empty()) p = std::filesystem::path(baseDir_) / p;
    return p.string();
}

std::string userDataDir() { return xdgDir("XDG_DATA_HOME", ".local/share"); }
std::string userConfigDir() { return xdgDir("XDG_CONFIG_HOME", ".config"); }

}  // namespace platform
