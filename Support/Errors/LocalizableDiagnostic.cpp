#include "Support/LocalizableDiagnostic.h"

#include "LocalizableImpl.h"
#include "ParameterText.h"
#include "Support/OrvexAbort.h"


namespace Orvex {
namespace Support {

namespace {

// Used in place of a null implementation; never reference-counted.
class DefaultDiagnostic : public LocalizableDiagnostic::Impl
{
public:
    orvex_wstring GetLocalizedString(DSI::IMessageSource&, const std::string&) const override
    {
        return orvex_wstring();
    }

    orvex_wstring GetLocalizedString(DSI::IMessageSource&, const std::string&, int&) const override
    {
        return orvex_wstring();
    }

    orvex_wstring GetStringForLogging() const override { return orvex_wstring(); }

    int GetComponentID() const override { return 0; }

    const orvex_wstring& GetMessageKey() const override { return ErrorText::NullString(); }

    const std::vector<LocalizableString>& GetMessageParameters() const override
    {
        return ErrorText::EmptyParameters();
    }

    int GetNativeErrorCode(DSI::IMessageSource&) const override { return 0; }

    bool IsPreFormatted() const override { return true; }
};

std::vector<orvex_wstring> LocalizeParameters(
    const std::vector<LocalizableString>& in_parameters,
    DSI::IMessageSource& in_source,
    const std::string& in_locale)
{
    std::vector<orvex_wstring> texts;
    texts.reserve(in_parameters.size());
    for (const LocalizableString& parameter : in_parameters)
    {
        texts.push_back(parameter.GetLocalizedString(in_source, in_locale));
    }
    return texts;
}

} // namespace

namespace ErrorText {

orvex_wstring QuoteForLogging(const orvex_wstring& in_text)
{
    orvex_wstring escaped(in_text);
    escaped.Replace(orvex_wstring("\""), orvex_wstring("\\\""));
    orvex_wstring quoted("\"");
    quoted += escaped;
    quoted += orvex_wstring("\"");
    return quoted;
}

const orvex_wstring& NullString()
{
    static const orvex_wstring s_null;
    return s_null;
}

const std::vector<LocalizableString>& EmptyParameters()
{
    static const std::vector<LocalizableString> s_empty;
    return s_empty;
}

} // namespace ErrorText

int LocalizableDiagnostic::Impl::GetNativeErrorCode() const
{
    ORVEX_THROW_ASSERTION("%s", "Should never be called, is not preformatted!");
}

LocalizableDiagnostic::UnlocalizedDiagnostic::UnlocalizedDiagnostic(
    orvex_wstring in_messageKey,
    std::vector<LocalizableString> in_parameters,
    int in_componentId)
    : m_messageKey(std::move(in_messageKey)),
      m_parameters(std::move(in_parameters)),
      m_componentId(in_componentId)
{
}

orvex_wstring LocalizableDiagnostic::UnlocalizedDiagnostic::GetLocalizedString(
    DSI::IMessageSource& in_source,
    const std::string& in_locale) const
{
    int nativeErrorCode = 0;
    return GetLocalizedString(in_source, in_locale, nativeErrorCode);
}

orvex_wstring LocalizableDiagnostic::UnlocalizedDiagnostic::GetLocalizedString(
    DSI::IMessageSource& in_source,
    const std::string& in_locale,
    int& out_nativeErrorCode) const
{
    orvex_wstring text;
    std::int32_t nativeErrorCode = -1;
    if (m_parameters.empty())
    {
        in_source.LoadMessage(in_locale, m_messageKey, m_componentId, text, nativeErrorCode);
    }
    else
    {
        std::vector<orvex_wstring> parameters = LocalizeParameters(m_parameters, in_source, in_locale);
        in_source.LoadMessage(in_locale, m_messageKey, m_componentId, parameters, text, nativeErrorCode);
    }
    out_nativeErrorCode = nativeErrorCode;
    return text;
}

orvex_wstring LocalizableDiagnostic::UnlocalizedDiagnostic::GetStringForLogging() const
{
    orvex_wstring text("LocalizableDiagnostic(MessageKey=");
    text += ErrorText::QuoteForLogging(m_messageKey);
    text += orvex_wstring(" ComponentID=");
    text += ParameterText::FromInt64(m_componentId);
    if (!m_parameters.empty())
    {
        text += orvex_wstring(" Params=[");
        for (std::size_t i = 0; i < m_parameters.size(); ++i)
        {
            if (i)
            {
                text += orvex_wstring(", ");
            }
            text += m_parameters[i].GetStringForLogging();
        }
        text += orvex_wstring("]");
    }
    text += orvex_wstring(")");
    return text;
}

int LocalizableDiagnostic::UnlocalizedDiagnostic::GetNativeErrorCode(DSI::IMessageSource& in_source) const
{
    return in_source.GetNativeErrorCode(m_messageKey, m_componentId);
}

const std::vector<LocalizableString>&
LocalizableDiagnostic::PreFormattedDiagnostic::GetMessageParameters() const
{
    return ErrorText::EmptyParameters();
}

LocalizableDiagnostic::LocalizableDiagnostic(int in_componentId, orvex_wstring in_messageKey)
    : LocalizableString(new UnlocalizedDiagnostic(
          std::move(in_messageKey), std::vector<LocalizableString>(), in_componentId))
{
}

LocalizableDiagnostic::LocalizableDiagnostic(
    int in_componentId,
    orvex_wstring in_messageKey,
    std::vector<LocalizableString> in_parameters)
    : LocalizableString(new UnlocalizedDiagnostic(
          std::move(in_messageKey), std::move(in_parameters), in_componentId))
{
}

namespace {

std::vector<LocalizableString> AsPlainParameters(const std::vector<orvex_wstring>& in_parameters)
{
    std::vector<LocalizableString> parameters;
    parameters.reserve(in_parameters.size());
    for (const orvex_wstring& parameter : in_parameters)
    {
        parameters.emplace_back(parameter);
    }
    return parameters;
}

} // namespace

LocalizableDiagnostic::LocalizableDiagnostic(
    int in_componentId,
    orvex_wstring in_messageKey,
    const std::vector<orvex_wstring>& in_parameters)
    : LocalizableString(new UnlocalizedDiagnostic(
          std::move(in_messageKey), AsPlainParameters(in_parameters), in_componentId))
{
}

LocalizableDiagnostic::LocalizableDiagnostic(orvex_wstring in_text, int in_nativeErrorCode)
    : LocalizableString(new PreFormattedDiagnostic(std::move(in_text), in_nativeErrorCode))
{
}

const LocalizableDiagnostic::Impl& LocalizableDiagnostic::GetDefaultImpl()
{
    static const DefaultDiagnostic s_default;
    return s_default;
}

const LocalizableDiagnostic::Impl& LocalizableDiagnostic::GetDiagImpl() const
{
    if (!m_impl)
    {
        return GetDefaultImpl();
    }
    return *static_cast<const Impl*>(m_impl);
}

orvex_wstring LocalizableDiagnostic::GetLocalizedString(
    DSI::IMessageSource& in_source,
    const std::string& in_locale,
    int& out_nativeErrorCode) const
{
    return GetDiagImpl().GetLocalizedString(in_source, in_locale, out_nativeErrorCode);
}

int LocalizableDiagnostic::GetComponentID() const
{
    return GetDiagImpl().GetComponentID();
}

const orvex_wstring& LocalizableDiagnostic::GetMessageKey() const
{
    return GetDiagImpl().GetMessageKey();
}

const std::vector<LocalizableString>& LocalizableDiagnostic::GetMessageParameters() const
{
    return GetDiagImpl().GetMessageParameters();
}

int LocalizableDiagnostic::GetNativeErrorCode(DSI::IMessageSource& in_source) const
{
    return GetDiagImpl().GetNativeErrorCode(in_source);
}

int LocalizableDiagnostic::GetNativeErrorCode() const
{
    return GetDiagImpl().GetNativeErrorCode();
}

bool LocalizableDiagnostic::IsPreFormatted() const
{
    return GetDiagImpl().IsPreFormatted();
}

} // namespace Support
} // namespace Orvex
