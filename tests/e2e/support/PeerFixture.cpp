/*
 * Runs the test peer as a forked child for each test and keeps its pid, its ports and the log
 * entries already handed to a wait. Set-up goes in a fixed order: the temporary folder, then the
 * peer, then the client settings, because the settings carry ports that are known only once the
 * peer has written its ports file. The wait methods poll the peer's log through the control
 * client, which is usable only after a successful start. Teardown ends the child before the folder
 * holding its files is removed.
 */
#include "e2e/support/PeerFixture.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "e2e/support/Json.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kStartLimit = 30s;
constexpr auto kStopLimit = 5s;

// A file that cannot be opened gives an empty string, so failure messages can quote the peer's
// output even when none was written.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Dropping "\r" lets keys from files with CRLF endings match; a blank line gives an empty string.
std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

void PeerFixture::SetUp() {
    char pattern[] = "/tmp/peer-e2e-XXXXXX";
    // mkdtemp writes the chosen name into its argument, hence the writable array.
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr) << "cannot make a temporary folder";
    tempDir_ = made;
    runDir_ = tempDir_ + "/run";
    startPeer();
    // A failed ASSERT in startPeer returns from that method only; without this check the settings
    // would be written with ports still 0.
    if (HasFatalFailure()) return;
    writeClientSettings();
}

// GoogleTest calls this even after a fatal failure in SetUp, so a missing child and an empty
// folder name are both accepted.
void PeerFixture::TearDown() {
    stopPeer();
    if (!tempDir_.empty()) {
        std::error_code ec;
        fs::remove_all(tempDir_, ec);
    }
}

void PeerFixture::startPeer() {
    const std::string source = POKER_SOURCE_DIR;
    const std::string portsFile = tempDir_ + "/ports.json";
    const std::string errFile = tempDir_ + "/peer-stderr.log";
    std::vector<std::string> args = {"python3", source + "/tools/testpeer/peer.py",
                                     "--settings", source + "/settings/local.ini",
                                     "--run-dir", runDir_,
                                     "--gateway-port", "0", "--rtmp-port", "0", "--rtmpt-port", "0",
                                     "--control-port", "0", "--ports-file", portsFile};
    if (std::string scenario = startScenario(); !scenario.empty()) {
        args.push_back("--scenario");
        args.push_back(scenario);
    }
    // The pointers refer into the strings of args, so they are taken after its last push_back, and
    // before the fork because the child must not allocate.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t parent = getpid();
    pid_ = fork();
    ASSERT_GE(pid_, 0) << "fork failed";
    if (pid_ == 0) {
        // Only async-signal-safe calls between fork and exec.
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // the peer ends with the test program
        // If the test program died before prctl took effect, no death signal would come; the
        // changed parent pid reveals that.
        if (getppid() != parent) _exit(126);
        int devnull = open("/dev/null", O_RDWR);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (devnull >= 0) {
            dup2(devnull, 0);
            dup2(devnull, 1);
        }
        if (err >= 0) dup2(err, 2);
        execvp("python3", argv.data());
        // Reached only when exec failed; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }

    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (!fs::exists(portsFile)) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is already reaped, so stopPeer must not signal a pid the system may have
            // given to another process.
            pid_ = -1;
            FAIL() << "the peer ended before it listened:\n" << readFile(errFile);
        }
        // Here pid_ stays set, which leaves the running child for teardown to stop.
        if (std::chrono::steady_clock::now() > deadline) FAIL() << "the peer did not listen in time:\n" << readFile(errFile);
        std::this_thread::sleep_for(20ms);
    }
    std::string error;
    std::optional<platform::Value> info = parseJson(readFile(portsFile), &error);
    ASSERT_TRUE(info.has_value()) << "bad ports file: " << error;
    // The peer was started with port 0 throughout, so the real numbers come from this file.
    gatewayPort_ = (*info)["gateway"].toInt();
    rtmpPort_ = (*info)["rtmp"].toInt();
    rtmptPort_ = (*info)["rtmpt"].toInt();
    controlPort_ = (*info)["control"].toInt();
    caFile_ = (*info)["caFile"].toText();
    storePublicKey_ = (*info)["storePublicKey"].toText();
    ASSERT_GT(gatewayPort_, 0);
    ASSERT_GT(controlPort_, 0);
    control_ = PeerControl(controlPort_);
}

