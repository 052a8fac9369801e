#include "VAbstractQueryExecutor.h"

#include "Source/Core/VantuErrorComponents.h"
#include "Source/Core/VantuSettings.h"
#include "DSI/DSISimpleRowCountResult.h"
#include "DSI/IParameterSet.h"
#include "DSI/IParameterSetIter.h"
#include "DSI/IParameterSetStatusSet.h"
#include "DSI/IParameterSource.h"
#include "DSI/DSIResultSetColumns.h"
#include "DSI/IColumn.h"
#include "Source/DataEngine/QueryEngine/V1/ResultSets/VPlaceholderResult.h"
#include "Source/DataEngine/QueryEngine/V1/ResultSets/VResultSet.h"
#include "Source/DataEngine/QueryEngine/V2/Clients/VAbstractQueryClient.h"
#include "Source/DataEngine/QueryEngine/V2/Clients/VJobsInsertClient.h"
#include "Source/DataEngine/QueryEngine/V2/Clients/VJobsQueryClient.h"
#include "Support/ErrorException.h"
#include "Support/ILogger.h"
#include "Support/NumberCast.h"
#include "Support/NumberConverter.h"
#include "Support/StringHelpers.h"
#include "Support/OrvexThrow.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/TDWDate.h"
#include "Support/TypedDataWrapper/TDWExactNumericType.h"
#include "Support/TypedDataWrapper/TDWTime.h"
#include "Support/TypedDataWrapper/TDWTimestamp.h"
#include "Support/orvex_wstring.h"
#include "Source/Utils/ICodec.h"
#include "Source/Utils/VOpenSslCodec.h"
#include "Source/Utils/VStatementKindScanner.h"
#include "Source/Utils/VUtilities.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VClientManager.h"
#include "Source/VantuAPI/CorvantaApi/V3/Client/VTransferDeadline.h"
#include "DSI/IStatement.h"
#include "Support/AttributeData.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

using namespace Orvex::Support;
using namespace Orvex::DSI;
using namespace Orvex::DriverSupport;

