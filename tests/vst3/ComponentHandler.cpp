/*
 * Implements the handler's two interfaces over one ComponentHandler. The plug-in's calls land in
 * these static functions, which reach the owner through Object::From or Object2::From. They only
 * record what they were told, for a test to read afterwards.
 */
#include "ComponentHandler.hpp"

const ComponentHandler::Object::Table ComponentHandler::kTable = {
    Object::kUnknown, {BeginEdit, PerformEdit, EndEdit, RestartComponent}};
// GroupEdit fills both of the second interface's last two entries, since neither records anything.
const ComponentHandler::Object2::Table ComponentHandler::kTable2 = {
    Object2::kUnknown, {SetDirty, RequestOpenEditor, GroupEdit, GroupEdit}};

v3_result V3_API ComponentHandler::BeginEdit(void* self, v3_param_id id)
{
    Object::From(self).edits_.push_back({Edit::kBegin, id, 0.0});
    return V3_OK;
}

v3_result V3_API ComponentHandler::PerformEdit(void* self, v3_param_id id, double normalised)
{
    Object::From(self).edits_.push_back({Edit::kPerform, id, normalised});
    return V3_OK;
}

v3_result V3_API ComponentHandler::EndEdit(void* self, v3_param_id id)
{
    Object::From(self).edits_.push_back({Edit::kEnd, id, 0.0});
    return V3_OK;
}

v3_result V3_API ComponentHandler::RestartComponent(void* self, int32_t flags)
{
    // Flags accumulate: asking for 0x1 and later 0x4 leaves 0x5.
    Object::From(self).restartFlags_ |= flags;
    return V3_OK;
}

v3_result V3_API ComponentHandler::SetDirty(void* self, v3_bool state)
{
    if (state)
        ++Object2::From(self).dirtyMarks_;
    return V3_OK;
}

v3_result V3_API ComponentHandler::RequestOpenEditor(void*, const char*)
{
    return Result(V3_NOT_IMPLEMENTED);
}

v3_result V3_API ComponentHandler::GroupEdit(void*)
{
    return V3_OK;
}
