#pragma once

#include "Support/ThreadSafeSharedObject.h"
#include "Support/orvex_wstring.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvex {
namespace DSI {

// Turns a message key of a component into text for a locale. Shared and reference-counted.
// A message that cannot be found or read comes back as a failure text naming the key and the
// component, with the native code -1 (DSI_INVALID_ERRORCODE); only a failure to build even that
// text is thrown.
class IMessageSource : public Support::ThreadSafeSharedObject
{
public:
    ~IMessageSource() override {}

    // The native error code of the key, looked up for "en-US"; -1 when it cannot be resolved.
    virtual std::int32_t GetNativeErrorCode(
        const Support::orvex_wstring& in_messageKey,
        std::int32_t in_componentId) = 0;

    virtual void LoadMessage(
        const std::string& in_locale,
        const Support::orvex_wstring& in_messageKey,
        std::int32_t in_componentId,
        Support::orvex_wstring& out_message) = 0;

    virtual void LoadMessage(
        const std::string& in_locale,
        const Support::orvex_wstring& in_messageKey,
        std::int32_t in_componentId,
        Support::orvex_wstring& out_message,
        std::int32_t& out_nativeErrorCode) = 0;

    virtual void LoadMessage(
        const std::string& in_locale,
        const Support::orvex_wstring& in_messageKey,
        std::int32_t in_componentId,
        const std::vector<Support::orvex_wstring>& in_messageParams,
        Support::orvex_wstring& out_message) = 0;

    // A native code of -1 comes back with the text unsubstituted.
    virtual void LoadMessage(
        const std::string& in_locale,
        const Support::orvex_wstring& in_messageKey,
        std::int32_t in_componentId,
        const std::vector<Support::orvex_wstring>& in_messageParams,
        Support::orvex_wstring& out_message,
        std::int32_t& out_nativeErrorCode) = 0;
};

} // namespace DSI
} // namespace Orvex
