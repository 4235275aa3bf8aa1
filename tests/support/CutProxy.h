#pragma once
// A loopback TCP proxy between the program and the test server that fails the connections through it on
// demand, the ways a shop's network and server fail:
//   CutAll      the server is killed: every open connection closes at once, so that whatever the program
//               sends afterwards never reaches the server, and the server sees its client go (and undoes an
//               open transaction);
//   CutInReply  the server dies while it answers: the next reply is passed on only in part, then every
//               connection is cut;
//   Stall       the network hangs: nothing is passed on any more in either direction and nothing is closed;
//               connections that arrive wait unanswered. Resume passes on what waited;
//   Refuse      the server is stopped: new connections are refused (nothing listens on the port).
// Every call takes effect before it returns.

#include <atomic>
#include <condition_variable>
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
    // Connections open through the proxy now.
    int Open();

    // The next reply from the server is passed on up to `bytes` bytes; then every connection is cut. A
    // negative number puts replies back to whole.
    void CutInReply(long bytes);

    // Stops passing anything on, and accepting connections, until Resume.
    void Stall();
    void Resume();

    // Refuse(true) stops listening, so that connecting fails at once; Refuse(false) listens again on the same
    // port. Connections already open are left as they are.
    void Refuse(bool refuse);

    // Cuts the connection that was opened `n`-th (from 0) if it is still open; false if it is not.
    bool CutConnection(int n);
    // Cuts one of the connections open now, the `pick`-th modulo their number; false when none is open.
    bool CutOneOpen(unsigned pick);

private:
    struct Pair {
        int client;
        int server;
        int number; // in the order connections arrived
    };
    void Run();
    void Listen();
    // Asks the proxy's thread to take up the wanted state and waits until it has.
    void Apply();
    bool PumpToClient(const Pair& pair);
    void CutLocked();

    unsigned serverPort_;
    unsigned port_ = 0;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::mutex mutex_;
    std::condition_variable applied_;
    long requested_ = 0;
    long done_ = 0;
    bool stalled_ = false;
    bool refusing_ = false;
    std::vector<Pair> pairs_;
    int arrived_ = 0;
    std::atomic<long> replyBudget_{-1};
    std::atomic<int> cuts_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
