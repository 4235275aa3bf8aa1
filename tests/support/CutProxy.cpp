#include "tests/support/CutProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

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

bool Pump(int from, int to) {
    char buffer[16384];
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    for (ssize_t done = 0; done < n;) {
        const ssize_t w = write(to, buffer + done, static_cast<std::size_t>(n - done));
        if (w <= 0)
            return false;
        done += w;
    }
    return true;
}

} // namespace

CutProxy::CutProxy(unsigned serverPort)
    : serverPort_(serverPort) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &length) != 0 || pipe(wake_) != 0)
        throw std::runtime_error("proxy: cannot listen");
    port_ = ntohs(addr.sin_port);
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
    close(listener_);
    close(wake_[0]);
    close(wake_[1]);
}

void CutProxy::CutAll() {
    std::lock_guard lock(mutex_);
    for (const Pair& p : pairs_) {
        // Shut down now, in the caller's time: nothing sent after this returns is forwarded.
        shutdown(p.client, SHUT_RDWR);
        shutdown(p.server, SHUT_RDWR);
        ++cuts_;
    }
}

void CutProxy::Run() {
    while (!stop_) {
        std::vector<pollfd> fds;
        std::vector<Pair> pairs;
        {
            std::lock_guard lock(mutex_);
            pairs = pairs_;
        }
        fds.push_back({wake_[0], POLLIN, 0});
        fds.push_back({listener_, POLLIN, 0});
        for (const Pair& p : pairs) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), 200) <= 0)
            continue;
        if (fds[0].revents)
            return;
        if (fds[1].revents & POLLIN) {
            const int client = accept(listener_, nullptr, nullptr);
            const int server = client >= 0 ? ConnectTo(serverPort_) : -1;
            if (server < 0) {
                if (client >= 0)
                    close(client);
            } else {
                std::lock_guard lock(mutex_);
                pairs_.push_back({client, server});
            }
        }
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const pollfd& c = fds[2 + 2 * i];
            const pollfd& s = fds[3 + 2 * i];
            bool alive = true;
            if (c.revents)
                alive = Pump(pairs[i].client, pairs[i].server);
            if (alive && s.revents)
                alive = Pump(pairs[i].server, pairs[i].client);
            if (!alive) {
                std::lock_guard lock(mutex_);
                shutdown(pairs[i].client, SHUT_RDWR);
                shutdown(pairs[i].server, SHUT_RDWR);
                close(pairs[i].client);
                close(pairs[i].server);
                std::erase_if(pairs_, [&](const Pair& p) { return p.client == pairs[i].client; });
            }
        }
    }
}
