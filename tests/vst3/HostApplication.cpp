#include "HostApplication.hpp"

#include "CountedObject.hpp"
#include "travesty/message.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

class AttributeList {
public:
    static v3_attribute_list** Make() { return (new AttributeList)->object_.Handle(); }

private:
    using Value = std::variant<int64_t, double, std::u16string, std::vector<uint8_t>>;
    using Object = CountedObject<v3_attribute_list, AttributeList>;
    static const Object::Table kTable;

    template <typename T>
    static v3_result Find(void* self, const char* id, const T*& found)
    {
        const auto& values = Object::From(self).values_;
        const auto it = values.find(id);
        found = it == values.end() ? nullptr : std::get_if<T>(&it->second);
        return found != nullptr ? V3_OK : Result(V3_INVALID_ARG);
    }
    template <typename T>
    static v3_result Set(void* self, const char* id, T value)
    {
        Object::From(self).values_[id] = std::move(value);
        return V3_OK;
    }
    template <typename T>
    static v3_result Get(void* self, const char* id, T* value)
    {
        const T* found = nullptr;
        const v3_result result = Find(self, id, found);
        if (found != nullptr)
            *value = *found;
        return result;
    }
    static v3_result V3_API SetInt(void* self, const char* id, int64_t value) { return Set(self, id, value); }
    static v3_result V3_API GetInt(void* self, const char* id, int64_t* value) { return Get(self, id, value); }
    static v3_result V3_API SetFloat(void* self, const char* id, double value) { return Set(self, id, value); }
    static v3_result V3_API GetFloat(void* self, const char* id, double* value) { return Get(self, id, value); }
    static v3_result V3_API SetString(void* self, const char* id, const int16_t* text)
    {
        std::u16string copy;
        for (const int16_t* c = text; *c != 0; ++c)
            copy += static_cast<char16_t>(*c);
        return Set(self, id, std::move(copy));
    }
    // size is in bytes and leaves room for the terminating zero.
    static v3_result V3_API GetString(void* self, const char* id, int16_t* text, uint32_t size)
    {
        const std::u16string* found = nullptr;
        const v3_result result = Find(self, id, found);
        const std::size_t capacity = size / sizeof(int16_t);
        if (found == nullptr || capacity == 0)
            return found == nullptr ? result : Result(V3_INVALID_ARG);
        const std::size_t n = std::min(found->size(), capacity - 1);
        for (std::size_t i = 0; i < n; ++i)
            text[i] = static_cast<int16_t>((*found)[i]);
        text[n] = 0;
        return V3_OK;
    }
    static v3_result V3_API SetBinary(void* self, const char* id, const void* data, uint32_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        return Set(self, id, std::vector<uint8_t>(bytes, bytes + size));
    }
    static v3_result V3_API GetBinary(void* self, const char* id, const void** data, uint32_t* size)
    {
        const std::vector<uint8_t>* found = nullptr;
        const v3_result result = Find(self, id, found);
        if (found != nullptr) {
            *data = found->data();
            *size = static_cast<uint32_t>(found->size());
        }
        return result;
    }

    Object object_{kTable, this, v3_attribute_list_iid};
    std::map<std::string, Value> values_;
};

const AttributeList::Object::Table AttributeList::kTable = {
    Object::kUnknown, {SetInt, GetInt, SetFloat, GetFloat, SetString, GetString, SetBinary, GetBinary}};

class Message {
public:
    static v3_message** Make() { return (new Message)->object_.Handle(); }
    ~Message() { v3_cpp_obj_unref(attributes_); }

private:
    using Object = CountedObject<v3_message, Message>;
    static const Object::Table kTable;
    static const char* V3_API GetId(void* self) { return Object::From(self).id_.c_str(); }
    static void V3_API SetId(void* self, const char* id) { Object::From(self).id_ = id; }
    static v3_attribute_list** V3_API GetAttributes(void* self) { return Object::From(self).attributes_; }

    Object object_{kTable, this, v3_message_iid};
    std::string id_;
    v3_attribute_list** attributes_ = AttributeList::Make();
};

const Message::Object::Table Message::kTable = {Object::kUnknown, {GetId, SetId, GetAttributes}};

} // namespace

const HostApplication::Object::Table HostApplication::kTable = {Object::kUnknown, {GetName, CreateInstance}};

v3_result V3_API HostApplication::GetName(void*, v3_str_128 name)
{
    const char* text = "skorvel test host";
    std::size_t i = 0;
    for (; text[i] != '\0'; ++i)
        name[i] = static_cast<int16_t>(text[i]);
    name[i] = 0;
    return V3_OK;
}

v3_result V3_API HostApplication::CreateInstance(void*, v3_tuid, v3_tuid iid, void** object)
{
    if (v3_tuid_match(iid, v3_message_iid))
        *object = Message::Make();
    else if (v3_tuid_match(iid, v3_attribute_list_iid))
        *object = AttributeList::Make();
    else
        *object = nullptr;
    return *object != nullptr ? V3_OK : Result(V3_NO_INTERFACE);
}
