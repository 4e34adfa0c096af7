#include "ComponentHandler.hpp"

const ComponentHandler::Object::Table ComponentHandler::kTable = {
    Object::kUnknown, {BeginEdit, PerformEdit, EndEdit, RestartComponent}};

// Edits come only from an editor, which this host never opens.
v3_result V3_API ComponentHandler::BeginEdit(void*, v3_param_id)
{
    return V3_OK;
}

v3_result V3_API ComponentHandler::PerformEdit(void*, v3_param_id, double)
{
    return V3_OK;
}

v3_result V3_API ComponentHandler::EndEdit(void*, v3_param_id)
{
    return V3_OK;
}

v3_result V3_API ComponentHandler::RestartComponent(void* self, int32_t flags)
{
    Object::From(self).restartFlags_ |= flags;
    return V3_OK;
}