namespace Orvex {
namespace Vantu {
namespace QueryEngine {
namespace V1 {

namespace {
const char* const LOG_NAMESPACE = "Orvex::Vantu::QueryEngine::V1";
const char* const LOG_CLASS = "VAbstractQueryExecutor";

// The value whose bytes the pushed buffer holds; the default value for a buffer too short.
template <typename T>
T ReadValue(const PushedParamValue& in_value)
{
    T out{};
    if (in_value.m_buffer.IsNull() || (in_value.m_length < sizeof(T)))
    {
        return out;
    }
    if constexpr (std::is_trivially_copyable<T>::value)
    {
        std::memcpy(&out, in_value.m_buffer.Get(), sizeof(T));
    }
    else
    {
        // The bytes of a held value, in an array aligned for any type: copied as the value it is.
        out = *reinterpret_cast<const T*>(in_value.m_buffer.Get());
    }
    return out;
}

// The text of a floating-point value; a negative zero keeps its sign, which the number text drops.
template <typename F>
std::string FloatingPointText(F in_value)
{
    if ((F(0) == in_value) && std::signbit(in_value))
    {
        return "-0";
    }
    if constexpr (std::is_same<F, float>::value)
    {
        return NumberConverter::ConvertDouble32ToString(in_value);
    }
    else
    {
        return NumberConverter::ConvertDouble64ToString(in_value);
    }
}

// The text of a floating-point value for a parameter of the given type. An INT64 parameter takes
// digits: an integral value within its range goes as the integer it is, where the number text
// would write the exponent form (a double's from 1e17 on, a float's from 1e9 on).
template <typename F>
std::string FloatingPointParamText(F in_value, CorvantaDatatype in_target)
{
    const double number = in_value;
    const bool isInt64 = (CV_INT64 == in_target) || (CV_INTEGER == in_target);
    if (isInt64 && std::isfinite(number) && (std::trunc(number) == number) && (number >= -9223372036854775808.0) &&
        (number < 9223372036854775808.0))
    {
        return NumberConverter::ConvertInt64ToString(static_cast<std::int64_t>(number));
    }
    return FloatingPointText(in_value);
}

// Refuses the value of a parameter, naming its number in the message and as the column.
[[noreturn]] void RefuseParameter(DiagState in_state, const char* in_key, std::uint16_t in_number, int in_row = -1)
{
    ORVEX_THROW(ErrorException(in_state, V_ERROR, orvex_wstring(in_key),
                               std::vector<orvex_wstring>{ orvex_wstring(std::to_string(in_number)) }, in_row,
                               in_number));
}

// The fraction of a time or timestamp parameter in the service's microseconds; a finer one
// cannot be sent without losing digits, which is a datetime field overflow.
void CheckMicroseconds(std::uint32_t in_nanoseconds, std::uint16_t in_number)
{
    if (0 != (in_nanoseconds % 1000u))
    {
        RefuseParameter(DIAG_DATETIME_OVERFLOW, "VParamFinerThanMicroseconds", in_number);
    }
}

// Every marker takes an input value: the service hands back no output parameters, and a marker
// without a value would go as NULL, or the statement would not run at all.
void CheckEveryMarkerHasInput(IParameterSet& in_set)
{
    std::vector<IParameterSource*> sources;
    in_set.GetParamSources(sources);
    std::vector<bool> hasInput(in_set.GetTotalNumParams() + 1u, false);
    for (IParameterSource* source : sources)
    {
        const std::uint16_t number = source ? source->GetParameterNumber() : 0;
        if (number < hasInput.size())
        {
            hasInput[number] = true;
        }
    }
    for (std::uint16_t number = 1; number < hasInput.size(); ++number)
    {
        if (!hasInput[number])
        {
            RefuseParameter(DIAG_INVALID_PARAM_TYPE, "VParamNotInput", number);
        }
    }
}

// An error after which no further parameter set of the statement can run.
bool StopsTheStatement(const ErrorException& in_error)
{
    const DiagState state = in_error.GetStateKey();
    return (DIAG_OPER_CANCELED == state) || (DIAG_COMM_LINK_FAILURE == state) || (DIAG_TIMEOUT_EXPIRED == state) ||
           (DIAG_CONN_TIMEOUT_EXPIRED == state);
}
} // namespace

VAbstractQueryExecutor::VAbstractQueryExecutor(
    ILogger* in_log,
    const std::string& in_query,
    const VantuSettings& in_settings,
    VantuConnectionContext& in_connectionContext,
    std::shared_ptr<CorvantaApi::V3::VClientManager> in_clientManager,
    std::shared_ptr<ICodec> in_codec) :
    m_log(in_log),
    m_context(in_query, in_settings),
    m_settings(in_settings),
    m_connectionContext(in_connectionContext),
    m_clientManager(std::move(in_clientManager)),
    m_codec(std::move(in_codec)),
    m_results(in_log, m_context, std::shared_ptr<V2::IQueryClient>(), [this] { return QueryTimeoutSeconds(); })
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VAbstractQueryExecutor");
    INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VAbstractQueryExecutor", "Incoming Query: %s", in_query.c_str());
    if (!m_codec)
    {
        m_codec = VOpenSslCodec::Factory(0).Build();
    }
    m_context.m_isDryRun = true;
    LTrim(m_context.m_query);
    INFO_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "VAbstractQueryExecutor", "Trimmed query: %s", m_context.m_query.c_str());
}

VAbstractQueryExecutor::~VAbstractQueryExecutor()
{
    m_results.Clear();
    m_results.SetQueryClient(std::shared_ptr<V2::IQueryClient>());
    m_queryClient.reset();
}

V2::IQueryClient* VAbstractQueryExecutor::GetQueryClient()
{
    // A cancel from another thread may arrive while the statement's thread creates the client.
    std::lock_guard<std::mutex> lock(m_clientCreationLock);
    if (!m_queryClient)
    {
        InitializeQueryClient();
    }
    return m_queryClient.get();
}

void VAbstractQueryExecutor::InitializeQueryClient()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "InitializeQueryClient");
    if (m_queryClient)
    {
        return;
    }
    const Job& job = m_context.m_currentJob ? *m_context.m_currentJob : m_context.m_job;
    const bool inserted = (!m_settings.m_kmsKeyName.empty() && !job.m_isDdl) || m_context.m_isParameterized ||
                          job.m_isScript || (!job.m_isDdl && !job.m_isDml && IsLargeResultsMode(m_settings));
    if (inserted)
    {
        m_queryClient = std::make_shared<V2::VJobsInsertClient>(m_log, m_settings, m_connectionContext, m_clientManager);
    }
    else
    {
        m_queryClient = std::make_shared<V2::VJobsQueryClient>(m_log, m_settings, m_connectionContext, m_clientManager);
    }
    m_results.SetQueryClient(m_queryClient);
}

