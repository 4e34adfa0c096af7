/*
 * Answers the plug-in's requests to the application context with a fixed name and with new
 * messages. Each message counts itself in messagesAlive_ and, once KeepGoneMessages was called,
 * reports itself as it goes.
 */
#include "HostApplication.hpp"

#include "travesty/message.h"

const HostApplication::Object::Table HostApplication::kTable = {Object::kUnknown, {GetName, CreateInstance}};

v3_result V3_API HostApplication::GetName(void*, v3_str_128 name)
{
    const char text[] = "skorvel test host";
    for (std::size_t i = 0; i < sizeof(text); ++i)
        name[i] = static_cast<int16_t>(text[i]);
    return V3_OK;
}

v3_result V3_API HostApplication::CreateInstance(void* self, v3_tuid cid, v3_tuid iid, void** object)
{
    // Only a message asked for as a message is made; anything else gets V3_NO_INTERFACE and a null
    // object.
    if (v3_tuid_match(cid, v3_message_iid) && v3_tuid_match(iid, v3_message_iid)) {
        HostApplication& application = Object::From(self);
        *object = HostMessage::Create(application.messagesAlive_,
                                      application.keepGone_ ? &application.gone_ : nullptr);
        return V3_OK;
    }
    *object = nullptr;
    return Result(V3_NO_INTERFACE);
}
