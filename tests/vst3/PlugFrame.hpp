// The host's frame around an editor view: takes the view's resize requests and, as hosts do,
// gives the view the asked size at once.
#pragma once

#include "HostObject.hpp"
#include "travesty/view.h"

#include <vector>

class PlugFrame {
public:
    PlugFrame() = default;

    v3_plugin_frame** Handle() { return object_.Handle(); }
    // Every size asked for so far, oldest first.
    const std::vector<v3_view_rect>& Requests() const { return requests_; }

private:
    using Object = HostObject<v3_plugin_frame, PlugFrame>;
    static const Object::Table kTable;
    static v3_result V3_API ResizeView(void* self, v3_plugin_view** view, v3_view_rect* rect);

    Object object_{kTable, *this, v3_plugin_frame_iid};
    std::vector<v3_view_rect> requests_;
};
