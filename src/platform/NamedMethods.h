// Named methods: deferred calls, intervals and server callbacks name their handler as text.
// Each class keeps one static table from name to member function; an unknown name is
// reported once per class and name and otherwise ignored.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/Value.h"

namespace platform {

// Anything that can be called by method name. `args` is the single argument of the call:
// undefined for "no argument", otherwise usually an array or a record.
class NamedMethods {
public:
    virtual ~NamedMethods() = default;
    // True when the name was found and called.
    virtual bool invoke(std::string_view name, const Value& args) = 0;
};

// How many unknown class/name pairs are remembered, and how much of a name a log line shows.
inline constexpr std::size_t kRememberedUnknownNames = 256;
inline constexpr std::size_t kLoggedNameBytes = 64;

// A name as a log line may carry it: cut after kLoggedNameBytes (with its length said), and
// control characters, bytes outside printable ASCII and the backslash written as \xNN, so
// a name from a peer can neither forge log lines nor grow them without end.
std::string loggableName(std::string_view name);

// The class/name pairs already reported, up to `cap`: each is logged once; once the cap is
// reached, one line says that further unknown names are not listed, and nothing more is kept.
class UnknownNames {
public:
    explicit UnknownNames(std::size_t cap = kRememberedUnknownNames) : cap_(cap) {}
    void report(std::string_view className, std::string_view name);
    std::size_t remembered() const { return reported_.size(); }

private:
    std::set<std::string, std::less<>> reported_;
    std::size_t cap_;
    bool full_ = false;
};

// Logs "no method <name> on <class>" the first time a class/name pair is missed (one record
// of the pairs for the whole run).
void reportUnknownMethod(std::string_view className, std::string_view name);

template <class T>
class MethodTable {
public:
    using Method = void (T::*)(const Value&);

    MethodTable(std::string className, std::initializer_list<std::pair<std::string_view, Method>> entries)
        : className_(std::move(className)) {
        for (const auto& [name, method] : entries) methods_.emplace(std::string(name), method);
    }

    bool has(std::string_view name) const { return methods_.find(std::string(name)) != methods_.end(); }

    // Calls without reporting a miss: for subclasses that try their own table before the base's.
    bool tryInvoke(T& target, std::string_view name, const Value& args) const {
        auto it = methods_.find(std::string(name));
        if (it == methods_.end()) return false;
        (target.*(it->second))(args);
        return true;
    }

    bool invoke(T& target, std::string_view name, const Value& args) const {
        if (tryInvoke(target, name, args)) return true;
        reportUnknownMethod(className_, name);
        return false;
    }

    const std::string& className() const { return className_; }

private:
    std::string className_;
    std::unordered_map<std::string, Method> methods_;
};

}  // namespace platform
