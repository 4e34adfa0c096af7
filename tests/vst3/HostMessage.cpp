/*
 * Implements a reference-counted message and its attribute list. Create puts a HostMessage on the
 * heap with one reference. Its table pointer comes first, so the object itself serves as the
 * v3_message handle. The attribute list is a member, reached through GetAttributes, and it lives
 * and goes with its message. When the last Unref deletes the message, the destructor hands its id
 * and strings to the gone list, if one was given, and lowers the alive count.
 */
#include "HostMessage.hpp"

#include <algorithm>
#include <cstring>

const HostMessage::Table HostMessage::kTable = {{QueryInterface, Ref, Unref}, {GetId, SetId, GetAttributes}};

const HostMessage::Attributes::Object::Table HostMessage::Attributes::kTable = {
    Object::kUnknown,
    {SetNumber<int64_t>, GetNumber<int64_t>, SetNumber<double>, GetNumber<double>, SetString, GetString, SetBinary,
     GetBinary}};

v3_message** HostMessage::Create(std::atomic<int>& alive, std::vector<GoneMessage>* gone)
{
    return reinterpret_cast<v3_message**>(new HostMessage(alive, gone));
}

HostMessage::HostMessage(std::atomic<int>& alive, std::vector<GoneMessage>* gone) : alive_(alive), gone_(gone)
{
    ++alive_;
}

HostMessage::~HostMessage()
{
    if (gone_ != nullptr)
        gone_->push_back({id_, attributes_.Texts()});
    --alive_;
}

v3_result V3_API HostMessage::QueryInterface(void* self, const v3_tuid iid, void** object)
{
    if (v3_tuid_match(iid, v3_funknown_iid) || v3_tuid_match(iid, v3_message_iid)) {
        Ref(self);
        *object = self;
        return V3_OK;
    }
    *object = nullptr;
    return Result(V3_NO_INTERFACE);
}

uint32_t V3_API HostMessage::Ref(void* self)
{
    return ++From(self).refs_;
}

uint32_t V3_API HostMessage::Unref(void* self)
{
    // The message deletes itself on the last release; the attribute list goes with it, so no
    // handle from GetAttributes may be used after that.
    const uint32_t left = --From(self).refs_;
    if (left == 0)
        delete &From(self);
    return left;
}

const char* V3_API HostMessage::GetId(void* self)
{
    return From(self).id_.c_str();
}

void V3_API HostMessage::SetId(void* self, const char* id)
{
    // A null id is stored as empty, so GetId never returns null.
    From(self).id_ = id != nullptr ? id : "";
}

v3_attribute_list** V3_API HostMessage::GetAttributes(void* self)
{
    return From(self).attributes_.Handle();
}

std::map<std::string, std::u16string> HostMessage::Attributes::Texts() const
{
    std::map<std::string, std::u16string> texts;
    for (const auto& [id, value] : values_) {
        // Numbers and binaries are left out.
        if (const auto* text = std::get_if<std::u16string>(&value))
            texts.emplace(id, *text);
    }
    return texts;
}

template <typename T>
const T* HostMessage::Attributes::Find(void* self, const char* id)
{
    auto& values = Object::From(self).values_;
    const auto at = values.find(id);
    // Null both when the id is missing and when it holds another type: an id set as int64 and read
    // as double gives nothing.
    return at != values.end() ? std::get_if<T>(&at->second) : nullptr;
}

template <typename T>
v3_result V3_API HostMessage::Attributes::SetNumber(void* self, const char* id, T value)
{
    // Replaces any earlier value of the id, whatever its type.
    Object::From(self).values_[id] = value;
    return V3_OK;
}

template <typename T>
v3_result V3_API HostMessage::Attributes::GetNumber(void* self, const char* id, T* value)
{
    const T* found = Find<T>(self, id);
    if (found == nullptr)
        return Result(V3_INVALID_ARG);
    *value = *found;
    return V3_OK;
}

v3_result V3_API HostMessage::Attributes::SetString(void* self, const char* id, const int16_t* text)
{
    std::u16string copy;
    // Copies up to the terminating zero, which is not stored.
    for (std::size_t i = 0; text[i] != 0; ++i)
        copy += static_cast<char16_t>(text[i]);
    Object::From(self).values_[id] = std::move(copy);
    return V3_OK;
}

// `bytes` is the room in bytes, the terminating zero included.
v3_result V3_API HostMessage::Attributes::GetString(void* self, const char* id, int16_t* text, uint32_t bytes)
{
    const std::u16string* found = Find<std::u16string>(self, id);
    const std::size_t room = bytes / sizeof(int16_t);
    if (found == nullptr || room == 0)
        return Result(V3_INVALID_ARG);
    // With bytes = 10 there is room for 5 units: a text of 7 is cut to 4 and the zero goes in the
    // fifth. Bytes under 2 leave no room and fail.
    const std::size_t count = std::min(found->size(), room - 1);
    std::memcpy(text, found->data(), count * sizeof(int16_t));
    text[count] = 0;
    return V3_OK;
}

v3_result V3_API HostMessage::Attributes::SetBinary(void* self, const char* id, const void* data, uint32_t size)
{
    const char* bytes = static_cast<const char*>(data);
    Object::From(self).values_[id] = std::vector<char>(bytes, bytes + size);
    return V3_OK;
}

v3_result V3_API HostMessage::Attributes::GetBinary(void* self, const char* id, const void** data, uint32_t* size)
{
    const std::vector<char>* found = Find<std::vector<char>>(self, id);
    if (found == nullptr)
        return Result(V3_INVALID_ARG);
    *data = found->data();
    *size = static_cast<uint32_t>(found->size());
    return V3_OK;
}
