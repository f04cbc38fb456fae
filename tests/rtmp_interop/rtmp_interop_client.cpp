// The client half of the interoperability check: connects to the given address with a
// connect record, makes one call larger than a chunk, checks the answer (larger than the
// server's chunk size), closes and expects exactly one Closed. Exit code 0 when all held.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/Clock.h"
#include "platform/rtmp/NetConnection.h"

using namespace platform;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <rtmp url>\n", argv[0]);
        return 2;
    }
    SystemClock clock;
    RtmpEnvironment env;
    env.clock = &clock;
    NetConnection nc(env);
    std::vector<std::string> codes;
    nc.setStatusListener([&](const Value& info) { codes.push_back(info.text("code")); });
    Value record = Value::object({{"type", "2"}, {"mobil", 1}, {"uname", "ana"}, {"premium", false}});
    if (!nc.connect(argv[1], {record})) return 3;

    auto pollUntil = [&](auto done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < end) {
            nc.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    if (!pollUntil([&] { return !codes.empty(); }) || codes[0] != "NetConnection.Connect.Success") {
        std::fprintf(stderr, "connect: %s\n", codes.empty() ? "no answer" : codes[0].c_str());
        return 4;
    }
    Value answer;
    bool answered = false;
    nc.call("call", NetConnection::Responder{[&](const Value& v) { answer = v, answered = true; }, nullptr},
            {Value(std::string(20000, 'a'))});
    if (!pollUntil([&] { return answered; })) {
        std::fprintf(stderr, "no answer to the call\n");
        return 5;
    }
    int bad = 0;
    auto check = [&](bool ok, const char* what) {
        if (!ok) std::fprintf(stderr, "answer: %s\n", what), ++bad;
    };
    check(answer.text("app") == "holdemv2/c2m15", "app");
    check(answer.text("tcUrl") == argv[1], "tcUrl");
    check(answer["objectEncoding"] == Value(0), "objectEncoding");
    check(answer.text("uname") == "ana", "uname from the connect record");
    check(answer["len"] == Value(20000), "length of the call's argument");
    check(answer.text("big1") == std::string(30000, 'b'), "big1");
    check(answer.text("big2") == std::string(30000, 'c'), "big2");
    check(answer.text("big3") == std::string(30000, 'd'), "big3");
    // The server's ping came right after its _result, so its answer went out before the call.
    nc.close();
    for (int i = 0; i < 50; ++i) nc.poll();
    check(codes.size() == 2 && codes[1] == "NetConnection.Connect.Closed", "one Closed after close()");
    return bad == 0 ? 0 : 6;
}
