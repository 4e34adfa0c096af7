// The messages that the plug-in's editor and controller send each other. The host makes them
// on request and each goes when its last reference does, as the plug-in expects of a host.
#pragma once

#include "HostObject.hpp"
#include "travesty/message.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

// A message as the plug-in left it when it let it go: its id and its texts, unit for unit as the
// receiver read them.
struct GoneMessage {
    std::string id;
    std::map<std::string, std::u16string> texts;
};

class HostMessage {
public:
    // A new message with one reference, owned by the caller; `alive` counts the messages that
    // have not gone yet. When `gone` is given, the message adds itself to it as it goes.
    static v3_message** Create(std::atomic<int>& alive, std::vector<GoneMessage>* gone);

private:
    using Value = std::variant<int64_t, double, std::u16string, std::vector<char>>;

    class Attributes {
    public:
        v3_attribute_list** Handle() { return object_.Handle(); }
        std::map<std::string, std::u16string> Texts() const;

    private:
        using Object = HostObject<v3_attribute_list, Attributes>;
        static const Object::Table kTable;
        template <typename T>
        static const T* Find(void* self, const char* id);
        // The integer and floating-point entries.
        template <typename T>
        static v3_result V3_API SetNumber(void* self, const char* id, T value);
        template <typename T>
        static v3_result V3_API GetNumber(void* self, const char* id, T* value);
        static v3_result V3_API SetString(void* self, const char* id, const int16_t* text);
        static v3_result V3_API GetString(void* self, const char* id, int16_t* text, uint32_t bytes);
        static v3_result V3_API SetBinary(void* self, const char* id, const void* data, uint32_t size);
        static v3_result V3_API GetBinary(void* self, const char* id, const void** data, uint32_t* size);

        Object object_{kTable, *this, v3_attribute_list_iid};
        std::map<std::string, Value> values_;
    };

    struct Table {
        v3_funknown unknown;
        v3_message functions;
    };
    static const Table kTable;

    HostMessage(std::atomic<int>& alive, std::vector<GoneMessage>* gone);
    ~HostMessage();
    static HostMessage& From(void* self) { return *static_cast<HostMessage*>(self); }

    static v3_result V3_API QueryInterface(void* self, const v3_tuid iid, void** object);
    static uint32_t V3_API Ref(void* self);
    static uint32_t V3_API Unref(void* self);
    static const char* V3_API GetId(void* self);
    static void V3_API SetId(void* self, const char* id);
    static v3_attribute_list** V3_API GetAttributes(void* self);

    // First member: the plug-in sees the object through its table pointer.
    const Table* table_ = &kTable;
    std::atomic<uint32_t> refs_{1};
    std::atomic<int>& alive_;
    std::vector<GoneMessage>* gone_;
    std::string id_;
    Attributes attributes_;
};