std::uint16_t VAbstractQueryExecutor::GetNumParams()
{
    DEBUG_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "GetNumParams", "Number of params: %d.", static_cast<int>(m_context.m_numParams));
    return m_context.m_numParams;
}

void VAbstractQueryExecutor::PopulateParameters(IParameterManager*)
{
}

void VAbstractQueryExecutor::PushParamData(std::uint32_t in_paramSet, IParameterSource* in_source)
{
    // A query parameter of the service has no default value to stand in for SQL_DEFAULT_PARAM.
    if (in_source && in_source->IsInputDefaultValue())
    {
        RefuseParameter(DIAG_INVALID_DFLT_PARAM, "VParamNoDefault", in_source->GetParameterNumber(),
                        static_cast<int>(in_paramSet));
    }
    DSDataAtExecQueryExecutor::PushParamData(in_paramSet, in_source);
}

void VAbstractQueryExecutor::FinalizePushedParamData()
{
}

void VAbstractQueryExecutor::CancelExecute()
{
    GetQueryClient()->CancelQuery(m_context);
    DEBUG_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "CancelExecute", "Is query cancelled: %s",
              m_context.m_isCancelled ? "True" : "False");
}

void VAbstractQueryExecutor::ClearCancel()
{
    m_context.m_isCancelled = false;
    // Called before the next execution is built: pieces of an abandoned one must not join it.
    ReleasePushedParamData();
}

std::uint32_t VAbstractQueryExecutor::QueryTimeoutSeconds() const
{
    if (nullptr == m_statement)
    {
        return 0;
    }
    const AttributeData* const value = m_statement->GetProperty(DSI_STMT_QUERY_TIMEOUT);
    if (nullptr == value)
    {
        return 0;
    }
    const std::uint64_t seconds = value->GetUIntNativeValue();
    return (seconds > 0xFFFFFFFFull) ? 0xFFFFFFFFu : static_cast<std::uint32_t>(seconds);
}

IResults* VAbstractQueryExecutor::GetResults()
{
    return &m_results;
}

bool VAbstractQueryExecutor::IsParameterizedQueryCandidate(const std::string& in_text) const
{
    return std::string::npos != in_text.find('?');
}

bool VAbstractQueryExecutor::HasScriptStatements(const std::string& in_text) const
{
    const orvex_wstring text(in_text);
    return VStatementKindScanner(text).IsScript();
}

bool VAbstractQueryExecutor::HasDDLStatements(const std::string& in_text) const
{
    const orvex_wstring text(in_text);
    return VStatementKindScanner(text).IsDdl();
}

bool VAbstractQueryExecutor::HasDMLStatements(const std::string& in_text) const
{
    const orvex_wstring text(in_text);
    return VStatementKindScanner(text).IsDml();
}

