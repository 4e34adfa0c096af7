// The host application object handed to the plug-in at initialisation. The kit's editor and
// controller talk to each other through messages that they ask it to make.
#pragma once

#include "HostObject.hpp"
#include "travesty/host.h"

class HostApplication {
public:
    HostApplication() = default;

    v3_funknown** Context() { return reinterpret_cast<v3_funknown**>(object_.Handle()); }

private:
    using Object = HostObject<v3_host_application, HostApplication>;
    static const Object::Table kTable;
    static v3_result V3_API GetName(void* self, v3_str_128 name);
    static v3_result V3_API CreateInstance(void* self, v3_tuid cid, v3_tuid iid, void** object);

    Object object_{kTable, *this, v3_host_application_iid};
};
