/*
 * Makes a throwaway set of certificates in a temporary folder, runs a Python server on them as a
 * child process, and learns its ports from the file that receives the child's output. start()
 * makes the folder, the certificates and the child in that order, since each step uses files of
 * the one before, and then polls. When it fails part way, dir_ and pid_ still hold what was made,
 * and stop() clears it.
 */
#include "platform/support/LocalHttpsServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace testing_support {
namespace {

// Returns without waiting for the child, so the caller has to reap the pid with waitpid. argv
// needs at least one entry, as args[0] names the program to run.
pid_t spawn(const std::vector<std::string>& argv, const std::string& stdoutPath) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // The p variant searches PATH, which is why bare names such as "openssl" work. Failure comes
    // back as the return value, not through errno.
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int portOf(const std::string& json, const std::string& key) {
    auto at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return 0;
    // The 3 covers the two quotes and the colon around the key. A key that is not found gives 0,
    // which start() treats as a bad port line.
    return std::atoi(json.c_str() + at + key.size() + 3);
}

}  // namespace

int runProgram(const std::vector<std::string>& argv) {
    pid_t pid = spawn(argv, "/dev/null");
    if (pid < 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A child ended by a signal has no exit status, so it gives -1 and cannot pass for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool LocalHttpsServer::start(std::string* error) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/poker-https-XXXXXX";
    if (!mkdtemp(tmpl)) {
        *error = "mkdtemp failed";
        return false;
    }
    dir_ = tmpl;
    const std::string d = dir_ + "/";
    const std::vector<std::string> ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    auto req = [&](std::vector<std::string> extra) {
        std::vector<std::string> argv = {"openssl", "req"};
        argv.insert(argv.end(), ec.begin(), ec.end());
        argv.insert(argv.end(), extra.begin(), extra.end());
        return runProgram(argv) == 0;
    };
    {
        // The enclosing block closes both streams, which puts their text on disk before openssl
        // reads it.
        std::ofstream ext(d + "server.ext");
        ext << "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
        std::ofstream other(d + "other.ext");
        other << "subjectAltName=DNS:other.test\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
    }
    auto sign = [&](const std::string& name) {
        return req({"-keyout", d + name + ".key", "-out", d + name + ".csr", "-subj", "/CN=" + name}) &&
               runProgram({"openssl", "x509", "-req", "-in", d + name + ".csr", "-CA", d + "ca.pem", "-CAkey",
                           d + "ca.key", "-CAcreateserial", "-days", "2", "-out", d + name + ".pem", "-extfile",
                           d + (name == "server" ? "server.ext" : "other.ext")}) == 0;
    };
    // The && chain runs the CA step before the two that it signs. The self-signed certificate does
    // name the loopback address, so it differs from the "server" one in its issuer, not in its
    // host.
    bool made = req({"-x509", "-keyout", d + "ca.key", "-out", d + "ca.pem", "-days", "2", "-subj", "/CN=Test CA",
                     "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"}) &&
                sign("server") && sign("other") &&
                req({"-x509", "-keyout", d + "self.key", "-out", d + "self.pem", "-days", "2", "-subj", "/CN=127.0.0.1",
                     "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
    if (!made) {
        *error = "openssl could not make the test certificates";
        return false;
    }

    const std::string script = std::string(POKER_SOURCE_DIR) + "/tests/platform/support/https_test_server.py";
    pid_ = spawn({"python3", script, "--trusted", d + "server.pem", d + "server.key", "--untrusted", d + "self.pem",
                  d + "self.key", "--wronghost", d + "other.pem", d + "other.key"},
                 d + "ports.json");
    if (pid_ < 0) {
        *error = "cannot start python3";
        return false;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(d + "ports.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string json = text.str();
        // The newline shows that the line is complete; before that the file may be missing, empty
        // or half written.
        if (json.find('\n') != std::string::npos) {
            // The order must match the Port enum, because port() uses the enum value as the index.
            const char* keys[] = {"trusted", "untrusted", "wronghost", "plain"};
            for (int i = 0; i < 4; ++i) ports_[i] = portOf(json, keys[i]);
            if (ports_[0] && ports_[1] && ports_[2] && ports_[3]) return true;
            *error = "bad port line: " + json;
            return false;
        }
        int status = 0;
        // With WNOHANG this returns 0 while the child runs. Once it returns the pid, the child has
        // been reaped, and pid_ is cleared so that stop() does not signal a number the system may
        // have given to another process.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            *error = "the test server ended at start";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    *error = "the test server did not announce its ports";
    return false;
}

void LocalHttpsServer::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Waiting reaps the child and makes sure it has ended before its folder is removed.
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    if (!dir_.empty()) {
        // The error_code form reports a failed removal without throwing, which matters because the
        // destructor calls stop().
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        dir_.clear();
    }
}

int LocalHttpsServer::port(Port which) const { return ports_[static_cast<int>(which)]; }

std::string LocalHttpsServer::url(Port which, const std::string& path) const {
    return std::string(which == Port::Plain ? "http" : "https") + "://127.0.0.1:" + std::to_string(port(which)) + path;
}

}  // namespace testing_support
