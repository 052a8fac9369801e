#include "Support/LocalizableDiagnosticBuilder.h"

#include "Support/InvalidOperationException.h"
#include "Support/OrvexAbort.h"
#include "Support/SupportError.h"

#include "ParameterText.h"

namespace Orvex {
namespace Support {

#define ORVEX_CHECK_BUILDER_USABLE(operation) CheckUsable(operation, __LINE__)

LocalizableDiagnosticBuilder::LocalizableDiagnosticBuilder(
    int in_componentId,
    orvex_wstring in_messageKey,
    unsigned int in_reserve)
    : m_messageKey(std::move(in_messageKey)),
      m_componentId(in_componentId),
      m_parameters(in_reserve)
{
    ORVEX_CHECK_BUILDER_USABLE("LocalizableDiagnosticBuilder::LocalizableDiagnosticBuilder");
}

void LocalizableDiagnosticBuilder::CheckUsable(const char* in_operation, int in_line) const
{
    if (!m_messageKey.IsNull())
    {
        return;
    }
    std::vector<orvex_wstring> parameters;
    parameters.reserve(3);
    parameters.emplace_back(in_operation);
    parameters.emplace_back(Impl::SourceFileName(__FILE__));
    parameters.push_back(ParameterText::FromInt64(in_line));
    ORVEX_THROW(InvalidOperationException(SupportError(OV_ERR_INVALID_OPR), parameters));
}

LocalizableDiagnosticBuilder& LocalizableDiagnosticBuilder::AddParameter(LocalizableString in_parameter)
{
    ORVEX_CHECK_BUILDER_USABLE("LocalizableDiagnosticBuilder::AddParameter");
    m_parameters.AddParameter(std::move(in_parameter));
    return *this;
}

LocalizableDiagnosticBuilder& LocalizableDiagnosticBuilder::AddParameter(LocalizableDiagnostic in_parameter)
{
    ORVEX_CHECK_BUILDER_USABLE("LocalizableDiagnosticBuilder::AddParameter");
    m_parameters.AddParameter(LocalizableString(std::move(in_parameter)));
    return *this;
}

// The remaining forms only turn their argument into text.
#define ORVEX_BUILDER_ADD(signature, call)                                                        \
    LocalizableDiagnosticBuilder& LocalizableDiagnosticBuilder::AddParameter signature            \
    {                                                                                             \
        ORVEX_CHECK_BUILDER_USABLE("LocalizableDiagnosticBuilder::AddParameter");                 \
        m_parameters.call;                                                                        \
        return *this;                                                                             \
    }

ORVEX_BUILDER_ADD((orvex_wstring in_parameter), AddParameter(std::move(in_parameter)))
ORVEX_BUILDER_ADD(
    (const char* in_buffer, int in_length, EncodingType in_encoding),
    AddParameter(in_buffer, in_length, in_encoding))
ORVEX_BUILDER_ADD((const wchar_t* in_buffer, int in_length), AddParameter(in_buffer, in_length))
ORVEX_BUILDER_ADD((std::int64_t in_value), DoAddParameter(in_value))
ORVEX_BUILDER_ADD((std::uint64_t in_value), DoAddParameter(in_value))
ORVEX_BUILDER_ADD((double in_value), AddParameter(in_value))
ORVEX_BUILDER_ADD((const std::string& in_parameter), AddParameter(in_parameter))
ORVEX_BUILDER_ADD((const std::wstring& in_parameter), AddParameter(in_parameter))

#undef ORVEX_BUILDER_ADD

LocalizableDiagnostic LocalizableDiagnosticBuilder::Build(bool in_keep)
{
    ORVEX_CHECK_BUILDER_USABLE("LocalizableDiagnosticBuilder::Build");
    if (in_keep)
    {
        return LocalizableDiagnostic(m_componentId, m_messageKey, m_parameters.GetParameters());
    }
    LocalizableDiagnostic diagnostic(
        m_componentId,
        std::move(m_messageKey),
        std::move(m_parameters.GetParametersRef()));
    m_messageKey.Clear();
    m_parameters.GetParametersRef().clear();
    return diagnostic;
}

void LocalizableDiagnosticBuilder::Clear()
{
    m_parameters.GetParametersRef().clear();
}

unsigned int LocalizableDiagnosticBuilder::GetNumParameters() const
{
    return static_cast<unsigned int>(m_parameters.GetParameters().size());
}

const LocalizableString& LocalizableDiagnosticBuilder::GetParameter(unsigned int in_index) const
{
    return m_parameters.GetParameters().at(in_index);
}

void LocalizableDiagnosticBuilder::ReserveParameters(unsigned int in_count)
{
    m_parameters.GetParametersRef().reserve(in_count);
}

} // namespace Support
} // namespace Orvex
