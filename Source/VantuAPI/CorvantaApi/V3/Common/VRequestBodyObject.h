// Typed JSON request-body objects: each owns one JSON object and writes a member in the same call
// that stores its data. Member names and string values refer to texts that outlive the tree.
#pragma once

#include "DriverSupport/HTTP/DSRequestBodyElement.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/VJsonDocument.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace rapidjson {

// An array asked to grow beyond the body-array capacity limit.
class TooBigToAllocateException : public std::runtime_error
{
public:
    TooBigToAllocateException() : std::runtime_error("Unable to reserve as target capacity exceeded the limit.") {}
};

} // namespace rapidjson

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

// The largest capacity a body array may grow to, within what the address space can hold.
constexpr std::uint32_t BODY_ARRAY_CAPACITY_LIMIT = static_cast<std::uint32_t>(
    std::min<std::uint64_t>(268435455u, PTRDIFF_MAX / sizeof(VJsonValue)));

// Moves in_value to the end of io_array (growth: 16, then by half), refusing growth beyond the limit.
inline void AppendToBodyArray(VJsonValue& io_array, VJsonValue& io_value)
{
    rapidjson::CrtAllocator allocator;
    const rapidjson::SizeType size = io_array.Size();
    const rapidjson::SizeType capacity = io_array.Capacity();
    if (size >= capacity)
    {
        const std::uint64_t grown = (0 == capacity) ? 16u : static_cast<std::uint64_t>(capacity) + (capacity + 1) / 2;
        if (grown > BODY_ARRAY_CAPACITY_LIMIT)
        {
            if (static_cast<std::uint64_t>(size) + 1 > BODY_ARRAY_CAPACITY_LIMIT)
            {
                throw rapidjson::TooBigToAllocateException();
            }
            io_array.Reserve(BODY_ARRAY_CAPACITY_LIMIT, allocator);
        }
    }
    io_array.PushBack(io_value, allocator);
}

template <typename T>
class VRequestBodyObject : public DriverSupport::DSRequestBodyElement<T>
{
public:
    class NestedObject;

    VRequestBodyObject() { m_value.SetObject(); }
    ~VRequestBodyObject() override {}

    VRequestBodyObject(const VRequestBodyObject&) = delete;
    VRequestBodyObject& operator=(const VRequestBodyObject&) = delete;

    T& GetRequestValue() override { return m_value; }

    // Moves io_value under the name: replaces the value of an existing member in place, else appends.
    void AddMember(const std::string& in_name, VJsonValue& io_value)
    {
        for (typename T::MemberIterator it = m_value.MemberBegin(); it != m_value.MemberEnd(); ++it)
        {
            if ((it->name.GetStringLength() == in_name.size()) &&
                (0 == in_name.compare(0, in_name.size(), it->name.GetString(), it->name.GetStringLength())))
            {
                it->value = io_value;
                return;
            }
        }
        rapidjson::CrtAllocator allocator;
        VJsonValue name(rapidjson::StringRef(in_name.data(), static_cast<rapidjson::SizeType>(in_name.size())));
        m_value.AddMember(name, io_value, allocator);
    }

    // A string member referring to in_text's characters (in_text must outlive the tree).
    void AddString(const std::string& in_name, const std::string& in_text)
    {
        VJsonValue value(rapidjson::StringRef(in_text.data(), static_cast<rapidjson::SizeType>(in_text.size())));
        AddMember(in_name, value);
    }

    void AddBool(const std::string& in_name, bool in_value)
    {
        VJsonValue value(in_value);
        AddMember(in_name, value);
    }

    // An unsigned 32-bit number.
    void AddSizeT(const std::string& in_name, std::uint32_t in_value)
    {
        VJsonValue value(static_cast<unsigned>(in_value));
        AddMember(in_name, value);
    }

    void AddNull(const std::string& in_name)
    {
        VJsonValue value(rapidjson::kNullType);
        AddMember(in_name, value);
    }

protected:
    T m_value;
};

// A throw-away object whose content a parent moves into its own tree under one key.
template <typename T>
class VRequestBodyObject<T>::NestedObject : public VRequestBodyObject<VJsonValue>
{
};

typedef VRequestBodyObject<VJsonValue> VRequestBodyValueObject;

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
