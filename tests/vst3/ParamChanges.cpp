/*
 * Builds the parameter changes a test hands to the plug-in: one Queue per parameter id, kept in
 * insertion order, each a list of offset and value points. A test can also add a null entry, which
 * GetParamData answers with null. It can also add a queue that counts one point more than it
 * holds, so reading that last point fails with V3_INVALID_ARG.
 */
#include "ParamChanges.hpp"

#include <algorithm>

const ParamChanges::Object::Table ParamChanges::kTable = {
    Object::kUnknown, {GetParamCount, GetParamData, AddParamData}};

const ParamChanges::Queue::Object::Table ParamChanges::Queue::kTable = {
    Object::kUnknown, {GetParamId, GetPointCount, GetPoint, AddPoint}};

void ParamChanges::Add(v3_param_id id, int32_t offset, double normalised)
{
    QueueFor(id, nullptr).Add(offset, normalised);
}

void ParamChanges::AddNoQueue()
{
    queues_.push_back(nullptr);
}

void ParamChanges::AddUnreadableQueue(v3_param_id id)
{
    queues_.push_back(std::make_unique<Queue>(id, true));
}

ParamChanges::Queue& ParamChanges::QueueFor(v3_param_id id, int32_t* index)
{
    // Null entries from AddNoQueue are skipped; an unreadable queue matches its id like any other.
    auto it = std::find_if(queues_.begin(), queues_.end(), [id](const auto& q) { return q && q->Id() == id; });
    if (it == queues_.end())
        it = queues_.insert(it, std::make_unique<Queue>(id, false));
    if (index != nullptr)
        *index = static_cast<int32_t>(it - queues_.begin());
    return **it;
}

int32_t V3_API ParamChanges::GetParamCount(void* self)
{
    return static_cast<int32_t>(Object::From(self).queues_.size());
}

v3_param_value_queue** V3_API ParamChanges::GetParamData(void* self, int32_t index)
{
    auto& queues = Object::From(self).queues_;
    if (index < 0 || static_cast<std::size_t>(index) >= queues.size() || !queues[static_cast<std::size_t>(index)])
        return nullptr;
    return queues[static_cast<std::size_t>(index)]->Handle();
}

v3_param_value_queue** V3_API ParamChanges::AddParamData(void* self, v3_param_id* id, int32_t* index)
{
    // A second request for the same id returns the existing queue and its index, not a new one.
    return Object::From(self).QueueFor(*id, index).Handle();
}

int32_t ParamChanges::Queue::Add(int32_t offset, double value)
{
    points_.emplace_back(offset, value);
    // The index of the new point, which is always the last.
    return static_cast<int32_t>(points_.size() - 1);
}

v3_param_id V3_API ParamChanges::Queue::GetParamId(void* self)
{
    return Object::From(self).id_;
}

int32_t V3_API ParamChanges::Queue::GetPointCount(void* self)
{
    const Queue& queue = Object::From(self);
    // An unreadable queue with 2 points reports 3.
    return static_cast<int32_t>(queue.points_.size()) + (queue.unreadable_ ? 1 : 0);
}

v3_result V3_API ParamChanges::Queue::GetPoint(void* self, int32_t index, int32_t* offset, double* value)
{
    const auto& points = Object::From(self).points_;
    if (index < 0 || static_cast<std::size_t>(index) >= points.size())
        return Result(V3_INVALID_ARG);
    *offset = points[static_cast<std::size_t>(index)].first;
    *value = points[static_cast<std::size_t>(index)].second;
    return V3_OK;
}

v3_result V3_API ParamChanges::Queue::AddPoint(void* self, int32_t offset, double value, int32_t* index)
{
    const int32_t added = Object::From(self).Add(offset, value);
    if (index != nullptr)
        *index = added;
    return V3_OK;
}
