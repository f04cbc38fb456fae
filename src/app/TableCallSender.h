// The way calls reach the table server: the table connection (built with the table) answers
// to this interface, so the paced call queue of `timers` can be tested with a fake.
#pragma once

#include <functional>
#include <string>

#include "platform/Value.h"

namespace app {

// The two answers of a remote call.
struct Responder {
    std::function<void(const platform::Value&)> result;
    std::function<void(const platform::Value&)> fault;
};

class TableCallSender {
public:
    virtual ~TableCallSender() = default;
    // False when the call could not be sent (no connection); the call is then lost.
    virtual bool call(const std::string& method, const Responder& responder, const platform::ValueArray& args) = 0;
    // Closes the connection if it is connected (no leave call is sent).
    virtual void close() {}
};

}  // namespace app
