// For the conversion benchmarks: the process-wide type services for the life of a benchmark
// object, and a warning listener that drops every post.
#pragma once

#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
#include "Support/SQLState.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/orvex_wstring.h"

#include <string>
#include <vector>

namespace OrvexBench {

using namespace Orvex::Support;

// The type singletons the converters read, with UTF-16LE as the driver manager's encoding.
struct TypeServices
{
    // Installs the three instances in process-wide slots, so one TypeServices should live at a
    // time: the end of one would take the services away from another. It must exist before the
    // first conversion that reads them.
    TypeServices()
    {
        SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(new SqlDataTypeUtilities());
        SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(new SqlCDataTypeUtilities());
        SingletonWrapperT<SqlCTypeMetadataFactory>::SetInstance(new SqlCTypeMetadataFactory());
        // This static is not tied to the object's life; the destructor leaves it at UTF-16LE.
        orvex_wstring::s_driverManagerEncoding = ENC_UTF16_LE;
    }
    // Takes the instances down in reverse order of their setup. Conversions that read them must be
    // finished by then.
    ~TypeServices()
    {
        SingletonWrapperT<SqlCTypeMetadataFactory>::DestroyInstance();
        SingletonWrapperT<SqlCDataTypeUtilities>::DestroyInstance();
        SingletonWrapperT<SqlDataTypeUtilities>::DestroyInstance();
    }
    // A copy would install nothing, yet its destructor would destroy the shared instances a second
    // time.
    TypeServices(const TypeServices&) = delete;
    TypeServices& operator=(const TypeServices&) = delete;
};

// With empty bodies a posted warning costs a benchmark little more than the virtual call and its
// arguments, and nothing piles up over many iterations. The signatures must match IWarningListener
// exactly; override makes the compiler reject one that has drifted.
struct SilentWarningListener : IWarningListener
{
    typedef std::vector<orvex_wstring> Params;
    // Returns a reference to the member, so it is valid only as long as the listener lives.
    const std::string& GetLocale() const override { return m_locale; }
    // The argument is dropped, so GetLocale keeps returning what m_locale holds, which is empty
    // unless the member is set directly.
    void SetLocale(const std::string&) override {}
    void PostError(DiagState, std::int32_t, const orvex_wstring&, const Params&, std::int32_t, std::int32_t) override {}
    void PostError(DiagState, std::int32_t, const orvex_wstring&, std::int32_t, std::int32_t) override {}
    void PostError(const SQLState&, std::int32_t, const orvex_wstring&, const Params&, std::int32_t, std::int32_t)
        override {}
    void PostError(const SQLState&, std::int32_t, const orvex_wstring&, std::int32_t, std::int32_t) override {}
    void PostError(const ErrorException&) override {}
    void PostPreformattedError(DiagState, std::int32_t, const orvex_wstring&, std::int32_t, std::int32_t) override {}
    void PostPreformattedError(const SQLState&, std::int32_t, const orvex_wstring&, std::int32_t, std::int32_t)
        override {}
    void PostPreformattedWarning(DiagState, std::int32_t, const orvex_wstring&, std::int32_t, std::int32_t)
        override {}
    void PostPreformattedWarning(const SQLState&, std::int32_t, const orvex_wstring&, std::int32_t, std::int32_t)
        override {}
    void PostWarning(DiagState, std::int32_t, const orvex_wstring&, std::int32_t, std::int32_t) override {}
    void PostWarning(const SQLState&, std::int32_t, const orvex_wstring&, std::int32_t, std::int32_t) override {}
    void PostWarning(DiagState, std::int32_t, const orvex_wstring&, const Params&, std::int32_t, std::int32_t)
        override {}
    void PostWarning(const SQLState&, std::int32_t, const orvex_wstring&, const Params&, std::int32_t, std::int32_t)
        override {}
    void PostWarning(const ErrorException&, DiagState) override {}
    void PostWarning(const ErrorException&, const SQLState&) override {}
    std::string m_locale;
};

} // namespace OrvexBench
