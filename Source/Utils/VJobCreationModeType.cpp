/*
 * Holds a job creation mode that is checked on the way in, from a number, a name or a Variant.
 * Since each constructor and the assignment reject anything but the two modes, ToString finds a
 * name for the held value. Parse reports bad input with the driver's own exception type, the
 * others with std::range_error.
 */
#include "VJobCreationModeType.h"

#include "Support/NumberConversionInvalidDataException.h"
#include "Support/OrvexThrow.h"
#include "Support/Variant.h"

#include <stdexcept>

using namespace Orvex::Support;

namespace Orvex {
namespace Vantu {

namespace {

const char* const OUT_OF_RANGE = "Job creation mode enum out of range: ";

// Takes a wide integer so that an out-of-range value can be checked and printed as a number: 3
// ends the message with "3".
VJobCreationModeEnum Checked(std::int64_t in_value)
{
    if (in_value != JOB_CREATION_REQUIRED && in_value != JOB_CREATION_OPTIONAL)
    {
        throw std::range_error(OUT_OF_RANGE + std::to_string(in_value));
    }
    return static_cast<VJobCreationModeEnum>(in_value);
}

} // namespace

const std::map<VJobCreationModeEnum, std::string> VJobCreationModeType::s_enumToNameMap = {
    {JOB_CREATION_REQUIRED, "JOB_CREATION_REQUIRED"},
    {JOB_CREATION_OPTIONAL, "JOB_CREATION_OPTIONAL"},
};

const std::map<std::string, VJobCreationModeEnum> VJobCreationModeType::s_nameToEnumMap = {
    {"JOB_CREATION_REQUIRED", JOB_CREATION_REQUIRED},
    {"JOB_CREATION_OPTIONAL", JOB_CREATION_OPTIONAL},
};

VJobCreationModeType::VJobCreationModeType(VJobCreationModeEnum in_value) : VAbstractEnumType(Checked(in_value)) {}

// The base needs a value before the lookup can run; this first one is replaced below or discarded
// by the throw.
VJobCreationModeType::VJobCreationModeType(const std::string& in_name) : VAbstractEnumType(JOB_CREATION_REQUIRED)
{
    const auto found = s_nameToEnumMap.find(in_name);
    if (found == s_nameToEnumMap.end())
    {
        throw std::range_error(OUT_OF_RANGE + in_name);
    }
    m_value = found->second;
}

VJobCreationModeType& VJobCreationModeType::operator=(VJobCreationModeEnum in_value)
{
    if (in_value != m_value)
    {
        // Checked throws before the assignment, so a rejected value leaves the old mode in place.
        m_value = Checked(in_value);
    }
    return *this;
}

VJobCreationModeType VJobCreationModeType::Parse(const Variant& in_value)
{
    std::int16_t number = 0;
    try
    {
        number = in_value.GetInt16Value();
    }
    catch (const ErrorException&)
    {
        ORVEX_THROW(NumberConversionInvalidDataException(orvex_wstring("Variant value out of bounds. Value: ")));
    }
    // Checked here because the constructor would raise std::range_error, which callers of Parse
    // are not told to expect.
    if (number != JOB_CREATION_REQUIRED && number != JOB_CREATION_OPTIONAL)
    {
        ORVEX_THROW(NumberConversionInvalidDataException(orvex_wstring(OUT_OF_RANGE + std::to_string(number))));
    }
    return VJobCreationModeType(static_cast<VJobCreationModeEnum>(number));
}

const std::string& VJobCreationModeType::GetJobTypeString(VJobCreationModeEnum in_value)
{
    return s_enumToNameMap.at(in_value);
}

const std::string& VJobCreationModeType::ToString() const
{
    return GetJobTypeString(m_value);
}

} // namespace Vantu
} // namespace Orvex
