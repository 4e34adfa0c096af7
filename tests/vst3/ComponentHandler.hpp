// The host's component handler: keeps what the plug-in asks the host to restart and the
// parameter edits that its editor reports, in order, and counts how often it says that its
// state changed (the second handler interface's setDirty).
#pragma once

#include "HostObject.hpp"
#include "travesty/edit_controller.h"

#include <cstdint>
#include <vector>

class ComponentHandler {
public:
    ComponentHandler() { object_.AlsoOffer(object2_.Handle(), v3_component_handler2_iid); }

    v3_component_handler** Handle() { return object_.Handle(); }
    // Every restart flag asked for so far.
    int32_t RestartFlags() const { return restartFlags_; }
    int DirtyMarks() const { return dirtyMarks_; }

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

    using Object2 = HostObject<v3_component_handler2, ComponentHandler>;
    static const Object2::Table kTable2;
    static v3_result V3_API SetDirty(void* self, v3_bool state);
    static v3_result V3_API RequestOpenEditor(void* self, const char* name);
    static v3_result V3_API GroupEdit(void* self);

    Object object_{kTable, *this, v3_component_handler_iid};
    Object2 object2_{kTable2, *this, v3_component_handler2_iid};
    int32_t restartFlags_ = 0;
    std::vector<Edit> edits_;
    int dirtyMarks_ = 0;
};