CorvantaParameter VAbstractQueryExecutor::GetCorvantaParamFromPushedParam(
    const VCVDatatype& in_type,
    const PushedParamValue* in_value,
    std::uint16_t in_number)
{
    CorvantaParameter parameter;
    parameter.type = in_type;
    if (!in_value || in_value->m_isNull)
    {
        return parameter;
    }
    const PushedParamValue& value = *in_value;
    const char* bytes = reinterpret_cast<const char*>(value.m_buffer.Get());
    std::string text;
    switch (value.m_sqlType)
    {
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_LONGVARCHAR:
            text.assign(bytes ? bytes : "", bytes ? value.m_length : 0);
            // The request is JSON, which is UTF-8: narrow text in another encoding has been
            // converted by then, so these bytes are UTF-8 or not text at all.
            if (!VUtilities::IsValidUtf8(text.data(), text.size()))
            {
                RefuseParameter(DIAG_INVALID_CHAR_VAL_FOR_CAST, "VParamTextNotUtf8", in_number);
            }
            break;
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        case SQL_WLONGVARCHAR:
        {
            const std::int32_t length = orvex_number_cast_throw<std::int32_t>(value.m_length, __FUNCTION__, __FILE__, __LINE__);
            text = orvex_wstring(bytes, length, orvex_wstring::s_databaseWCharEncoding).GetAsAnsiString(ENC_UTF8);
            break;
        }
        case SQL_NUMERIC:
        case SQL_DECIMAL:
            text = ReadValue<TDWExactNumericType>(value).ToString(true);
            break;
        // An unsigned C integer is held as an unsigned SQL value of the same width.
        case SQL_INTEGER:
            text = value.m_isUnsigned ? std::to_string(ReadValue<std::uint32_t>(value))
                                      : NumberConverter::ConvertInt32ToString(ReadValue<std::int32_t>(value));
            break;
        case SQL_SMALLINT:
            text = value.m_isUnsigned ? std::to_string(ReadValue<std::uint16_t>(value))
                                      : NumberConverter::ConvertInt16ToString(ReadValue<std::int16_t>(value));
            break;
        case SQL_TINYINT:
            text = value.m_isUnsigned ? std::to_string(ReadValue<std::uint8_t>(value))
                                      : NumberConverter::ConvertInt8ToString(ReadValue<std::int8_t>(value));
            break;
        case SQL_BIGINT:
        {
            if (!value.m_isUnsigned)
            {
                text = NumberConverter::ConvertInt64ToString(ReadValue<std::int64_t>(value));
                break;
            }
            const std::uint64_t unsignedValue = ReadValue<std::uint64_t>(value);
            // An integer parameter of the service is signed 64-bit.
            const bool isInt64 = (CV_INT64 == in_type.GetValue()) || (CV_INTEGER == in_type.GetValue());
            if (isInt64 && (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())))
            {
                RefuseParameter(DIAG_NUM_VAL_OUT_OF_RANGE, "VParamBeyondInt64", in_number);
            }
            text = std::to_string(unsignedValue);
            break;
        }
        case SQL_FLOAT:
        case SQL_DOUBLE:
            text = FloatingPointParamText(ReadValue<double>(value), in_type.GetValue());
            break;
        case SQL_REAL:
            text = FloatingPointParamText(ReadValue<float>(value), in_type.GetValue());
            break;
        case SQL_DATE:
        case SQL_TYPE_DATE:
            text = ReadValue<TDWDate>(value).ToString();
            break;
        case SQL_TIME:
        case SQL_TYPE_TIME:
        {
            const TDWTime time = ReadValue<TDWTime>(value);
            CheckMicroseconds(time.Fraction, in_number);
            text = time.ToString(6, false);
            break;
        }
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIMESTAMP:
        {
            const TDWTimestamp timestamp = ReadValue<TDWTimestamp>(value);
            CheckMicroseconds(timestamp.Fraction, in_number);
            // A DATE parameter takes the date of a timestamp at midnight, a TIME parameter its time.
            if (CV_DATE == in_type.GetValue())
            {
                if ((0 != timestamp.Hour) || (0 != timestamp.Minute) || (0 != timestamp.Second) ||
                    (0 != timestamp.Fraction))
                {
                    RefuseParameter(DIAG_DATETIME_OVERFLOW, "VParamTimeOfDayForDate", in_number);
                }
                text = TDWDate(timestamp.Year, timestamp.Month, timestamp.Day).ToString();
            }
            else if (CV_TIME == in_type.GetValue())
            {
                const TDWTime time(timestamp.Hour, timestamp.Minute, timestamp.Second, timestamp.Fraction);
                text = time.ToString(6, false);
            }
            else
            {
                text = timestamp.ToString(6, false);
            }
            break;
        }
        case SQL_BIT:
            text = (0 != ReadValue<unsigned char>(value)) ? "true" : "false";
            break;
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
            text = m_codec->Base64Encode(std::string(bytes ? bytes : "", bytes ? value.m_length : 0));
            break;
        default:
        {
            SqlDataTypeUtilities utilities;
            ORVEX_THROW(ErrorException(DIAG_GENERAL_ERROR, V_ERROR, orvex_wstring("VUnknownType"),
                                       std::vector<orvex_wstring>{ utilities.GetStringForSqlType(value.m_sqlType) }));
        }
    }
    const CorvantaDatatype target = in_type.GetValue();
    const SqlDataTypeUtilities sqlTypes;
    // A BYTES parameter carries base64: character data stands for the bytes of its UTF-8 text.
    if ((CV_BYTES == target) && sqlTypes.IsAnyCharacterType(value.m_sqlType))
    {
        text = m_codec->Base64Encode(text);
    }
    // A BOOL parameter takes true or false, which the integers 1 and 0 stand for.
    else if (((CV_BOOL == target) || (CV_BOOLEAN == target)) && sqlTypes.IsIntegerType(value.m_sqlType))
    {
        if (("0" != text) && ("1" != text))
        {
            RefuseParameter(DIAG_NUM_VAL_OUT_OF_RANGE, "VParamNotBool", in_number);
        }
        text = ("1" == text) ? "true" : "false";
    }
    // A number parameter takes digits: a bit stands for 1 or 0.
    else if ((SQL_BIT == value.m_sqlType) &&
             ((CV_INT64 == target) || (CV_INTEGER == target) || (CV_FLOAT64 == target) || (CV_FLOAT == target) ||
              (CV_NUMERIC == target) || (CV_BIGNUMERIC == target)))
    {
        text = ("true" == text) ? "1" : "0";
    }
    parameter.value.reset(new std::string(std::move(text)));
    return parameter;
}

