// The host's frame around an editor view: takes the view's resize requests and, as hosts do,
// gives the view the asked size at once. On Linux it also offers the host's run loop, whose
// timers the test runs by hand the way a host's loop would every few milliseconds.
#pragma once

#include "HostObject.hpp"
#include "travesty/view.h"

#include <vector>

class PlugFrame {
public:
    PlugFrame() { frame_.AlsoOffer(runLoop_.Handle(), v3_run_loop_iid); }

    v3_plugin_frame** Handle() { return frame_.Handle(); }
    // Every size asked for so far, oldest first.
    const std::vector<v3_view_rect>& Requests() const { return requests_; }
    // Runs every registered timer once.
    void RunTimers();
    std::size_t TimerCount() const { return timers_.size(); }

private:
    using Frame = HostObject<v3_plugin_frame, PlugFrame>;
    using RunLoop = HostObject<v3_run_loop, PlugFrame>;
    static const Frame::Table kFrameTable;
    static const RunLoop::Table kRunLoopTable;
    static v3_result V3_API ResizeView(void* self, v3_plugin_view** view, v3_view_rect* rect);
    static v3_result V3_API RegisterEventHandler(void* self, v3_event_handler** handler, int fd);
    static v3_result V3_API UnregisterEventHandler(void* self, v3_event_handler** handler);
    static v3_result V3_API RegisterTimer(void* self, v3_timer_handler** handler, uint64_t ms);
    static v3_result V3_API UnregisterTimer(void* self, v3_timer_handler** handler);

    Frame frame_{kFrameTable, *this, v3_plugin_frame_iid};
    RunLoop runLoop_{kRunLoopTable, *this, v3_run_loop_iid};
    std::vector<v3_view_rect> requests_;
    std::vector<v3_timer_handler**> timers_;
};
