// LocalHttpsServer: starts tests/platform/support/https_test_server.py on free loopback
// ports, with a test CA and certificates made for the run by the openssl command.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

class LocalHttpsServer {
public:
    enum class Port { Trusted, Untrusted, WrongHost, Plain };

    LocalHttpsServer() = default;
    ~LocalHttpsServer() { stop(); }
    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    // Makes the certificates and starts the server; false with the reason on failure.
    bool start(std::string* error);
    void stop();

    int port(Port which) const;
    // "https://127.0.0.1:<port><path>" ("http://" for the plain port).
    std::string url(Port which, const std::string& path) const;
    std::string caFile() const { return dir_ + "/ca.pem"; }

private:
    std::string dir_;
    pid_t pid_ = -1;
    int ports_[4] = {0, 0, 0, 0};
};

// Runs a program with an argument vector (no shell), output discarded; its exit status.
int runProgram(const std::vector<std::string>& argv);

}  // namespace testing_support
