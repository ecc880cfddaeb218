#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace nettest {

/// Serves `server` (plain or TLS, its routes already registered) on a free port of 127.0.0.1 on
/// a thread of its own, from construction, once it listens, until destruction, which stops it
/// and waits for the thread: a failed assertion in between never leaves it running.
class ServingThread {
public:
    explicit ServingThread(httplib::Server& server) : mServer(server), mPort(server.bind_to_any_port("127.0.0.1"))
    {
        mThread = std::thread([this] { mServer.listen_after_bind(); });
        while (!mServer.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ServingThread()
    {
        mServer.stop();
        mThread.join();
    }
    ServingThread(const ServingThread&) = delete;
    ServingThread& operator=(const ServingThread&) = delete;

    int port() const { return mPort; }
    /// "127.0.0.1:port".
    std::string host() const { return "127.0.0.1:" + std::to_string(mPort); }

private:
    httplib::Server& mServer;
    int mPort;
    std::thread mThread;
};

} // namespace nettest
