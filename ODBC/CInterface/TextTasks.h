// The task classes of the dispatched functions with character arguments, one template over the
// wide flag each: the wide form hands its arguments to the handle's wide operation, the ANSI form
// converts its text into the driver manager's wide form first and narrows its output back.
#pragma once

#include "CInterface/AnsiConversion.h"
#include "CInterface/CInterfaceUtilities.h"
#include "Task/ODBCTask.h"

#include "Attributes/ConnectionAttributes.h"
#include "Attributes/ConnectionAttributesInfo.h"
#include "Attributes/StatementAttributesInfo.h"
#include "Connection/Connection.h"
#include "Descriptor/DescriptorHelper.h"
#include "Include/DiagManager.h"
#include "Statement/Statement.h"

#include "Support/AutoArrayPtr.h"
#include "Support/ErrorException.h"
#include "Support/NumberCast.h"
#include "Support/NumberConverter.h"
#include "Support/OrvexThrow.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <limits>
#include <string>

namespace Orvex {
namespace ODBC {

template <bool W>
struct CharOf
{
    typedef SQLCHAR Type;
};

template <>
struct CharOf<true>
{
    typedef SQLWCHAR Type;
};

namespace TextTaskDetail {

// A length that the wide operation takes as a 16-bit value: a longer text is refused (HY090).
inline SQLSMALLINT ToSmall(SQLINTEGER in_length)
{
    CInterfaceUtilities::CheckSmallLength(in_length);
    return static_cast<SQLSMALLINT>(in_length);
}

inline void PostInvalidLength(DiagManager& io_diagnostics)
{
    io_diagnostics.PostError(Support::ErrorException(
        Support::DIAG_INVALID_STR_OR_BUFFER_LENGTH, 1, Support::orvex_wstring(L"InvalidStrOrBuffLen")));
}

// The value type of an attribute read or set on a connection: a connection attribute, a statement
// attribute (the connection keeps it for its statements) or a custom one; HY092
// "OdbcErrInvalidAttrIdent" when unknown.
inline Support::AttributeType ConnectionAttributeType(Connection& in_connection, SQLINTEGER in_attribute)
{
    if (ConnectionAttributesInfo::s_instance.IsConnectionAttribute(in_attribute))
    {
        return ConnectionAttributesInfo::s_instance.GetAttributeType(in_attribute);
    }
    if (StatementAttributesInfo::s_instance.IsStatementAttribute(in_attribute))
    {
        return StatementAttributesInfo::s_instance.GetAttributeType(in_attribute);
    }
    if (in_connection.GetAttributes()->IsCustomAttribute(in_attribute))
    {
        return in_connection.GetAttributes()->GetCustomAttributeType(in_attribute);
    }
    // A number the connection names only to refuse it: refused as the store refuses it.
    if (const AttributeRule* rule = ConnectionAttributesInfo::s_instance.Find(in_attribute))
    {
        rule->Refuse();
    }
    ORVEX_THROW(Support::ErrorException(Support::DIAG_INVALID_ATTR_OPT_IDENT, 1, Support::orvex_wstring(L"InvalidAttrIdent"),
        std::vector<Support::orvex_wstring>(1, Support::orvex_wstring(std::to_string(in_attribute)))));
}

// Copies a wide input that a posted task must own; points the text at the copy.
inline void OwnWideText(SQLWCHAR*& io_text, SQLINTEGER& io_length, Support::AutoArrayPtr<unsigned char>& io_copy, SQLWCHAR* io_empty)
{
    if (nullptr == io_text)
    {
        return;
    }
    io_length = CInterfaceUtilities::CopySQLWCHARBufferFromDriverManager(io_text, io_length, io_copy);
    io_text = (nullptr != io_copy.Get()) ? reinterpret_cast<SQLWCHAR*>(io_copy.Get()) : io_empty;
}

} // namespace TextTaskDetail

// A statement task of one statement text (SQLExecDirect, SQLPrepare): the wide form keeps its own
// copy of the text, the ANSI form converts it when it runs; T::RunWide takes the wide text.
template <class T, bool W>
class StatementTextTask : public StatementTask<T>
{
public:
    struct TaskParameters
    {
        typename CharOf<W>::Type* StatementText;
        SQLINTEGER TextLength;
    };

