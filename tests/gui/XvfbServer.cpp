#include "XvfbServer.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>

XvfbServer::XvfbServer()
{
    int ready[2];
    if (pipe(ready) != 0)
        throw std::runtime_error("pipe failed");
    pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(ready[0]);
        // The server goes with the test, also when the test aborts, and keeps its output and
        // the test's preloads to itself.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        unsetenv("LD_PRELOAD");
        const std::string fd = std::to_string(ready[1]);
        // Large enough for the editor at 200 %.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1280x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);

    // Xvfb writes its display number once it accepts connections. Alone it starts in well under
    // a second; on a loaded machine it has taken several.
    constexpr auto kLimit = std::chrono::seconds(60);
    const auto end = std::chrono::steady_clock::now() + kLimit;
    std::string number;
    bool complete = false;
    while (!complete) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd wait{ready[0], POLLIN, 0};
        const int polled = poll(&wait, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled != 1)
            break;
        char c = 0;
        if (read(ready[0], &c, 1) != 1)
            break;
        complete = c == '\n';
        if (!complete)
            number.push_back(c);
    }
    close(ready[0]);
    if (!complete || number.empty()) {
        const bool running = waitpid(pid, nullptr, WNOHANG) == 0;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        throw std::runtime_error(running ? "Xvfb gave no display number within " + std::to_string(kLimit.count()) + " s"
                                         : "Xvfb ended before it gave a display number (is it installed? "
                                           "scripts/setup installs it)");
    }
    display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
}

XvfbServer::~XvfbServer()
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}
