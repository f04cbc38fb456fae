/*
 * Carries bytes over a non-blocking TCP socket, driven by repeated calls to poll(). The
 * constructor fills the address list, directly or through the resolver thread, and poll() then
 * walks Connecting to Open by trying the addresses in turn. Bytes given to send() before that wait
 * in out_ and are flushed once the link opens. Errors on an open link end in fail(), which closes
 * the socket and keeps the reason, whereas a failed dial moves on to the next address. Only the
 * Resolve record is shared between threads; the other members belong to the caller's thread.
 */
#include "platform/rtmp/RtmpTcpTransport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

namespace platform {

// Addresses to dial, filled at once for literals or by the resolver thread.
struct RtmpTcpTransport::Resolve {
    // Guards the fields below between the resolver thread and poll(). The constructor writes them
    // without it only where no resolver thread is running.
    std::mutex mutex;
    bool done = false;
    // When this is set there is nothing to dial, and poll() closes the link with it.
    std::string error;
    std::vector<sockaddr_storage> addresses;
    // Runs parallel to addresses: entry i is the length connect() needs for address i, so both are
    // pushed together.
    std::vector<socklen_t> lengths;
    // Only moves forward, so each entry is tried at most once.
    std::size_t nextIndex = 0;
};

namespace {

bool literalAddress(const std::string& host, int port, sockaddr_storage& out, socklen_t& len) {
    std::memset(&out, 0, sizeof out);
    std::string h = host == "localhost" ? "127.0.0.1" : host;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&out);
    if (inet_pton(AF_INET, h.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(std::uint16_t(port));
        len = sizeof(sockaddr_in);
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&out);
    if (inet_pton(AF_INET6, h.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(std::uint16_t(port));
        len = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

}  // namespace

RtmpTcpTransport::RtmpTcpTransport(std::string host, int port)
    : host_(std::move(host)), port_(port), resolve_(std::make_shared<Resolve>()) {
    sockaddr_storage addr;
    socklen_t len = 0;
    if (literalAddress(host_, port_, addr, len)) {
        resolve_->addresses.push_back(addr);
        resolve_->lengths.push_back(len);
        resolve_->done = true;
        return;
    }
    // The resolver may take seconds; it runs on its own thread and only touches the shared
    // record, which outlives this transport if the thread is still busy when it goes.
    std::shared_ptr<Resolve> shared = resolve_;
    // Copies for the thread, which must not reach into this object because it may be gone before
    // the lookup ends.
    std::string name = host_;
    std::string service = std::to_string(port_);
    try {
        std::thread([shared, name, service] {
            addrinfo hints{};
            hints.ai_family = AF_UNSPEC;
            // Without a socket type getaddrinfo may list the same address once per type, and each
            // copy would be dialled.
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* result = nullptr;
            int rc = getaddrinfo(name.c_str(), service.c_str(), &hints, &result);
            // Taken only after the lookup, since poll() locks the same mutex and would otherwise
            // stall the frame loop for as long as the resolver takes.
            std::lock_guard<std::mutex> lock(shared->mutex);
            if (rc != 0) {
                shared->error = std::string("cannot resolve the host: ") + gai_strerror(rc);
            } else {
                for (addrinfo* ai = result; ai; ai = ai->ai_next) {
                    if (ai->ai_addrlen > sizeof(sockaddr_storage)) continue;
                    sockaddr_storage s{};
                    std::memcpy(&s, ai->ai_addr, ai->ai_addrlen);
                    shared->addresses.push_back(s);
                    shared->lengths.push_back(ai->ai_addrlen);
                }
                if (shared->addresses.empty()) shared->error = "the host has no address";
            }
            if (result) freeaddrinfo(result);
            shared->done = true;
        }).detach();
    } catch (const std::exception& e) {
        resolve_->done = true;
        resolve_->error = std::string("cannot start the resolver: ") + e.what();
    }
}

RtmpTcpTransport::~RtmpTcpTransport() { close(); }

// Closes the link with a reason and drops unsent bytes. The reason comes by value, so passing
// error_ itself works.
void RtmpTcpTransport::fail(std::string why) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    state_ = State::Closed;
    error_ = std::move(why);
    out_.clear();
}

// Clears the reason only when the link was still alive; after fail() the earlier reason stays
// readable. Repeated calls do no harm, as fd_ is -1 after the first.
void RtmpTcpTransport::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (state_ != State::Closed) {
        state_ = State::Closed;
        error_.clear();
    }
    out_.clear();
}

// Tries addresses until one connects at once (Open), one is under way (dialling_ set), or none is
// left (Closed). Addresses that fail immediately are skipped within the same call.
void RtmpTcpTransport::beginConnect() {
    for (;;) {
        sockaddr_storage addr{};
        socklen_t len = 0;
        {
            std::lock_guard<std::mutex> lock(resolve_->mutex);
            if (resolve_->nextIndex >= resolve_->addresses.size()) {
                // Reports the last address's error; the general text serves when no attempt left
                // one.
                return fail(error_.empty() ? "cannot connect to " + host_ : error_);
            }
            addr = resolve_->addresses[resolve_->nextIndex];
            len = resolve_->lengths[resolve_->nextIndex];
            ++resolve_->nextIndex;
        }
        fd_ = ::socket(addr.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0) {
            error_ = std::string("socket: ") + std::strerror(errno);
            continue;
        }
        // Turns off Nagle's algorithm, so small messages are not held back to be merged with later
        // ones.
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        int rc = ::connect(fd_, reinterpret_cast<const sockaddr*>(&addr), len);
        if (rc == 0) {
            state_ = State::Open;
            error_.clear();
            return;
        }
        // The usual answer from a non-blocking socket: the outcome comes later and poll() collects
        // it.
        if (errno == EINPROGRESS) {
            dialling_ = true;
            return;
        }
        error_ = std::string("connect: ") + std::strerror(errno);
        ::close(fd_);
        fd_ = -1;
    }
}

void RtmpTcpTransport::send(const std::uint8_t* data, std::size_t size) {
    if (state_ == State::Closed || size == 0) return;
    // The limit is 8 MiB (8388608 bytes); a queue of exactly that size is still accepted, one byte
    // more closes the link.
    if (out_.size() + size > kMaxQueued) return fail("the server does not take the data sent to it");
    out_.insert(out_.end(), data, data + size);
    if (state_ == State::Open) flush();
}

void RtmpTcpTransport::flush() {
    std::size_t sent = 0;
    while (sent < out_.size()) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
        // which by default ends the process; with it the call returns an error.
        ssize_t n = ::send(fd_, out_.data() + sent, out_.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        return fail(std::string("send: ") + std::strerror(errno));
    }
    // Keeps what the socket did not take, in order: of 1000 bytes with 600 accepted, the last 400
    // stay for the next flush.
    out_.erase(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(sent));
}

void RtmpTcpTransport::poll(std::vector<std::uint8_t>& received) {
    if (state_ == State::Closed) return;
    if (state_ == State::Connecting) {
        // Connecting without a socket means that no address has been dialled yet and the
        // resolver's answer is still to be picked up.
        if (fd_ < 0) {
            {
                std::lock_guard<std::mutex> lock(resolve_->mutex);
                if (!resolve_->done) return;
                if (!resolve_->error.empty()) {
                    std::string why = resolve_->error;
                    return fail(why);
                }
            }
            beginConnect();
            if (state_ == State::Closed) return;
        }
        if (dialling_) {
            // A zero timeout makes this a mere check, so an unfinished connect costs the frame
            // nothing.
            pollfd p{fd_, POLLOUT, 0};
            int rc = ::poll(&p, 1, 0);
            if (rc == 0) return;
            int err = 0;
            socklen_t len = sizeof err;
            // A socket reports ready when the connect fails as well as when it succeeds; SO_ERROR
            // tells which.
            if (rc < 0 || ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
                error_ = std::string("connect: ") + std::strerror(err ? err : errno);
                ::close(fd_);
                fd_ = -1;
                // Reset before beginConnect(), which sets it again if the next address is also
                // left in progress.
                dialling_ = false;
                beginConnect();  // the next address, if any
                return;
            }
            dialling_ = false;
            state_ = State::Open;
            error_.clear();
        }
    }
    if (!out_.empty()) flush();
    // flush() may have failed and closed the socket, so the state is checked again before reading.
    if (state_ != State::Open) return;
    std::uint8_t buffer[16384];
    std::size_t total = 0;
    // Tested before each read, so the last one may overshoot by less than a buffer. Full reads
    // stop after 16 (262144 / 16384).
    while (total < kMaxReadPerPoll) {
        ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n > 0) {
            received.insert(received.end(), buffer, buffer + n);
            total += std::size_t(n);
            continue;
        }
        // Zero means the peer ended its side in an orderly way. Bytes read earlier in this call
        // remain in received, so the caller should process them even though the state is now
        // Closed.
        if (n == 0) return fail("the server closed the connection");
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        return fail(std::string("recv: ") + std::strerror(errno));
    }
}

}  // namespace platform