    StatementTextTask(Statement& in_statement, const TaskParameters& in_parameters) :
        StatementTask<T>(in_statement), m_parameters(in_parameters)
    {
        if constexpr (W)
        {
            TextTaskDetail::OwnWideText(m_parameters.StatementText, m_parameters.TextLength, m_text, m_empty);
        }
    }

    static SQLRETURN DoSynchronously(Statement& io_statement, TaskParameters& io_parameters)
    {
        if constexpr (W)
        {
            return T::RunWide(io_statement, io_parameters.StatementText, io_parameters.TextLength);
        }
        else
        {
            AnsiConversion::WideText text = AnsiConversion::ToWide(io_parameters.StatementText, io_parameters.TextLength);
            return T::RunWide(io_statement, text.m_text, text.m_length);
        }
    }

    TaskParameters m_parameters;

private:
    Support::AutoArrayPtr<unsigned char> m_text;
    SQLWCHAR m_empty[2] = {0, 0};
};

template <bool W>
class SQLExecDirectTask : public StatementTextTask<SQLExecDirectTask<W>, W>
{
public:
    static constexpr std::uint16_t FUNCTION_ID = SQL_API_SQLEXECDIRECT;
    static constexpr int ASYNC_SLOT = 10;
    static constexpr const char* CLASS_NAME = "SQLExecDirectTask";

    using StatementTextTask<SQLExecDirectTask<W>, W>::StatementTextTask;

    static SQLRETURN RunWide(Statement& io_statement, SQLWCHAR* in_text, SQLINTEGER in_length)
    {
        return io_statement.GetParentConnection()->SQLExecDirectW(&io_statement, in_text, in_length);
    }
};

template <bool W>
class SQLPrepareTask : public StatementTextTask<SQLPrepareTask<W>, W>
{
public:
    static constexpr std::uint16_t FUNCTION_ID = SQL_API_SQLPREPARE;
    static constexpr int ASYNC_SLOT = 21;
    static constexpr const char* CLASS_NAME = "SQLPrepareTask";

    using StatementTextTask<SQLPrepareTask<W>, W>::StatementTextTask;

    static SQLRETURN RunWide(Statement& io_statement, SQLWCHAR* in_text, SQLINTEGER in_length)
    {
        return io_statement.SQLPrepareW(in_text, in_length);
    }
};

template <bool W>
class SQLConnectTask : public ConnectionTask<SQLConnectTask<W>>
{
public:
    typedef typename CharOf<W>::Type Char;
    struct TaskParameters
    {
        Char* ServerName;
        SQLSMALLINT NameLength1;
        Char* UserName;
        SQLSMALLINT NameLength2;
        Char* Authentication;
        SQLSMALLINT NameLength3;
    };
    static constexpr std::uint16_t FUNCTION_ID = SQL_API_SQLCONNECT;
    static constexpr int ASYNC_SLOT = 4;
    static constexpr const char* CLASS_NAME = "SQLConnectTask";

    SQLConnectTask(Connection& in_connection, const TaskParameters& in_parameters) :
        ConnectionTask<SQLConnectTask<W>>(in_connection), m_parameters(in_parameters)
    {
    }

    static SQLRETURN DoSynchronously(Connection& io_connection, TaskParameters& io_parameters)
    {
        if constexpr (W)
        {
            return io_connection.SQLConnectW(io_parameters.ServerName, io_parameters.NameLength1, io_parameters.UserName,
                io_parameters.NameLength2, io_parameters.Authentication, io_parameters.NameLength3);
        }
        else
        {
            AnsiConversion::WideText server = AnsiConversion::ToWide(io_parameters.ServerName, io_parameters.NameLength1);
            AnsiConversion::WideText user = AnsiConversion::ToWide(io_parameters.UserName, io_parameters.NameLength2);
            AnsiConversion::WideText password = AnsiConversion::ToWide(io_parameters.Authentication, io_parameters.NameLength3);
            return io_connection.SQLConnectW(server.m_text, TextTaskDetail::ToSmall(server.m_length), user.m_text,
                TextTaskDetail::ToSmall(user.m_length), password.m_text, TextTaskDetail::ToSmall(password.m_length));
        }
    }

