// A scripted RTMP server for tests: a loopback TCP listener that accepts one client, answers
// the handshake (or stalls, or answers with garbage), decodes what the client sends and
// sends whatever bytes the test writes. Runs on the test's thread: pump() never blocks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/support/RtmpTestBytes.h"

namespace rtmp_test {

class RtmpScriptedPeer {
public:
    enum class Handshake { Answer, Stall, WrongVersion };

    explicit RtmpScriptedPeer(Handshake mode = Handshake::Answer);
    ~RtmpScriptedPeer();
    RtmpScriptedPeer(const RtmpScriptedPeer&) = delete;
    RtmpScriptedPeer& operator=(const RtmpScriptedPeer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "rtmp://127.0.0.1:" + std::to_string(port_) + path; }

    // Accepts, reads what arrived, answers the handshake. Never blocks.
    void pump();
    void send(const Bytes& bytes);
    // Drops the client's socket (the server going away).
    void dropClient();

    bool accepted() const { return client_ >= 0 || everAccepted_; }
    bool handshakeDone() const { return handshakeDone_; }
    bool clientClosed() const { return clientClosed_; }
    // Every message the client sent after the handshake, in order.
    const std::vector<SeenMessage>& messages() const { return messages_; }
    bool decodeFailed() const { return decodeFailed_; }
    // Bytes sent to the client so far, handshake included.
    std::size_t bytesSent() const { return bytesSent_; }
    // The first command message (type 20) whose AMF0 name is `name`, or nullptr.
    const SeenMessage* findCommand(const std::string& name) const;

private:
    Handshake mode_;
    int listen_ = -1;
    int client_ = -1;
    int port_ = 0;
    bool everAccepted_ = false;
    bool answered_ = false;
    bool handshakeDone_ = false;
    bool clientClosed_ = false;
    bool decodeFailed_ = false;
    std::size_t bytesSent_ = 0;
    Bytes in_;
    ClientStreamDecoder decoder_;
    std::vector<SeenMessage> messages_;
};

// Polls a client step and the peer until `done` holds, at most `rounds` times (with a short
// sleep so that loopback bytes can travel). Returns whether `done` held.
bool driveUntil(const std::function<void()>& step, RtmpScriptedPeer& peer, const std::function<bool()>& done,
                int rounds = 4000);

}  // namespace rtmp_test
