#pragma once
// A loopback TCP proxy between the program and the test server that can cut every connection through it
// on demand. A cut closes both sides at once, so that whatever the program sends afterwards never reaches
// the server, and the server sees its client go (and undoes an open transaction).

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class CutProxy {
public:
    // Listens on 127.0.0.1 on a free port and forwards to 127.0.0.1:serverPort.
    explicit CutProxy(unsigned serverPort);
    ~CutProxy();
    CutProxy(const CutProxy&) = delete;
    CutProxy& operator=(const CutProxy&) = delete;

    unsigned Port() const { return port_; }
    // Cuts every connection open now; new connections are still accepted and forwarded.
    void CutAll();
    // Connections cut so far.
    int Cuts() const { return cuts_; }

private:
    struct Pair {
        int client;
        int server;
    };
    void Run();

    unsigned serverPort_;
    unsigned port_ = 0;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::mutex mutex_;
    std::vector<Pair> pairs_;
    std::atomic<int> cuts_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
