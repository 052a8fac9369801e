#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Orvex {
namespace Support {
namespace Impl {

// Traces the failed cast and throws an ErrorException (DIAG_GENERAL_ERROR, SUPPORT_ERROR,
// "NumberCastError") with the value, both type names, the check, the function, line and file.
[[noreturn]] void ThrowNumberCastException(
    const char* in_function,
    long in_line,
    const char* in_value,
    const char* in_sourceType,
    const char* in_destinationType,
    const char* in_file,
    const char* in_checkText);

// Ends the process with an abort report of the failed cast, attributed to the given place.
[[noreturn]] void AbortNumberCast(
    const char* in_function,
    long in_line,
    const char* in_value,
    const char* in_sourceType,
    const char* in_destinationType,
    const char* in_file,
    const char* in_checkText);

// The runtime name of a type without a leading '*' ("i" for int, "d" for double).
const char* NumberCastTypeName(const std::type_info& in_type);

template <typename T, typename U>
void ThrowErrorBehavior(
    bool in_passed,
    const char* in_function,
    long in_line,
    U in_value,
    const char* in_file,
    const char* in_checkText)
{
    if (in_passed)
    {
        return;
    }
    ThrowNumberCastException(
        in_function,
        in_line,
        std::to_string(in_value).c_str(),
        NumberCastTypeName(typeid(U)),
        NumberCastTypeName(typeid(T)),
        in_file,
        in_checkText);
}

template <typename T, typename U>
void ReleaseErrorBehavior(
    bool in_passed,
    const char* in_function,
    long in_line,
    U in_value,
    const char* in_file,
    const char* in_checkText)
{
    if (in_passed)
    {
        return;
    }
    AbortNumberCast(
        in_function,
        in_line,
        std::to_string(in_value).c_str(),
        NumberCastTypeName(typeid(U)),
        NumberCastTypeName(typeid(T)),
        in_file,
        in_checkText);
}

// The four range checks of a cast from U to T; each is true when the value passes.
template <typename T, typename U>
struct NumberCastChecks
{
    static_assert(std::is_arithmetic<T>::value && std::is_arithmetic<U>::value, "numbers only");

    static bool NotNegativeIntoUnsigned(U in_value)
    {
        if constexpr (std::is_unsigned<T>::value && !std::is_unsigned<U>::value)
        {
            return !(in_value < U(0));
        }
        return true;
    }

    static bool AboveMinimum(U in_value)
    {
        if constexpr (std::is_integral<T>::value && std::is_integral<U>::value)
        {
            if constexpr (std::is_signed<U>::value)
            {
                return static_cast<std::intmax_t>(in_value) >=
                    static_cast<std::intmax_t>(std::numeric_limits<T>::min());
            }
            return true;
        }
        else if constexpr (std::is_integral<T>::value)
        {
            // Floating point into an integer truncates toward zero.
            return std::isnan(in_value) ||
                static_cast<long double>(in_value) >
                    static_cast<long double>(std::numeric_limits<T>::min()) - 1.0L;
        }
        else if constexpr (std::is_floating_point<U>::value && (sizeof(U) > sizeof(T)))
        {
            return std::isnan(in_value) || std::isinf(in_value) ||
                !(in_value < -static_cast<U>(std::numeric_limits<T>::max()));
        }
        return true;
    }

    static bool BelowMaximum(U in_value)
    {
        if constexpr (std::is_integral<T>::value && std::is_integral<U>::value)
        {
            if (in_value < U(0))
            {
                return true;
            }
            return static_cast<std::uintmax_t>(in_value) <=
                static_cast<std::uintmax_t>(std::numeric_limits<T>::max());
        }
        else if constexpr (std::is_integral<T>::value)
        {
            return std::isnan(in_value) ||
                static_cast<long double>(in_value) <
                    static_cast<long double>(std::numeric_limits<T>::max()) + 1.0L;
        }
        else if constexpr (std::is_floating_point<U>::value && (sizeof(U) > sizeof(T)))
        {
            return std::isnan(in_value) || std::isinf(in_value) ||
                !(in_value > static_cast<U>(std::numeric_limits<T>::max()));
        }
        return true;
    }

    static bool InBound(U in_value)
    {
        if constexpr (std::is_integral<T>::value && std::is_floating_point<U>::value)
        {
            return !std::isnan(in_value) && !std::isinf(in_value);
        }
        return true;
    }
};

template <typename T, typename U, void (*Behavior)(bool, const char*, long, U, const char*, const char*)>
T CheckedNumberCast(U in_value, const char* in_function, const char* in_file, long in_line)
{
    typedef NumberCastChecks<T, U> Checks;
    Behavior(Checks::NotNegativeIntoUnsigned(in_value), in_function, in_line, in_value, in_file,
        "trying to assign a negative number to an unsigned type.");
    Behavior(Checks::AboveMinimum(in_value), in_function, in_line, in_value, in_file,
        "due to being outside the minimum bound of the new type.");
    Behavior(Checks::BelowMaximum(in_value), in_function, in_line, in_value, in_file,
        "due to being outside the maximum bound of the new type.");
    Behavior(Checks::InBound(in_value), in_function, in_line, in_value, in_file,
        "due to being outside the bound of the new type.");
    return static_cast<T>(in_value);
}

} // namespace Impl

// A checked numeric cast that throws the number-cast error when the value does not fit.
template <typename T, typename U>
T orvex_number_cast_throw(U in_value, const char* in_function, const char* in_file, long in_line)
{
    return Impl::CheckedNumberCast<T, U, &Impl::ThrowErrorBehavior<T, U>>(
        in_value, in_function, in_file, in_line);
}

template <typename T, typename U>
T orvex_number_cast(U in_value, const char* in_function, const char* in_file, long in_line)
{
    return orvex_number_cast_throw<T>(in_value, in_function, in_file, in_line);
}

// A checked numeric cast that ends the process when the value does not fit.
template <typename T, typename U>
T orvex_number_cast_release(U in_value, const char* in_function, const char* in_file, long in_line)
{
    return Impl::CheckedNumberCast<T, U, &Impl::ReleaseErrorBehavior<T, U>>(
        in_value, in_function, in_file, in_line);
}

} // namespace Support
} // namespace Orvex

// Checked casts attributed to the calling function.
#define ORVEX_NUMBER_CAST(T, value) \
    ::Orvex::Support::orvex_number_cast_throw<T>((value), __func__, __FILE__, __LINE__)
#define ORVEX_NUMBER_CAST_RELEASE(T, value) \
    ::Orvex::Support::orvex_number_cast_release<T>((value), __func__, __FILE__, __LINE__)
