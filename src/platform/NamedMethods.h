// Named methods: deferred calls, intervals and server callbacks name their handler as text.
// Each class keeps one static table from name to member function; an unknown name is
// reported once per class and name and otherwise ignored.
#pragma once

#include <initializer_list>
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

// Logs "no method <name> on <class>" the first time a class/name pair is missed.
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
