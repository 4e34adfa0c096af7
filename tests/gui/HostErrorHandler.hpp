// The process's X error handler as a host installs it (GTK does at start): one handler for
// every X connection in the process, the plug-in's own included. GTK's ends the host on an
// error it did not expect; this one writes down what it hears and lets the process go on, so
// that a test can tell whose errors reached it.
#pragma once

#include <vector>

struct _XDisplay;

struct HeardXError {
    const _XDisplay* connection;
    int errorCode;
    int requestCode;
};

class HostErrorHandler {
public:
    // Installs it, keeping the handler before; one at a time.
    HostErrorHandler();
    // Puts the handler before back.
    ~HostErrorHandler();
    HostErrorHandler(const HostErrorHandler&) = delete;
    HostErrorHandler& operator=(const HostErrorHandler&) = delete;

    const std::vector<HeardXError>& Heard() const;
    // Whether the process's handler is this one now (and not one that somebody left behind).
    bool Installed() const;
};
