#pragma once

// Definitions shared by the exception classes that only differ in their type.

#include "Support/LocalizableDiagnostic.h"
#include "Support/SupportError.h"

#include <vector>

namespace Orvex {
namespace Support {
namespace ExceptionForms {

inline LocalizableDiagnostic FromSupportError(const SupportError& in_error)
{
    return LocalizableDiagnostic(SUPPORT_ERROR, in_error.GetMsgKey());
}

inline LocalizableDiagnostic FromSupportError(
    const SupportError& in_error,
    const std::vector<orvex_wstring>& in_parameters)
{
    return LocalizableDiagnostic(SUPPORT_ERROR, in_error.GetMsgKey(), in_parameters);
}

inline LocalizableDiagnostic FromSupportError(
    const SupportError& in_error,
    std::vector<LocalizableString> in_parameters)
{
    return LocalizableDiagnostic(SUPPORT_ERROR, in_error.GetMsgKey(), std::move(in_parameters));
}

} // namespace ExceptionForms
} // namespace Support
} // namespace Orvex

// The three support-error constructors of a class on top of ErrorException.
#define ORVEX_DEFINE_SUPPORT_ERROR_CONSTRUCTORS_ON_ERROR_EXCEPTION(ClassName)                     \
    ClassName::ClassName(const SupportError& in_error)                                            \
        : ErrorException(                                                                         \
              in_error.GetDiagState(),                                                            \
              ExceptionForms::FromSupportError(in_error),                                         \
              in_error.GetRowNumber(),                                                            \
              in_error.GetColNumber())                                                            \
    {                                                                                             \
    }                                                                                             \
    ClassName::ClassName(const SupportError& in_error, const std::vector<orvex_wstring>& in_parameters) \
        : ErrorException(                                                                         \
              in_error.GetDiagState(),                                                            \
              ExceptionForms::FromSupportError(in_error, in_parameters),                          \
              in_error.GetRowNumber(),                                                            \
              in_error.GetColNumber())                                                            \
    {                                                                                             \
    }                                                                                             \
    ClassName::ClassName(const SupportError& in_error, std::vector<LocalizableString> in_parameters) \
        : ErrorException(                                                                         \
              in_error.GetDiagState(),                                                            \
              ExceptionForms::FromSupportError(in_error, std::move(in_parameters)),               \
              in_error.GetRowNumber(),                                                            \
              in_error.GetColNumber())                                                            \
    {                                                                                             \
    }

// The three support-error constructors of a class that only adds its type to its base.
#define ORVEX_DEFINE_SUPPORT_ERROR_CONSTRUCTORS(ClassName, BaseName)                              \
    ClassName::ClassName(const SupportError& in_error) : BaseName(in_error) {}                    \
    ClassName::ClassName(const SupportError& in_error, const std::vector<orvex_wstring>& in_parameters) \
        : BaseName(in_error, in_parameters)                                                       \
    {                                                                                             \
    }                                                                                             \
    ClassName::ClassName(const SupportError& in_error, std::vector<LocalizableString> in_parameters) \
        : BaseName(in_error, std::move(in_parameters))                                            \
    {                                                                                             \
    }

// The three constructors of the product family on top of ErrorException.
#define ORVEX_DEFINE_PRODUCT_CONSTRUCTORS_ON_ERROR_EXCEPTION(ClassName)                           \
    ClassName::ClassName(const orvex_wstring& in_messageKey)                                      \
        : ErrorException(DIAG_GENERAL_ERROR, LocalizableDiagnostic(SUPPORT_ERROR, in_messageKey), -1, -1) \
    {                                                                                             \
    }                                                                                             \
    ClassName::ClassName(const orvex_wstring& in_messageKey, const std::vector<orvex_wstring>& in_parameters) \
        : ErrorException(                                                                         \
              DIAG_GENERAL_ERROR,                                                                 \
              LocalizableDiagnostic(SUPPORT_ERROR, in_messageKey, in_parameters),                 \
              -1,                                                                                 \
              -1)                                                                                 \
    {                                                                                             \
    }                                                                                             \
    ClassName::ClassName(LocalizableDiagnostic in_diagnostic)                                     \
        : ErrorException(DIAG_GENERAL_ERROR, std::move(in_diagnostic), -1, -1)                    \
    {                                                                                             \
    }

#define ORVEX_DEFINE_PRODUCT_CONSTRUCTORS(ClassName, BaseName)                                    \
    ClassName::ClassName(const orvex_wstring& in_messageKey) : BaseName(in_messageKey) {}         \
    ClassName::ClassName(const orvex_wstring& in_messageKey, const std::vector<orvex_wstring>& in_parameters) \
        : BaseName(in_messageKey, in_parameters)                                                  \
    {                                                                                             \
    }                                                                                             \
    ClassName::ClassName(LocalizableDiagnostic in_diagnostic) : BaseName(std::move(in_diagnostic)) {}
