#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>

namespace vesk::test {

// A named pipe, removed at the end. Opening one for reading waits for a writer, and opening it for
// writing waits for a reader: the program must never open one at all.
class Fifo {
public:
    explicit Fifo(std::string path) : path_(std::move(path)) { made_ = ::mkfifo(path_.c_str(), 0600) == 0; }
    ~Fifo() { ::unlink(path_.c_str()); }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    bool Made() const { return made_; }
    const std::string& path() const { return path_; }
    bool StillAFifo() const {
        struct stat status {};
        return ::lstat(path_.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
    }

private:
    std::string path_;
    bool made_ = false;
};

// Runs operation on this thread. Should it still run after `limit`, a watchdog opens the other end
// of the FIFO at path again and again until it returns, so that a program blocked on the FIFO fails
// its test instead of hanging it. Returns true when the operation finished without that help.
inline bool FinishesUnaided(const std::string& path, const std::function<void()>& operation,
                            std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    std::atomic<bool> done{false};
    std::atomic<bool> helped{false};
    // A freed writer may write after its reader went: that must be an error, not the end of the test.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    std::thread watchdog([&] {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!done) {
            helped = true;
            const int end = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (end >= 0) ::close(end);
        }
    });
    struct Finish {
        std::atomic<bool>& done;
        std::thread& watchdog;
        ~Finish() {
            done = true;
            if (watchdog.joinable()) watchdog.join();
        }
    } finish{done, watchdog};  // also when the operation throws
    operation();
    done = true;
    watchdog.join();
    std::signal(SIGPIPE, previous);
    return !helped;
}

}  // namespace vesk::test
