// The receiver of the warnings and errors that conversions and data-store code post into a
// handle's diagnostics. Row comes before column in every operation.
#ifndef ORVEX_SUPPORT_IWARNINGLISTENER_H
#define ORVEX_SUPPORT_IWARNINGLISTENER_H

#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/SQLState.h"
#include "Support/orvex_wstring.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvex {
namespace Support {

class IWarningListener
{
public:
    virtual ~IWarningListener() {}

    virtual const std::string& GetLocale() const = 0;

    virtual void PostError(
        DiagState in_stateKey,
        std::int32_t in_componentId,
        const orvex_wstring& in_messageKey,
        const std::vector<orvex_wstring>& in_messageParams,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) = 0;
    virtual void PostError(
        DiagState in_stateKey,
        std::int32_t in_componentId,
        const orvex_wstring& in_messageKey,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) = 0;
    virtual void PostError(
        const SQLState& in_sqlState,
        std::int32_t in_componentId,
        const orvex_wstring& in_messageKey,
        const std::vector<orvex_wstring>& in_messageParams,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) = 0;
    virtual void PostError(
        const SQLState& in_sqlState,
        std::int32_t in_componentId,
        const orvex_wstring& in_messageKey,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) = 0;
    virtual void PostError(const ErrorException& in_exception) = 0;

    virtual void PostPreformattedError(
        DiagState in_stateKey,
        std::int32_t in_nativeErrorCode,
        const orvex_wstring& in_text,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) = 0;
    virtual void PostPreformattedError(
        const SQLState& in_sqlState,
        std::int32_t in_nativeErrorCode,
        const orvex_wstring& in_text,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) = 0;

    virtual void PostPreformattedWarning(
        DiagState in_stateKey,
        std::int32_t in_nativeErrorCode,
        const orvex_wstring& in_text,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) = 0;
    virtual void PostPreformattedWarning(
        const SQLState& in_sqlState,
        std::int32_t in_nativeErrorCode,
        const orvex_wstring& in_text,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) = 0;

    virtual void PostWarning(
        DiagState in_stateKey,
        std::int32_t in_componentId,
        const orvex_wstring& in_messageKey,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) = 0;
    virtual void PostWarning(
        const SQLState& in_sqlState,
        std::int32_t in_componentId,
        const orvex_wstring& in_messageKey,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) = 0;
    virtual void PostWarning(
        DiagState in_stateKey,
        std::int32_t in_componentId,
        const orvex_wstring& in_messageKey,
        const std::vector<orvex_wstring>& in_messageParams,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) = 0;
    virtual void PostWarning(
        const SQLState& in_sqlState,
        std::int32_t in_componentId,
        const orvex_wstring& in_messageKey,
        const std::vector<orvex_wstring>& in_messageParams,
        std::int32_t in_rowNum,
        std::int32_t in_colNum) = 0;
    virtual void PostWarning(const ErrorException& in_exception, DiagState in_stateKey) = 0;
    virtual void PostWarning(const ErrorException& in_exception, const SQLState& in_sqlState) = 0;

    virtual void SetLocale(const std::string& in_locale) = 0;
};

} // namespace Support
} // namespace Orvex

#endif
