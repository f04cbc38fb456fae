/*
 * Runs handlers and steps so that an exception becomes a log line instead of leaving the call.
 * callNamed also reports the outcome to its caller, while runContained swallows it. Each reporter
 * keeps its own static set of what it has logged, for the life of the process, so a step that
 * fails on every frame gives one line.
 */
#include "app/NamedCall.h"

#include <exception>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>

#include "platform/Log.h"

namespace app {

namespace {

void reportFailure(const platform::NamedMethods& target, std::string_view method, std::string_view where,
                   std::string_view what) {
    static std::set<std::pair<std::string, std::string>> reported;
    std::string cls = typeid(target).name();
    // The set is keyed by the target's dynamic type and the method. A failure of the same pair
    // from another queue or with another error text is not logged again.
    if (!reported.emplace(cls, std::string(method)).second) return;
    platform::log::error("app", std::string(where) + ": " + std::string(method) + " failed: " + std::string(what));
}

}  // namespace

void runContained(std::string_view what, const std::function<void()>& step) {
    static std::set<std::string> reported;
    auto report = [&](std::string_view why) {
        if (reported.emplace(what).second)
            platform::log::error("app", std::string(what) + " failed: " + std::string(why));
    };
    try {
        step();
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        // Catches thrown values that do not derive from std::exception and so carry no text.
        report("unknown exception");
    }
}

void reportNotBuilt(std::string_view what) {
    static std::set<std::string> reported;
    if (reported.emplace(what).second) platform::log::warning("app", std::string(what) + ": not built yet");
}

CallOutcome callNamed(platform::NamedMethods& target, std::string_view method, const platform::Value& args,
                      std::string_view where) {
    try {
        // A false result means that the target does not know the name; that is returned as Unknown
        // and not logged here.
        return target.invoke(method, args) ? CallOutcome::Called : CallOutcome::Unknown;
    } catch (const std::exception& e) {
        reportFailure(target, method, where, e.what());
    } catch (...) {
        reportFailure(target, method, where, "unknown exception");
    }
    return CallOutcome::Failed;
}

}  // namespace app
