// What SQL and C type descriptions share: the type value, radix, length, interval leading
// precision, encoding and the kind flags.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_TYPEMETADATA_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_TYPEMETADATA_H

#include <cstdint>
#include <map>

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

namespace Orvex { namespace Support {

// Declared in "Support/AttributeData.h"; only passed through here.
class AttributeData;
enum AttributeType : std::int32_t;

// X(flag name): Is<name>Type and SetIs<name>Type, in field order.
#define ORVEX_TDW_KIND_FLAGS(X)                                                                   \
    X(ApproximateNumeric)                                                                         \
    X(Binary)                                                                                     \
    X(Character)                                                                                  \
    X(Datetime)                                                                                   \
    X(ExactNumeric)                                                                               \
    X(Integer)                                                                                    \
    X(Interval)                                                                                   \
    X(LOB)                                                                                        \
    X(Time)                                                                                       \
    X(WideCharacter)

class TypeMetadata
{
public:
    typedef std::map<std::int16_t, AttributeType> CustomFields;

    virtual ~TypeMetadata();

    // Throws when the description's values are not consistent.
    virtual void CheckValidity() const = 0;

    // Custom type attributes. The base has none: both raise "InvalidOperation".
    virtual void SetField(std::int16_t in_fieldId, AutoPtr<AttributeData> in_value);
    virtual AttributeData* GetField(std::int16_t in_fieldId);

    // The base's: one shared empty map.
    virtual const CustomFields& GetCustomFields() const;

    TDWType GetTDWType() const { return m_tdwType; }
    void SetTDWType(TDWType in_type) { m_tdwType = in_type; }
    std::int32_t GetNumPrecRadix() const { return m_numPrecRadix; }
    void SetNumPrecRadix(std::int32_t in_radix) { m_numPrecRadix = in_radix; }
    // Characters for character types, bytes for binary types.
    std::uint64_t GetLength() const { return m_length; }
    void SetLength(std::uint64_t in_length) { m_length = in_length; }
    std::int32_t GetIntervalPrecision() const { return m_intervalPrecision; }
    void SetIntervalPrecision(std::int32_t in_precision) { m_intervalPrecision = in_precision; }
    EncodingType GetEncoding() const { return m_encoding; }
    void SetEncoding(EncodingType in_encoding) { m_encoding = in_encoding; }

#define ORVEX_TDW_KIND_FLAG_ACCESSORS(name)                                                       \
    bool Is##name##Type() const { return m_is##name##Type; }                                      \
    void SetIs##name##Type(bool in_value) { m_is##name##Type = in_value; }
    ORVEX_TDW_KIND_FLAGS(ORVEX_TDW_KIND_FLAG_ACCESSORS)
#undef ORVEX_TDW_KIND_FLAG_ACCESSORS

    // Narrow or wide character.
    bool IsAnyCharacterType() const { return m_isCharacterType || m_isWideCharacterType; }

    void ClearTypeFlags();

protected:
    // TDW_C_NOTYPE, invalid encoding, everything else 0 or false.
    TypeMetadata();
    TypeMetadata(const TypeMetadata&) = default;
    TypeMetadata& operator=(const TypeMetadata&) = default;

private:
    TDWType m_tdwType;
    std::int32_t m_numPrecRadix;
    std::uint64_t m_length;
    std::int32_t m_intervalPrecision;
    EncodingType m_encoding;
#define ORVEX_TDW_KIND_FLAG_FIELD(name) bool m_is##name##Type;
    ORVEX_TDW_KIND_FLAGS(ORVEX_TDW_KIND_FLAG_FIELD)
#undef ORVEX_TDW_KIND_FLAG_FIELD
};

}} // namespace Orvex::Support

#endif
