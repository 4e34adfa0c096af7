#include "XvfbServer.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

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

    // Xvfb writes its display number once it accepts connections.
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, 10000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n')
        number.push_back(c);
    close(ready[0]);
    if (number.empty() || c != '\n') {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        throw std::runtime_error("Xvfb did not start (is it installed? scripts/setup installs it)");
    }
    display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
}

XvfbServer::~XvfbServer()
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}