    TaskParameters m_parameters;
};

// SQLDriverConnect and SQLBrowseConnect: a connection string in, one out.
template <bool W, bool BROWSE>
class ConnectStringTask : public ConnectionTask<ConnectStringTask<W, BROWSE>>
{
public:
    typedef typename CharOf<W>::Type Char;
    struct TaskParameters
    {
        SQLHWND WindowHandle;
        Char* InConnectionString;
        SQLSMALLINT StringLength1;
        Char* OutConnectionString;
        SQLSMALLINT BufferLength;
        SQLSMALLINT* StringLength2Ptr;
        SQLUSMALLINT DriverCompletion;
    };
    static constexpr std::uint16_t FUNCTION_ID = BROWSE ? SQL_API_SQLBROWSECONNECT : SQL_API_SQLDRIVERCONNECT;
    static constexpr int ASYNC_SLOT = BROWSE ? 0 : 8;
    static constexpr const char* CLASS_NAME = BROWSE ? "SQLBrowseConnectTask" : "SQLDriverConnectTask";

    ConnectStringTask(Connection& in_connection, const TaskParameters& in_parameters) :
        ConnectionTask<ConnectStringTask<W, BROWSE>>(in_connection), m_parameters(in_parameters)
    {
    }

    static SQLRETURN DoSynchronously(Connection& io_connection, TaskParameters& io_parameters)
    {
        TaskParameters& p = io_parameters;
        if ((nullptr != p.OutConnectionString) && (p.BufferLength < 0))
        {
            ORVEX_THROW(Support::ErrorException(
                Support::DIAG_INVALID_STR_OR_BUFFER_LENGTH, 1, Support::orvex_wstring(L"InvalidStrOrBuffLen")));
        }
        if constexpr (W)
        {
            return Call(io_connection, p, p.InConnectionString, p.StringLength1, p.OutConnectionString, p.BufferLength);
        }
        else
        {
            if (!BROWSE && (nullptr != p.InConnectionString) && (p.BufferLength < 0))
            {
                TextTaskDetail::PostInvalidLength(io_connection.GetDiagManager());
                return SQL_ERROR;
            }
            AnsiConversion::WideText in = AnsiConversion::ToWide(p.InConnectionString, p.StringLength1);
            Support::AutoArrayPtr<wchar_t> out;
            SQLINTEGER outUnits = p.BufferLength;
            if (nullptr != p.OutConnectionString)
            {
                // Room for the whole string its 16-bit length can tell: narrowed from it, the cut
                // one reports its full length in narrow bytes.
                outUnits = std::numeric_limits<SQLSMALLINT>::max();
                out = AnsiConversion::MakeBuffer(static_cast<std::int64_t>(outUnits) * AnsiConversion::CodeUnitSize());
            }
            SQLWCHAR* wideOut = reinterpret_cast<SQLWCHAR*>(out.Get());
            const SQLRETURN result =
                Call(io_connection, p, in.m_text, TextTaskDetail::ToSmall(in.m_length), wideOut, TextTaskDetail::ToSmall(outUnits));
            const bool narrowed = (SQL_SUCCESS == result) || (SQL_SUCCESS_WITH_INFO == result) || (BROWSE && (SQL_NEED_DATA == result));
            if (narrowed && (nullptr != p.OutConnectionString) &&
                AnsiConversion::Narrow(wideOut, outUnits, p.OutConnectionString, p.BufferLength, p.StringLength2Ptr) &&
                !io_connection.GetDiagManager().HasRecordWithODBC3xState(Support::SQLState("01004")))
            {
                // One warning of the cut: the wide form posts its own when even that room was short.
                return AnsiConversion::Truncated(io_connection.GetDiagManager(), result);
            }
            return result;
        }
    }

