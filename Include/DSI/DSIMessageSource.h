#pragma once

#include "DSI/DSIMessageManager.h"
#include "DSI/IMessageSource.h"
#include "Support/OrvexSettingReader.h"
#include "Support/orvex_wstring.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvex {
namespace DSI {

// The driver's message source: texts from the XML message files by locale, component and key,
// rendered as "[vendor][component] (native code) text" with the parameters put in for their
// placeholders (a percent sign, the 1-based parameter number, a percent sign). A change of the
// "ERRORMESSAGESPATH" setting makes every file be read again.
class DSIMessageSource : public IMessageSource, public Support::OrvexSettingReader::Listener
{
public:
    // Sets the vendor name "Orvex" and listens to "ERRORMESSAGESPATH".
    explicit DSIMessageSource(bool in_isVendorStringPrefixed);

    ~DSIMessageSource() override;

    std::int32_t GetNativeErrorCode(const Support::orvex_wstring& in_messageKey, std::int32_t in_componentId) override;

    void LoadMessage(
        const std::string& in_locale,
        const Support::orvex_wstring& in_messageKey,
        std::int32_t in_componentId,
        Support::orvex_wstring& out_message) override;

    void LoadMessage(
        const std::string& in_locale,
        const Support::orvex_wstring& in_messageKey,
        std::int32_t in_componentId,
        Support::orvex_wstring& out_message,
        std::int32_t& out_nativeErrorCode) override;

    void LoadMessage(
        const std::string& in_locale,
        const Support::orvex_wstring& in_messageKey,
        std::int32_t in_componentId,
        const std::vector<Support::orvex_wstring>& in_messageParams,
        Support::orvex_wstring& out_message) override;

    void LoadMessage(
        const std::string& in_locale,
        const Support::orvex_wstring& in_messageKey,
        std::int32_t in_componentId,
        const std::vector<Support::orvex_wstring>& in_messageParams,
        Support::orvex_wstring& out_message,
        std::int32_t& out_nativeErrorCode) override;

    // The file name (no folder, no extension) is read in the application's narrow encoding. A
    // component registered before raises "DuplicateComponentErr".
    void RegisterMessages(const std::string& in_fileName, std::int32_t in_componentId);
    void RegisterMessages(const std::string& in_fileName, const std::vector<std::int32_t>& in_componentIds);

    void SetComponentName(std::int32_t in_componentId, const Support::orvex_wstring& in_name);
    void SetVendorName(const Support::orvex_wstring& in_name);
    void SetVendorStringPrefixed(bool in_isVendorStringPrefixed);

    // Told by the setting reader, under its lock, that "ERRORMESSAGESPATH" changes: the texts are
    // forgotten before the next lookup.
    void OnSettingChanged(
        const std::string& in_setting,
        const std::string& in_oldValue,
        const std::string& in_newValue) override;

    // Puts parameter n (counted from 1) in place of each "%n%". Placeholders without a parameter
    // stay as written; a percent sign that opens no placeholder is kept. Never throws: on failure
    // the message comes back unchanged.
    static Support::orvex_wstring GetParameterizedMessage(
        const Support::orvex_wstring& in_message,
        const std::vector<Support::orvex_wstring>& in_parameters);

    // The next placeholder at or after in_position: out_start is its opening "%" (-1 when there
    // is none), out_end the closing one (-1 when there is none). Returns the zero-based parameter
    // index, or -1 when the text between is not a number or there is no placeholder.
    static std::int64_t GetParameterIndex(
        const Support::orvex_wstring& in_message,
        std::int32_t in_position,
        std::int32_t& out_start,
        std::int32_t& out_end);

    static const char* const SETTING_ERRORMESSAGESPATH;

private:
    DSIMessageManager m_manager;
};

} // namespace DSI
} // namespace Orvex
