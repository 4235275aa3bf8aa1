/*
 * Relays TCP between loopback clients and a server port, so tests can break the link at will. One
 * background thread polls a wake-up pipe, the listening socket and both sides of every accepted
 * pair, copying bytes across. Callers change shared state under mutex_ (stall, refuse, cut) and
 * Apply makes them wait until the thread has taken that state into the snapshot it polls with.
 * Cuts use shutdown only; the thread then sees the pair fail, closes it and drops it from pairs_.
 */
#include "tests/support/CutProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace {

// Returns a connected descriptor, or -1 if the socket or the connect fails, with nothing left
// open.
int ConnectTo(unsigned port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    return fd;
}

bool WriteAll(int to, const char* data, std::size_t size) {
    // Loops over partial writes; a write of zero or an error reports failure.
    for (std::size_t done = 0; done < size;) {
        const ssize_t w = write(to, data + done, size - done);
        if (w <= 0)
            return false;
        done += static_cast<std::size_t>(w);
    }
    return true;
}

bool Pump(int from, int to) {
    char buffer[16384];
    const ssize_t n = read(from, buffer, sizeof buffer);
    // A read of 0 (the peer closed) or an error returns false, which makes Run tear the pair down.
    return n > 0 && WriteAll(to, buffer, static_cast<std::size_t>(n));
}

} // namespace

CutProxy::CutProxy(unsigned serverPort)
    : serverPort_(serverPort) {
    if (pipe(wake_) != 0)
        throw std::runtime_error("proxy: cannot make its wake-up pipe");
    Listen();
    // Started only after the pipe and listener exist, since Run uses both from its first pass.
    thread_ = std::thread([this] { Run(); });
}

CutProxy::~CutProxy() {
    stop_ = true;
    const char byte = 0;
    (void)!write(wake_[1], &byte, 1);
    thread_.join();
    for (const Pair& p : pairs_) {
        close(p.client);
        close(p.server);
    }
    if (listener_ >= 0)
        close(listener_);
    close(wake_[0]);
    close(wake_[1]);
}

void CutProxy::Listen() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port_)); // 0 the first time: a free port
    socklen_t length = sizeof addr;
    // SO_REUSEADDR lets the listener bind its earlier port again after Refuse(false), so clients
    // keep the same address.
    if (listener_ < 0 || setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener_, 64) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
        throw std::runtime_error("proxy: cannot listen");
    port_ = ntohs(addr.sin_port);
}

void CutProxy::Apply() {
    std::unique_lock lock(mutex_);
    // Tickets let several callers wait at once; the thread sets done_ to the latest request, which
    // answers every older ticket too.
    const long ticket = ++requested_;
    const char byte = 1;
    (void)!write(wake_[1], &byte, 1);
    applied_.wait(lock, [&] { return done_ >= ticket; });
}

void CutProxy::CutLocked() {
    for (const Pair& p : pairs_) {
        // Shut down now, in the caller's time: nothing sent after this returns is forwarded.
        shutdown(p.client, SHUT_RDWR);
        shutdown(p.server, SHUT_RDWR);
        ++cuts_;
    }
}

void CutProxy::CutAll() {
    std::lock_guard lock(mutex_);
    CutLocked();
}

bool CutProxy::CutConnection(int n) {
    std::lock_guard lock(mutex_);
    // Numbers are the order of acceptance from 0, so 0 is the first connection the proxy ever
    // took.
    for (const Pair& p : pairs_)
        if (p.number == n) {
            shutdown(p.client, SHUT_RDWR);
            shutdown(p.server, SHUT_RDWR);
            ++cuts_;
            return true;
        }
    return false;
}

bool CutProxy::CutOneOpen(unsigned pick) {
    std::lock_guard lock(mutex_);
    if (pairs_.empty())
        return false;
    // Any pick is valid: with 3 pairs, pick 7 cuts the pair at index 1.
    const Pair& p = pairs_[pick % pairs_.size()];
    shutdown(p.client, SHUT_RDWR);
    shutdown(p.server, SHUT_RDWR);
    ++cuts_;
    return true;
}

int CutProxy::Open() {
    std::lock_guard lock(mutex_);
    // Counts pairs not yet reaped by the thread, so a pair just cut may still be counted.
    return static_cast<int>(pairs_.size());
}

