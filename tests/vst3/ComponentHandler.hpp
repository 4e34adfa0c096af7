// The host's component handler: keeps what the plug-in asks the host to restart and the
// parameter edits that its editor reports, in order.
#pragma once

#include "HostObject.hpp"
#include "travesty/edit_controller.h"

#include <cstdint>
#include <vector>

class ComponentHandler {
public:
    ComponentHandler() = default;

    v3_component_handler** Handle() { return object_.Handle(); }
    // Every restart flag asked for so far.
    int32_t RestartFlags() const { return restartFlags_; }

    struct Edit {
        enum Kind { kBegin, kPerform, kEnd } kind;
        v3_param_id id;
        double normalised; // of a kPerform; 0 otherwise
    };
    // Every edit reported so far, oldest first.
    const std::vector<Edit>& Edits() const { return edits_; }

private:
    using Object = HostObject<v3_component_handler, ComponentHandler>;
    static const Object::Table kTable;
    static v3_result V3_API BeginEdit(void* self, v3_param_id id);
    static v3_result V3_API PerformEdit(void* self, v3_param_id id, double normalised);
    static v3_result V3_API EndEdit(void* self, v3_param_id id);
    static v3_result V3_API RestartComponent(void* self, int32_t flags);

    Object object_{kTable, *this, v3_component_handler_iid};
    int32_t restartFlags_ = 0;
    std::vector<Edit> edits_;
};