    TaskParameters m_parameters;

private:
    static SQLRETURN Call(Connection& io_connection, TaskParameters& in_parameters, SQLWCHAR* in_text, SQLSMALLINT in_length,
        SQLWCHAR* out_text, SQLSMALLINT in_bufferLength)
    {
        if constexpr (BROWSE)
        {
            return io_connection.SQLBrowseConnectW(in_text, in_length, out_text, in_bufferLength, in_parameters.StringLength2Ptr);
        }
        else
        {
            return io_connection.SQLDriverConnectW(in_parameters.WindowHandle, in_text, in_length, out_text, in_bufferLength,
                in_parameters.StringLength2Ptr, in_parameters.DriverCompletion);
        }
    }
};

template <bool W>
using SQLDriverConnectTask = ConnectStringTask<W, false>;

template <bool W>
using SQLBrowseConnectTask = ConnectStringTask<W, true>;

template <bool W>
class SQLSetConnectAttrTask : public ConnectionTask<SQLSetConnectAttrTask<W>>
{
public:
    struct TaskParameters
    {
        SQLINTEGER Attribute;
        SQLPOINTER ValuePtr;
        SQLINTEGER StringLength;
    };
    static constexpr std::uint16_t FUNCTION_ID = SQL_API_SQLSETCONNECTATTR;
    // Never consulted: always synchronous.
    static constexpr int ASYNC_SLOT = -1;
    static constexpr const char* CLASS_NAME = "SQLSetConnectAttrTask";

    SQLSetConnectAttrTask(Connection& in_connection, const TaskParameters& in_parameters) :
        ConnectionTask<SQLSetConnectAttrTask<W>>(in_connection), m_parameters(in_parameters)
    {
    }

    static SQLRETURN DoSynchronously(Connection& io_connection, TaskParameters& io_parameters)
    {
        TaskParameters& p = io_parameters;
        if constexpr (!W)
        {
            if ((nullptr != p.ValuePtr) &&
                (Support::ATTR_WSTRING == TextTaskDetail::ConnectionAttributeType(io_connection, p.Attribute)))
            {
                AnsiConversion::WideText value = AnsiConversion::ToWide(static_cast<SQLCHAR*>(p.ValuePtr), p.StringLength, true);
                return io_connection.SQLSetConnectAttr(p.Attribute, value.m_text, value.m_length);
            }
        }
        return io_connection.SQLSetConnectAttr(p.Attribute, p.ValuePtr, p.StringLength);
    }

    TaskParameters m_parameters;
};

template <bool W>
class SQLDescribeColTask : public StatementTask<SQLDescribeColTask<W>>
{
public:
    typedef typename CharOf<W>::Type Char;
    struct TaskParameters
    {
        SQLUSMALLINT ColumnNumber;
        Char* ColumnName;
        SQLSMALLINT BufferLength;
        SQLSMALLINT* NameLengthPtr;
        SQLSMALLINT* DataTypePtr;
        SQLULEN* ColumnSizePtr;
        SQLSMALLINT* DecimalDigitsPtr;
        SQLSMALLINT* NullablePtr;
    };
    static constexpr std::uint16_t FUNCTION_ID = SQL_API_SQLDESCRIBECOL;
    static constexpr int ASYNC_SLOT = 5;
    static constexpr const char* CLASS_NAME = "SQLDescribeColTask";

    SQLDescribeColTask(Statement& in_statement, const TaskParameters& in_parameters) :
        StatementTask<SQLDescribeColTask<W>>(in_statement), m_parameters(in_parameters)
    {
    }