void VAbstractQueryExecutor::GetBoundParameters(const PushedParamSet* in_set)
{
    m_context.m_parameters.clear();
    if (!in_set)
    {
        return;
    }
    for (std::size_t i = 0; i < in_set->m_values.size(); ++i)
    {
        // A value the dry run reported no type for (a statement that was never dry-run) is sent
        // as STRING instead of reading past the type list.
        const VCVDatatype type = (i < m_context.m_parameterTypes.size()) ? m_context.m_parameterTypes[i]
                                                                          : VCVDatatype(CV_STRING);
        m_context.m_parameters.push_back(
            GetCorvantaParamFromPushedParam(type, in_set->m_values[i].get(), static_cast<std::uint16_t>(i + 1)));
    }
}

void VAbstractQueryExecutor::Execute(
    IWarningListener* in_warningListener,
    IParameterSetIter* in_inputParamSetIter,
    IParameterSetIter*,
    IParameterSetStatusSet* in_paramSetStatusSet)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "Execute");
    const CorvantaApi::V3::VTransferDeadline::Scope limit(CorvantaApi::V3::VTransferDeadline::QUERY, QueryTimeoutSeconds());
    AutoPtr<DSIResultSetColumns> prepared = TakePreparedColumns();
    ResetExecute(in_paramSetStatusSet);
    try
    {
        // An array whose every set failed leaves the statement as a failed execution does.
        if (RunJobs(in_warningListener, in_inputParamSetIter, in_paramSetStatusSet))
        {
            RestorePreparedColumns(prepared);
        }
        // A cancel that ended the wait for the first page of the rows ends the execution.
        V2::VAbstractQueryClient::CheckQueryCancel(m_context);
    }
    catch (...)
    {
        RestorePreparedColumns(prepared);
        throw;
    }
}

AutoPtr<DSIResultSetColumns> VAbstractQueryExecutor::TakePreparedColumns()
{
    AutoPtr<DSIResultSetColumns> kept;
    // After the results of a parameter array, the result shown is the current set's.
    const Job& own = m_context.m_job;
    const Job* shown = (own.m_hasSetResults && m_context.m_currentJob) ? m_context.m_currentJob : &own;
    DSIResultSetColumns* columns = shown->m_columns.Get();
    IResult* current = m_results.GetCurrentResult();
    if (!columns || !current || (current->GetSelectColumns() != columns))
    {
        return kept;
    }
    kept.Attach(new DSIResultSetColumns(true));
    while (0 != columns->GetColumnCount())
    {
        kept->AddColumn(columns->RemoveColumn(std::uint16_t(0)));
    }
    return kept;
}

