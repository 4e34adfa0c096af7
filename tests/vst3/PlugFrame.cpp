/*
 * Carries out the frame's and run loop's callbacks for the view. A resize request is recorded,
 * then handed straight back to the view's on_size. Timers are kept in registration order for
 * RunTimers to call. Event handlers are accepted without being kept.
 */
#include "PlugFrame.hpp"

#include <algorithm>

const PlugFrame::Frame::Table PlugFrame::kFrameTable = {Frame::kUnknown, {ResizeView}};
const PlugFrame::RunLoop::Table PlugFrame::kRunLoopTable = {
    RunLoop::kUnknown, {RegisterEventHandler, UnregisterEventHandler, RegisterTimer, UnregisterTimer}};

void PlugFrame::RunTimers()
{
    // A timer may unregister timers; run over a copy.
    const std::vector<v3_timer_handler**> due = timers_;
    for (v3_timer_handler** timer : due)
        v3_cpp_obj(timer)->on_timer(timer);
}

v3_result V3_API PlugFrame::ResizeView(void* self, v3_plugin_view** view, v3_view_rect* rect)
{
    if (view == nullptr || rect == nullptr)
        return Result(V3_INVALID_ARG);
    // The request is recorded before on_size, so it shows in Requests even when the view refuses
    // it; the view's answer becomes the frame's answer.
    Frame::From(self).requests_.push_back(*rect);
    return v3_cpp_obj(view)->on_size(view, rect);
}

// The editor's timer also handles its window's events, so nothing waits on descriptors.
v3_result V3_API PlugFrame::RegisterEventHandler(void*, v3_event_handler**, int)
{
    return V3_OK;
}

v3_result V3_API PlugFrame::UnregisterEventHandler(void*, v3_event_handler**)
{
    return V3_OK;
}

v3_result V3_API PlugFrame::RegisterTimer(void* self, v3_timer_handler** handler, uint64_t)
{
    RunLoop::From(self).timers_.push_back(handler);
    return V3_OK;
}

v3_result V3_API PlugFrame::UnregisterTimer(void* self, v3_timer_handler** handler)
{
    // std::erase returns how many entries went, so only a handler held exactly once gives V3_OK;
    // one never registered gives V3_INVALID_ARG.
    return std::erase(RunLoop::From(self).timers_, handler) == 1 ? Result(V3_OK) : Result(V3_INVALID_ARG);
}
