#include "platform/NamedMethods.h"

#include <set>

#include "platform/Log.h"

namespace platform {

void reportUnknownMethod(std::string_view className, std::string_view name) {
    static std::set<std::string> reported;
    std::string key = std::string(className) + "." + std::string(name);
    if (!reported.insert(key).second) return;
    log::warning("methods", "no method " + std::string(name) + " on " + std::string(className));
}

}  // namespace platform
