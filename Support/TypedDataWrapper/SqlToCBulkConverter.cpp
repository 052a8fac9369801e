#include "Support/TypedDataWrapper/SqlToCBulkConverter.h"

#include "Support/InvalidArgumentException.h"
#include "Support/InvalidOperationException.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexThrow.h"
#include "Support/SupportError.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support { namespace Impl {

const char SQLTOC_BULK_CONVERTER_HEADER[] = "Include/Support/TypedDataWrapper/SqlToCBulkConverter";

namespace {

const int INVALID_LAYOUT_LINE = 114;
const int CUSTOM_LAYOUT_LINE = 369;

}

void ThrowInvalidColumnSegmentLayout()
{
    Orvex::_orvex_trace_throw("InvalidArgumentException(OV_ERR_INVALID_ARG, QEL_LOCALIZABLE_STRING_VEC2((\"Include/"
                              "Support/TypedDataWrapper/SqlToCBulkConverter\"), "
                              "(NumberConverter::ConvertIntNativeToWString(114))))",
        "Convert", SQLTOC_BULK_CONVERTER_HEADER, INVALID_LAYOUT_LINE);
    _orvex_dothrow(InvalidArgumentException(SupportError(OV_ERR_INVALID_ARG),
        LocalizableStringVecBuilder(2)
            .AddParameter(SQLTOC_BULK_CONVERTER_HEADER, -3, orvex_wstring::s_appCharEncoding)
            .AddParameter(NumberConverter::ConvertIntNativeToWString(INVALID_LAYOUT_LINE))
            .GetParameters()));
}

void ThrowCustomColumnSegmentRefused()
{
    Orvex::_orvex_trace_throw("InvalidOperationException(OV_ERR_INVALID_OPR, QEL_LOCALIZABLE_STRING_VEC3(((L\""
                              "SqlToCBulkConverter::ConvertCustom\")), (\"Include/Support/TypedDataWrapper/"
                              "SqlToCBulkConverter\"), (NumberConverter::ConvertIntNativeToWString(369))))",
        "ConvertCustom", SQLTOC_BULK_CONVERTER_HEADER, CUSTOM_LAYOUT_LINE);
    _orvex_dothrow(InvalidOperationException(SupportError(OV_ERR_INVALID_OPR),
        LocalizableStringVecBuilder(3)
            .AddParameter(L"SqlToCBulkConverter::ConvertCustom", -3)
            .AddParameter(SQLTOC_BULK_CONVERTER_HEADER, -3, orvex_wstring::s_appCharEncoding)
            .AddParameter(NumberConverter::ConvertIntNativeToWString(CUSTOM_LAYOUT_LINE))
            .GetParameters()));
}

}}} // namespace Orvex::Support::Impl