void VAbstractQueryExecutor::RestorePreparedColumns(AutoPtr<DSIResultSetColumns>& io_kept)
{
    if (io_kept.IsNull())
    {
        return;
    }
    m_results.Clear();
    m_results.Reset();
    m_context.m_currentJob = &m_context.m_job;
    m_context.m_currentChildJob = nullptr;
    m_context.m_job.m_hasSetResults = false;
    m_context.m_job.m_childJobs.clear();
    DSIResultSetColumns& columns = *m_context.m_job.m_columns;
    columns.RemoveAllColumns();
    while (0 != io_kept->GetColumnCount())
    {
        columns.AddColumn(io_kept->RemoveColumn(std::uint16_t(0)));
    }
    m_results.AddResult(new VPlaceholderResult(&columns));
}

bool VAbstractQueryExecutor::RunJobs(
    IWarningListener* in_warningListener,
    IParameterSetIter* in_inputParamSetIter,
    IParameterSetStatusSet* in_paramSetStatusSet)
{
    IParameterSet* first = in_inputParamSetIter ? in_inputParamSetIter->GetParameterSet() : nullptr;
    if (!first || 0 == first->GetTotalNumParams())
    {
        GetQueryClient()->ExecuteQuery(m_context);
        ManageResultsAndAdd();
        return false;
    }
    // Every set ignored: nothing runs. The sets joined for an earlier execution are still held
    // until the next push, so they must not be walked.
    if (0 == in_inputParamSetIter->GetParameterSetCount())
    {
        return false;
    }
    try
    {
        CheckEveryMarkerHasInput(*first);
        ConsolidateParameters(in_inputParamSetIter);
    }
    catch (const ErrorException&)
    {
        // A value that does not convert stops the statement before any set runs: that set is the
        // one in error, the others are unused.
        if (in_paramSetStatusSet)
        {
            const std::uint32_t failed = in_inputParamSetIter->GetParameterSetIndex();
            const std::uint32_t count = in_paramSetStatusSet->GetStatusSetCount();
            for (std::uint32_t index = 1; index <= count; ++index)
            {
                in_paramSetStatusSet->SetStatus(index, (index == failed) ? DSI_PARAMSET_ERROR : DSI_PARAMSET_UNUSED);
            }
        }
        throw;
    }
    const PushedParamSets& sets = GetPushedParamSets();
    // Each set is a job of its own: a failing one is reported for its set and the others still
    // run, unless the statement itself can go no further. The row counts of the sets make one
    // count, their total; rows make one result per set.
    const bool reportPerSet = (sets.size() > 1) && in_warningListener && in_paramSetStatusSet;
    std::vector<Job> setJobs;
    std::string firstPage;
    std::vector<std::size_t> firstMarks;
    std::size_t failed = 0;
    bool counted = false;
    bool known = true;
    std::int64_t total = 0;
    for (std::uint32_t index = 0; index < sets.size(); ++index)
    {
        try
        {
            GetBoundParameters(sets[index].get());
            GetQueryClient()->ExecuteQuery(m_context);
        }
        catch (const ErrorException& e)
        {
            const bool stop = !reportPerSet || StopsTheStatement(e);
            if (in_paramSetStatusSet)
            {
                in_paramSetStatusSet->SetStatus(index + 1, DSI_PARAMSET_ERROR);
                // The sets after this one are never run.
                const std::uint32_t count = in_paramSetStatusSet->GetStatusSetCount();
                for (std::uint32_t later = index + 2; stop && later <= count; ++later)
                {
                    in_paramSetStatusSet->SetStatus(later, DSI_PARAMSET_UNUSED);
                }
            }
            if (stop)
            {
                throw;
            }
            ErrorException perSet(e);
            in_warningListener->PostError(perSet.SetRowNumber(static_cast<int>(index + 1), true));
            ++failed;
            continue;
        }
        const Job& job = *m_context.m_currentJob;
        if (!m_context.m_job.m_isScriptJob && !job.m_hasRowCountResult && (sets.size() > 1))
        {
            KeepSetJob(setJobs, firstPage, firstMarks);
            continue;
        }
        if (m_context.m_job.m_isScriptJob || !job.m_hasRowCountResult)
        {
            ManageResultsAndAdd();
            continue;
        }
        counted = true;
        known = known && (job.m_rowCount >= 0);
        total += known ? job.m_rowCount : 0;
    }
    if (counted)
    {
        AddRowCountResult(known ? total : -1);
    }
    if (!setJobs.empty())
    {
        AddSetResults(setJobs, firstPage, firstMarks);
    }
    return !sets.empty() && (failed == sets.size());
}

