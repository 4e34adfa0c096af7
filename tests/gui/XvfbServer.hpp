// A private X server for the window tests: started on a free display number, DISPLAY
// pointed at it, stopped at the end.
#pragma once

#include <sys/types.h>

#include <string>

class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& Display() const { return display; }

private:
    pid_t pid = -1;
    std::string display;
};