    static SQLRETURN DoSynchronously(Statement& io_statement, TaskParameters& io_parameters)
    {
        TaskParameters& p = io_parameters;
        if constexpr (W)
        {
            return io_statement.SQLDescribeColW(p.ColumnNumber, p.ColumnName, p.BufferLength, p.NameLengthPtr, p.DataTypePtr,
                p.ColumnSizePtr, p.DecimalDigitsPtr, p.NullablePtr);
        }
        else
        {
            if (nullptr == p.ColumnName)
            {
                // Measured in narrow bytes.
                return AnsiConversion::ReadCharactersNarrowed(io_statement.GetDiagManager(), nullptr, 0, 0,
                    p.NameLengthPtr, [&](SQLWCHAR* wide, SQLINTEGER wideUnits) {
                        return io_statement.SQLDescribeColW(p.ColumnNumber, wide,
                            (nullptr == wide) ? p.BufferLength : static_cast<SQLSMALLINT>(wideUnits), p.NameLengthPtr,
                            p.DataTypePtr, p.ColumnSizePtr, p.DecimalDigitsPtr, p.NullablePtr);
                    });
            }
            if (p.BufferLength < 0)
            {
                TextTaskDetail::PostInvalidLength(io_statement.GetDiagManager());
                return SQL_ERROR;
            }
            // Capped rather than refused: any 16-bit buffer length is valid.
            const SQLINTEGER units = static_cast<SQLINTEGER>(AnsiConversion::WideUnitsFor(p.BufferLength, 32767));
            return AnsiConversion::ReadCharactersNarrowed(io_statement.GetDiagManager(), p.ColumnName, p.BufferLength,
                units, p.NameLengthPtr, [&](SQLWCHAR* wide, SQLINTEGER wideUnits) {
                    return io_statement.SQLDescribeColW(p.ColumnNumber, wide, static_cast<SQLSMALLINT>(wideUnits),
                        p.NameLengthPtr, p.DataTypePtr, p.ColumnSizePtr, p.DecimalDigitsPtr, p.NullablePtr);
                });
        }
    }

    TaskParameters m_parameters;
};

template <bool W>
class SQLColAttributeTask : public StatementTask<SQLColAttributeTask<W>>
{
public:
    struct TaskParameters
    {
        SQLUSMALLINT ColumnNumber;
        SQLUSMALLINT FieldIdentifier;
        SQLPOINTER CharacterAttributePtr;
        SQLSMALLINT BufferLength;
        SQLSMALLINT* StringLengthPtr;
        SQLLEN* NumericAttributePtr;
    };
    static constexpr std::uint16_t FUNCTION_ID = SQL_API_SQLCOLATTRIBUTE;
    static constexpr int ASYNC_SLOT = 1;
    static constexpr const char* CLASS_NAME = "SQLColAttributeTask";

    SQLColAttributeTask(Statement& in_statement, const TaskParameters& in_parameters) :
        StatementTask<SQLColAttributeTask<W>>(in_statement), m_parameters(in_parameters)
    {
    }

    static SQLRETURN DoSynchronously(Statement& io_statement, TaskParameters& io_parameters)
    {
        TaskParameters& p = io_parameters;
        if (W || !DescriptorHelper::IsStringField(static_cast<std::int16_t>(p.FieldIdentifier)))
        {
            return io_statement.SQLColAttributeW(
                p.ColumnNumber, p.FieldIdentifier, p.CharacterAttributePtr, p.BufferLength, p.StringLengthPtr, p.NumericAttributePtr);
        }
        if (p.BufferLength < 0)
        {
            TextTaskDetail::PostInvalidLength(io_statement.GetDiagManager());
            return SQL_ERROR;
        }
        const SQLINTEGER bytes = (nullptr == p.CharacterAttributePtr)
            ? p.BufferLength
            : static_cast<SQLINTEGER>(AnsiConversion::WideBytesFor(p.BufferLength, 32767));
        return AnsiConversion::ReadBytesNarrowed(io_statement.GetDiagManager(), p.CharacterAttributePtr, p.BufferLength,
            bytes, p.StringLengthPtr, [&](SQLPOINTER wide, SQLINTEGER wideBytes) {
                return io_statement.SQLColAttributeW(p.ColumnNumber, p.FieldIdentifier, wide,
                    static_cast<SQLSMALLINT>(wideBytes), p.StringLengthPtr, p.NumericAttributePtr);
            });
    }

    TaskParameters m_parameters;
};

} // namespace ODBC
} // namespace Orvex
