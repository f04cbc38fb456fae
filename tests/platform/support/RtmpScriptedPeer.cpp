/*
 * Plays the server end of one RTMP connection on the test's own thread. Each pump() goes as far as
 * the bytes allow: it accepts, collects input in in_, answers the handshake and hands what follows
 * to decoder_, which fills the messages that findCommand() searches. answered_ and handshakeDone_
 * mark the progress, and in_ keeps the client's handshake bytes until both are set. driveUntil()
 * alternates a client step with pump() so that both ends advance.
 */
#include "platform/support/RtmpScriptedPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace rtmp_test {

RtmpScriptedPeer::RtmpScriptedPeer(Handshake mode) : mode_(mode) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below.
    addr.sin_port = 0;
    ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listen_, 4);
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
}

RtmpScriptedPeer::~RtmpScriptedPeer() {
    if (client_ >= 0) ::close(client_);
    if (listen_ >= 0) ::close(listen_);
}

void RtmpScriptedPeer::dropClient() {
    if (client_ >= 0) ::close(client_);
    client_ = -1;
}

void RtmpScriptedPeer::send(const Bytes& bytes) {
    std::size_t off = 0;
    while (client_ >= 0 && off < bytes.size()) {
        // A partial send moves off forward and the loop continues from there. MSG_NOSIGNAL turns a
        // closed connection into an error return instead of a SIGPIPE.
        ssize_t n = ::send(client_, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
        if (n > 0) {
            off += std::size_t(n);
            bytesSent_ += std::size_t(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        } else {
            return;
        }
    }
}

const SeenMessage* RtmpScriptedPeer::findCommand(const std::string& name) const {
    // The prefix includes the string's length, so a search for "play" (length 4) does not match
    // "play2" (length 5).
    const Bytes prefix = amfString(name);
    for (const auto& m : messages_)
        if (m.type == 20 && m.payload.compare(0, prefix.size(), prefix) == 0) return &m;
    return nullptr;
}

void RtmpScriptedPeer::pump() {
    // everAccepted_ stays set after dropClient(), so a second connection is not accepted.
    if (client_ < 0 && !everAccepted_) {
        int fd = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        client_ = fd;
        everAccepted_ = true;
    }
    if (client_ < 0) return;
    char buf[65536];
    for (;;) {
        ssize_t n = ::recv(client_, buf, sizeof buf, 0);
        if (n > 0) {
            in_.append(buf, std::size_t(n));
            continue;
        }
        if (n == 0) clientClosed_ = true;
        break;
    }
    // C0 is 1 byte and C1 is 1536, together 1537.
    if (!answered_ && in_.size() >= 1537) {
        answered_ = true;
        if (mode_ == Handshake::Stall) return;
        Bytes s0 = u8(mode_ == Handshake::WrongVersion ? 0x2A : 0x03);
        // 4 + 4 + 1528 bytes make the 1536 of S1.
        Bytes s1 = be32(0) + be32(0) + Bytes(1528, '\x5a');
        Bytes s2 = in_.substr(1, 1536);  // echo of C1
        send(s0 + s1 + s2);
    }
    // C2 is another 1536 bytes. Whatever follows it is already chunk data and stays in in_ for the
    // decoder.
    if (answered_ && !handshakeDone_ && in_.size() >= 1537 + 1536) {
        handshakeDone_ = true;
        in_.erase(0, 1537 + 1536);
    }
    if (handshakeDone_ && !in_.empty()) {
        if (!decoder_.feed(in_, messages_)) decodeFailed_ = true;
        // The decoder buffers an incomplete chunk itself, so nothing is lost here.
        in_.clear();
    }
}

bool driveUntil(const std::function<void()>& step, RtmpScriptedPeer& peer, const std::function<bool()>& done,
                int rounds) {
    // The default 4000 rounds of 250 microseconds come to at least one second of sleeping before
    // it gives up.
    for (int i = 0; i < rounds; ++i) {
        step();
        peer.pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    return false;
}

}  // namespace rtmp_test
