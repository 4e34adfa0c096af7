/*
 * Records each X error's connection, error code and request code in one file-level list while the
 * recorder is installed; the destructor restores the handler found before.
 */
#include "HostErrorHandler.hpp"

#include <X11/Xlib.h>

namespace {

std::vector<HeardXError> heard;
XErrorHandler before = nullptr;

int Hear(Display* connection, XErrorEvent* error)
{
    heard.push_back({connection, error->error_code, error->request_code});
    return 0;
}

} // namespace

HostErrorHandler::HostErrorHandler()
{
    heard.clear();
    before = XSetErrorHandler(Hear);
}

HostErrorHandler::~HostErrorHandler()
{
    XSetErrorHandler(before);
}

const std::vector<HeardXError>& HostErrorHandler::Heard() const
{
    return heard;
}

bool HostErrorHandler::Installed() const
{
    // XSetErrorHandler returns the handler it replaces, so this check also reinstalls Hear.
    return XSetErrorHandler(Hear) == Hear;
}