void VAbstractQueryExecutor::KeepSetJob(
    std::vector<Job>& io_setJobs,
    std::string& io_firstPage,
    std::vector<std::size_t>& io_firstMarks)
{
    Job& own = m_context.m_job;
    // The copy takes the columns over: the next set describes its own into a new list.
    io_setJobs.push_back(own);
    own.m_columns.Attach(new DSIResultSetColumns(true));
    if (1 == io_setJobs.size())
    {
        io_firstPage.swap(m_context.m_firstPage);
        io_firstMarks.swap(m_context.m_firstPageRowMarks);
        return;
    }
    // A later set's columns and first page are read again when its result is reached, as a
    // script's next result is, so that no more than one page waits at a time.
    io_setJobs.back().m_columns->RemoveAllColumns();
    m_context.m_firstPage.clear();
    m_context.m_firstPageRowMarks.clear();
}

void VAbstractQueryExecutor::AddSetResults(
    std::vector<Job>& io_setJobs,
    std::string& io_firstPage,
    std::vector<std::size_t>& io_firstMarks)
{
    Job& own = m_context.m_job;
    own.m_childJobs.swap(io_setJobs);
    own.m_hasSetResults = true;
    m_context.m_firstPage.swap(io_firstPage);
    m_context.m_firstPageRowMarks.swap(io_firstMarks);
    for (std::size_t i = 0; i < own.m_childJobs.size(); ++i)
    {
        m_context.m_currentJob = &own.m_childJobs[i];
        m_results.AddResult(new VResultSet(m_log, m_clientManager, m_settings, m_context, 0 != i));
    }
    m_context.m_currentJob = &own.m_childJobs.front();
    m_context.m_currentChildJob = m_context.m_currentJob;
}

void VAbstractQueryExecutor::AddRowCountResult(std::int64_t in_count)
{
    m_results.AddResult(new DSISimpleRowCountResult(static_cast<std::uint64_t>(in_count), in_count >= 0));
}

void VAbstractQueryExecutor::ManageResultsAndAdd()
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "ManageResultsAndAdd");
    Job& job = *m_context.m_currentJob;
    if (job.m_hasRowCountResult)
    {
        AddRowCountResult(job.m_rowCount);
    }
    else
    {
        m_results.AddResult(new VResultSet(m_log, m_clientManager, m_settings, m_context, false));
    }
}

void VAbstractQueryExecutor::ResetExecute(IParameterSetStatusSet* in_statuses)
{
    ENTRANCE_LOG(m_log, LOG_NAMESPACE, LOG_CLASS, "ResetExecute");
    if (in_statuses)
    {
        for (std::uint32_t i = 1; i <= in_statuses->GetStatusSetCount(); ++i)
        {
            in_statuses->SetStatus(i, DSI_PARAMSET_SUCCESS);
        }
    }
    m_context.m_isDryRun = false;
    m_context.m_job.m_columns->RemoveAllColumns();
    m_context.m_parameters.clear();
    {
        // A cancel from another thread that creates the client reads the current job.
        std::lock_guard<std::mutex> lock(m_clientCreationLock);
        m_context.m_currentJob = &m_context.m_job;
        m_context.m_currentChildJob = nullptr;
    }
    // The results go before the jobs whose columns they show.
    m_results.Clear();
    m_results.Reset();
    m_context.m_job.m_childJobs.clear();
    m_context.m_job.m_hasSetResults = false;
}

} // namespace V1
} // namespace QueryEngine
} // namespace Vantu
} // namespace Orvex
