// The host's application object, handed to the factory as its context. The plug-in asks it
// for the messages that its editor and controller exchange, so no editor opens without it.
#pragma once

#include "HostMessage.hpp"
#include "HostObject.hpp"
#include "travesty/host.h"

#include <atomic>
#include <utility>
#include <vector>

class HostApplication {
public:
    HostApplication() = default;

    v3_funknown** Context() { return reinterpret_cast<v3_funknown**>(object_.Handle()); }
    // Messages made and not yet released by the plug-in.
    int MessagesAlive() const { return messagesAlive_; }
    // From now on each message made here is kept as it goes, for TakeGoneMessages.
    void KeepGoneMessages() { keepGone_ = true; }
    // The messages kept since the last call, in the order they went.
    std::vector<GoneMessage> TakeGoneMessages() { return std::exchange(gone_, {}); }

private:
    using Object = HostObject<v3_host_application, HostApplication>;
    static const Object::Table kTable;
    static v3_result V3_API GetName(void* self, v3_str_128 name);
    static v3_result V3_API CreateInstance(void* self, v3_tuid cid, v3_tuid iid, void** object);

    Object object_{kTable, *this, v3_host_application_iid};
    std::atomic<int> messagesAlive_{0};
    bool keepGone_ = false;
    std::vector<GoneMessage> gone_;
};
