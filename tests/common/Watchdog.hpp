// For calls that must never wait on another process (a FIFO without a writer, a device that
// never ends): if the guarded scope has not ended after a limit far beyond what a loaded
// machine needs, the program says what hung and ends as failed, instead of hanging CI.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class Watchdog {
public:
    explicit Watchdog(std::string what, std::chrono::seconds limit = std::chrono::seconds(20))
        : watcher([this, what = std::move(what), limit] {
              std::unique_lock lock(mutex);
              if (!changed.wait_for(lock, limit, [this] { return ended; })) {
                  std::fprintf(stderr, "FAILED: %s has not returned after %lld s\n", what.c_str(),
                               static_cast<long long>(limit.count()));
                  std::fflush(stderr);
                  std::_Exit(EXIT_FAILURE);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            const std::lock_guard lock(mutex);
            ended = true;
        }
        changed.notify_one();
        watcher.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;
    std::thread watcher;
};
