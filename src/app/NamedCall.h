// Calling a handler by name on a target, with failures contained: a handler that throws is
// reported once per class of target and method name, and the caller learns how the call went,
// so that a queue can drop a failing record instead of running it again every frame.
#pragma once

#include <functional>
#include <string_view>

#include "platform/NamedMethods.h"
#include "platform/Value.h"

namespace app {

enum class CallOutcome { Called, Unknown, Failed };

// `where` names the queue or timer that makes the call, for the log line.
CallOutcome callNamed(platform::NamedMethods& target, std::string_view method, const platform::Value& args,
                      std::string_view where);

// Runs a step called from a timer or an event (a hook of a later part, a start action) so
// that a failure is logged once and never leaves the frame loop as an exception.
void runContained(std::string_view what, const std::function<void()>& step);

// A screen or step of a part that is not built yet was asked for: logged once per name, and
// nothing else happens.
void reportNotBuilt(std::string_view what);

}  // namespace app
