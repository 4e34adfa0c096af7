#include "PlugFrame.hpp"

const PlugFrame::Object::Table PlugFrame::kTable = {Object::kUnknown, {ResizeView}};

v3_result V3_API PlugFrame::ResizeView(void* self, v3_plugin_view** view, v3_view_rect* rect)
{
    if (view == nullptr || rect == nullptr)
        return Result(V3_INVALID_ARG);
    Object::From(self).requests_.push_back(*rect);
    return v3_cpp_obj(view)->on_size(view, rect);
}
