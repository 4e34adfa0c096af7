// Objects the host makes for the plug-in to keep (messages and their attribute lists): the
// COM layout of HostObject, but living on the heap until the last reference goes.
#pragma once

#include "HostObject.hpp"

#include <atomic>
#include <cstdint>

template <typename Interface, typename Owner>
class CountedObject {
    static v3_result V3_API QueryInterface(void* self, const v3_tuid iid, void** object)
    {
        if (v3_tuid_match(iid, v3_funknown_iid) || v3_tuid_match(iid, static_cast<CountedObject*>(self)->iid_)) {
            Ref(self);
            *object = self;
            return V3_OK;
        }
        *object = nullptr;
        return Result(V3_NO_INTERFACE);
    }
    static uint32_t V3_API Ref(void* self) { return ++static_cast<CountedObject*>(self)->references_; }
    static uint32_t V3_API Unref(void* self)
    {
        auto* object = static_cast<CountedObject*>(self);
        const uint32_t left = --object->references_;
        if (left == 0)
            delete object->owner_;
        return left;
    }

public:
    struct Table {
        v3_funknown unknown;
        Interface functions;
    };
    static constexpr v3_funknown kUnknown = {QueryInterface, Ref, Unref};

    // The owner deletes itself, with this member, when the last reference goes.
    CountedObject(const Table& table, Owner* owner, const v3_tuid& iid) : table_(&table), owner_(owner), iid_(iid) {}
    CountedObject(const CountedObject&) = delete;
    CountedObject& operator=(const CountedObject&) = delete;

    Interface** Handle() { return reinterpret_cast<Interface**>(this); }
    static Owner& From(void* self) { return *static_cast<CountedObject*>(self)->owner_; }

private:
    const Table* table_;
    Owner* owner_;
    const uint8_t* iid_;
    std::atomic<uint32_t> references_{1};
};
