#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace vesk::test {

// A program started with its standard output into a pipe, for tests that kill a program at a
// moment of their choosing and look at what it left behind.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& arguments) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        out_ = ends[0];
    }
    ~ChildProcess() {
        if (pid_ > 0) Kill();
        if (out_ >= 0) ::close(out_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // SIGKILL: the program gets no chance to close anything. Returns the exit status, which tells
    // whether the program had ended on its own before.
    int Kill() {
        if (pid_ <= 0) return 0;
        ::kill(pid_, SIGKILL);
        return Wait();
    }
    // The exit status as waitpid gives it.
    int Wait() {
        int status = 0;
        if (pid_ > 0) ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }
    // All the program wrote, once it has ended.
    std::string Output() {
        std::string text;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(out_, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(got));
        return text;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

}  // namespace vesk::test