void CutProxy::CutInReply(long bytes) {
    replyBudget_ = bytes < 0 ? -1 : bytes;
}

void CutProxy::Stall() {
    {
        std::lock_guard lock(mutex_);
        stalled_ = true;
    }
    Apply();
}

void CutProxy::Resume() {
    {
        std::lock_guard lock(mutex_);
        stalled_ = false;
    }
    Apply();
}

void CutProxy::Refuse(bool refuse) {
    {
        std::lock_guard lock(mutex_);
        refusing_ = refuse;
    }
    Apply();
}

bool CutProxy::PumpToClient(const Pair& pair) {
    char buffer[16384];
    const ssize_t n = read(pair.server, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    const long budget = replyBudget_.load();
    // Negative means no budget: everything is forwarded.
    if (budget < 0)
        return WriteAll(pair.client, buffer, static_cast<std::size_t>(n));
    // Example: budget 100 and a 40-byte reply leaves 60; a next reply of 80 forwards 60 and cuts.
    // With budget 40 and exactly 40 bytes, all are forwarded and then every pair is cut.
    const long pass = std::min<long>(budget, n);
    const bool written = WriteAll(pair.client, buffer, static_cast<std::size_t>(pass));
    if (pass < n || pass == budget) {
        replyBudget_ = -1;
        CutAll();
        return false;
    }
    replyBudget_ = budget - n;
    return written;
}

void CutProxy::Run() {
    while (!stop_) {
        std::vector<Pair> pairs;
        bool stalled;
        int listener;
        {
            std::lock_guard lock(mutex_);
            // A pending request is applied here, before the snapshot, so a returning Apply means
            // the next poll already uses the new settings.
            if (done_ != requested_) {
                if (refusing_ && listener_ >= 0) {
                    close(listener_);
                    listener_ = -1;
                } else if (!refusing_ && listener_ < 0) {
                    Listen();
                }
                done_ = requested_;
                applied_.notify_all();
            }
            pairs = pairs_;
            stalled = stalled_;
            listener = listener_;
        }
        // Stalled, nothing is watched but the wake-up pipe: what arrives waits in the system's buffers
        // and in the listening queue.
        std::vector<pollfd> fds;
        fds.push_back({wake_[0], POLLIN, 0});
        if (!stalled) {
            // The slot is kept while refusing, with no events, so pairs always start at index 2;
            // poll ignores a negative descriptor.
            fds.push_back({listener, listener >= 0 ? short(POLLIN) : short(0), 0});
            for (const Pair& p : pairs) {
                fds.push_back({p.client, POLLIN, 0});
                fds.push_back({p.server, POLLIN, 0});
            }
        }
        // The 200 ms timeout lets a stop be seen even if no wake byte arrives.
        if (poll(fds.data(), fds.size(), 200) <= 0)
            continue;
        if (fds[0].revents) {
            char drain[64];
            (void)!read(wake_[0], drain, sizeof drain);
            // Goes back to the top so a request that came with the wake byte is applied before
            // anything is forwarded.
            continue;
        }
        if (stalled)
            continue;
        if (listener >= 0 && (fds[1].revents & POLLIN)) {
            const int client = accept(listener, nullptr, nullptr);
            // If the server cannot be reached the client is closed straight away, so it sees the
            // connection end.
            const int server = client >= 0 ? ConnectTo(serverPort_) : -1;
            if (server < 0) {
                if (client >= 0)
                    close(client);
            } else {
                std::lock_guard lock(mutex_);
                pairs_.push_back({client, server, arrived_++});
            }
        }
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const pollfd& c = fds[2 + 2 * i];
            const pollfd& s = fds[3 + 2 * i];
            bool alive = true;
            if (c.revents)
                alive = Pump(pairs[i].client, pairs[i].server);
            if (alive && s.revents)
                alive = PumpToClient(pairs[i]);
            if (!alive) {
                std::lock_guard lock(mutex_);
                shutdown(pairs[i].client, SHUT_RDWR);
                shutdown(pairs[i].server, SHUT_RDWR);
                close(pairs[i].client);
                close(pairs[i].server);
                // Matched by client descriptor, since the snapshot's indexes need not match pairs_
                // once others were added or erased.
                std::erase_if(pairs_, [&](const Pair& p) { return p.client == pairs[i].client; });
            }
        }
    }
}