void PeerFixture::writeClientSettings() {
    const std::string gateway = "127.0.0.1:" + std::to_string(gatewayPort_);
    const std::map<std::string, std::string> live = {
        {"servicesHost", gateway}, {"tableUpdateHost", gateway}, {"imagesHost", gateway},
        {"siteHost", gateway}, {"mediaHost", gateway}, {"socialPictureHost", gateway},
        {"socialLoginDomain", gateway}, {"defaultGameHost", "127.0.0.1"},
        {"rtmpPortMap.1935", std::to_string(rtmpPort_)}, {"rtmpPortMap.80", std::to_string(rtmptPort_)},
        {"caFile", caFile_}, {"storePublicKey", storePublicKey_}};
    std::istringstream in(readFile(std::string(POKER_SOURCE_DIR) + "/settings/local.ini"));
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        std::string t = trim(line);
        std::size_t eq = t.find('=');
        if (!t.empty() && t[0] != '#' && t[0] != ';' && t[0] != '[' && eq != std::string::npos) {
            auto it = live.find(trim(t.substr(0, eq)));
            if (it != live.end()) {
                out << it->first << " = " << it->second << "\n";
                continue;
            }
        }
        out << line << "\n";
    }
    clientSettings_ = tempDir_ + "/client.ini";
    std::ofstream(clientSettings_, std::ios::binary) << out.str();
}

void PeerFixture::stopPeer() {
    // Also protects the kill below: pid -1 would address every process the user may signal, and 0
    // the whole process group.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kStopLimit;
    bool ended = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(20ms);
    }
    if (!ended) {
        kill(pid_, SIGKILL);
        // SIGKILL cannot be caught, so this wait may block without a deadline.
        waitpid(pid_, &status, 0);
        ADD_FAILURE() << "the peer did not stop on SIGTERM";
    } else {
        // The peer has to handle SIGTERM and exit with 0; death by the signal itself fails the
        // test too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the peer stopped badly:\n" << peerOutput();
    }
    pid_ = -1;
}

std::string PeerFixture::gatewayUrl(const std::string& pathAndQuery) const {
    return "https://127.0.0.1:" + std::to_string(gatewayPort_) + pathAndQuery;
}

std::string PeerFixture::peerOutput() const {
    return readFile(tempDir_ + "/peer-stderr.log");
}

bool PeerFixture::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // Tested before the deadline, so the condition runs at least once even with a zero
        // timeout.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
}

// Each poll reads the log of that kind afresh and skips sequence numbers already returned. If
// entries 4 and 7 both match, the first call gives 4 and the next gives 7; entries that do not
// match stay available to later waits.
std::optional<platform::Value> PeerFixture::waitForEntry(const std::string& kind,
                                                         const std::function<bool(const platform::Value&)>& match,
                                                         std::chrono::milliseconds timeout) {
    std::optional<platform::Value> found;
    waitFor(
        [&] {
            for (const platform::Value& e : control_.log(kind)) {
                long long seq = static_cast<long long>(e["seq"].toNumber());
                if (!handedOut_.count(seq) && match(e)) {
                    handedOut_.insert(seq);
                    found = e;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

// Uses up the entry it returns, so waiting twice for one path needs two requests.
std::optional<platform::Value> PeerFixture::waitForRequest(const std::string& path, std::chrono::milliseconds timeout) {
    std::optional<platform::Value> e =
        waitForEntry("gateway", [&](const platform::Value& v) { return v["path"].toText() == path; }, timeout);
    if (!e) return std::nullopt;
    return (*e)["fields"];
}

}  // namespace e2e
