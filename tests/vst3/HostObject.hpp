// What the host hands to the plug-in is seen through the COM layout: a pointer to an object
// whose first member points to a table of functions, the three of v3_funknown first. The
// host owns these objects, so they ignore reference counts.
#pragma once

#include "travesty/base.h"

// Under the Windows build's COM rules the error codes are written above INT32_MAX; a
// v3_result holds their two's complement.
template <typename Code>
constexpr v3_result Result(Code code)
{
    return static_cast<v3_result>(code);
}

template <typename Interface, typename Owner>
class HostObject {
    static v3_result V3_API QueryInterface(void* self, const v3_tuid iid, void** object)
    {
        auto* host = static_cast<HostObject*>(self);
        if (v3_tuid_match(iid, v3_funknown_iid) || v3_tuid_match(iid, host->iid_)) {
            *object = self;
            return V3_OK;
        }
        if (host->otherIid_ != nullptr && v3_tuid_match(iid, host->otherIid_)) {
            *object = host->other_;
            return V3_OK;
        }
        *object = nullptr;
        return Result(V3_NO_INTERFACE);
    }
    static uint32_t V3_API Ref(void*) { return 1; }
    static uint32_t V3_API Unref(void*) { return 1; }

public:
    struct Table {
        v3_funknown unknown;
        Interface functions;
    };
    static constexpr v3_funknown kUnknown = {QueryInterface, Ref, Unref};

    HostObject(const Table& table, Owner& owner, const v3_tuid& iid) : table_(&table), owner_(&owner), iid_(iid) {}
    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;

    Interface** Handle() { return reinterpret_cast<Interface**>(this); }
    // A second interface of the same host-side thing, handed out when asked for by its id.
    template <typename Other>
    void AlsoOffer(Other** other, const v3_tuid& iid)
    {
        other_ = other;
        otherIid_ = iid;
    }
    static Owner& From(void* self) { return *static_cast<HostObject*>(self)->owner_; }

private:
    const Table* table_;
    Owner* owner_;
    const uint8_t* iid_;
    void* other_ = nullptr;
    const uint8_t* otherIid_ = nullptr;
};
