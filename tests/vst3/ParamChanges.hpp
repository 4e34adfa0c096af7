// The host's list of parameter changes for one block: a queue of (sample offset, normalised
// value) points for each parameter that changes, and what a careless host's list may hold
// besides.
#pragma once

#include "HostObject.hpp"
#include "travesty/audio_processor.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class ParamChanges {
public:
    ParamChanges() = default;

    void Add(v3_param_id id, int32_t offset, double normalised);
    // A place in the list that hands out no queue.
    void AddNoQueue();
    // A queue for `id` that counts a point it cannot give: reading it fails.
    void AddUnreadableQueue(v3_param_id id);
    v3_param_changes** Handle() { return object_.Handle(); }

private:
    class Queue {
    public:
        Queue(v3_param_id id, bool unreadable) : id_(id), unreadable_(unreadable) {}
        v3_param_value_queue** Handle() { return object_.Handle(); }
        v3_param_id Id() const { return id_; }
        int32_t Add(int32_t offset, double value);

    private:
        using Object = HostObject<v3_param_value_queue, Queue>;
        static const Object::Table kTable;
        static v3_param_id V3_API GetParamId(void* self);
        static int32_t V3_API GetPointCount(void* self);
        static v3_result V3_API GetPoint(void* self, int32_t index, int32_t* offset, double* value);
        static v3_result V3_API AddPoint(void* self, int32_t offset, double value, int32_t* index);

        Object object_{kTable, *this, v3_param_value_queue_iid};
        v3_param_id id_;
        bool unreadable_;
        std::vector<std::pair<int32_t, double>> points_;
    };

    Queue& QueueFor(v3_param_id id, int32_t* index);

    using Object = HostObject<v3_param_changes, ParamChanges>;
    static const Object::Table kTable;
    static int32_t V3_API GetParamCount(void* self);
    static v3_param_value_queue** V3_API GetParamData(void* self, int32_t index);
    static v3_param_value_queue** V3_API AddParamData(void* self, v3_param_id* id, int32_t* index);

    Object object_{kTable, *this, v3_param_changes_iid};
    std::vector<std::unique_ptr<Queue>> queues_;
};
