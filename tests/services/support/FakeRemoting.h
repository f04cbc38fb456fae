// The scene's remoting connection over a fake HTTP client, for the tests of the remoting
// calls: the calls the client sent (target and argument record, decoded from the bytes it
// posted), answered by the test with a result or a fault.
#pragma once

#include <string>
#include <vector>

#include "platform/Value.h"
#include "platform/net/HttpClient.h"

namespace app {
class Scene;
}

namespace services::testing {

class FakeRemoting {
public:
    struct Call {
        std::string target;       // "UsersService.<method>"
        platform::Value record;   // the one argument record
        std::string response;     // "/N"
    };

    // Gives the scene its connection `rs`, and takes it back.
    explicit FakeRemoting(app::Scene& scene);
    ~FakeRemoting();

    // Every call sent, oldest first; the calls not answered yet.
    std::vector<Call> sent() const;
    std::vector<Call> open() const;
    std::size_t openCount() const { return http.open().size(); }
    // Answers the oldest open call (or the one at `index` among the open ones).
    bool answer(const platform::Value& result, std::size_t index = 0);
    bool fault(std::size_t index = 0);

    platform::FakeHttpClient http;

private:
    app::Scene& scene_;
    bool reply(const std::string& suffix, const platform::Value& value, std::size_t index);
};

}  // namespace services::testing
