#pragma once

#include "DSI/DSIConnSettingMaps.h"
#include "DSI/DSIMetadataTableID.h"
#include "DSI/DSIParameterType.h"
#include "DSI/DSIStmtPropertyKey.h"
#include "Support/Variant.h"
#include "Support/orvex_wstring.h"

#include <cstdint>
#include <map>

namespace Orvex {
namespace Support {
class AttributeData;
class SqlCData;
class SqlCTypeMetadata;
class SqlTypeMetadata;
} // namespace Support

namespace DSI {

class IColumn;
class IConnection;
class IQueryExecutor;
class IStatement;

// How a connection is being made.
enum ConnectionMethod : std::int32_t
{
    CONNECTION_METHOD_BROWSE_CONNECT = 0,
    CONNECTION_METHOD_CONNECT = 1,
    CONNECTION_METHOD_DRIVER_CONNECT = 2
};

// What is being read in parts.
enum FetchAndConvertContext : std::int32_t
{
    FETCH_AND_CONVERT_RESULT_COLUMN = 0,
    FETCH_AND_CONVERT_OUTPUT_PARAMETER = 1
};

// The hooks through which a data store adjusts the ODBC layer. Every base answer is the standard
// ODBC behaviour, so a data store overrides only what it needs. One object serves the whole
// process from any thread; it has no state of its own.
class ODBCSemantics
{
public:
    ODBCSemantics() {}
    virtual ~ODBCSemantics() {}

    ODBCSemantics(const ODBCSemantics&) = delete;
    ODBCSemantics& operator=(const ODBCSemantics&) = delete;

    // May a statement property change while the statement has an open cursor? Base: true.
    virtual bool CanBeChangedWhileCursorOpened(
        IStatement* in_statement,
        DSIStmtPropertyKey in_key,
        const Support::AttributeData* in_newValue) const;

    // At the start of a connect on an unconnected connection. Base: nothing.
    virtual void NotifyConnectionMethod(IConnection* in_connection, ConnectionMethod in_method) const;

    // After SQLDescribeParam reported a parameter size of 0. Base: nothing.
    virtual void OnSqlDescribeParamReturnsZeroSize(IStatement* in_statement) const;

    // An extra row limit for a forward-only cursor; 0 is none. Base: 0.
    virtual std::uint64_t GetRowLimit(IStatement* in_statement) const;

    // May replace the value of a sensitive key read from a data-source entry. Base: unchanged.
    virtual void GetSensitiveKeyValue(
        IConnection* in_connection,
        const Support::orvex_wstring& in_key,
        Support::orvex_wstring& io_value,
        const DSIConnSettingRequestMap& in_settings);

    // When a fetch reaches the limit of GetRowLimit. The base fails an assertion: a data store
    // that overrides GetRowLimit must override this too.
    virtual void OnRowLimitReached(IStatement* in_statement) const;

    // True when the data store reports the parameter-set statuses itself. Base: false.
    virtual bool HandleParameterSetStatuses(
        IQueryExecutor* in_queryExecutor,
        std::uint16_t* in_statusArray,
        std::uint16_t* in_operationArray,
        std::uintptr_t in_parameterSetCount);

    // At the end of SQLBindParameter. Base: nothing.
    virtual void SqlBindParameterPostHook(
        IStatement* in_statement,
        std::uint16_t in_parameterNumber,
        DSIParameterType in_parameterType,
        std::int16_t in_valueType,
        std::int16_t in_parameterSqlType,
        std::uint32_t in_columnSize,
        std::int16_t in_decimalDigits,
        bool in_isNullValuePointer,
        std::intptr_t in_bufferLength,
        Support::SqlTypeMetadata* in_sqlTypeMetadata,
        Support::SqlCTypeMetadata* in_cTypeMetadata);

    // The comparison of connection-setting keys. Base: the default behaviour.
    virtual Support::orvex_wstring::CaseInsensitiveBehaviour GetCaseInsensitiveBehaviourForConnSettings(
        IConnection* in_connection);

    // At the start of SQLBindParameter; may change any argument. Base: nothing.
    virtual void SqlBindParameterPreHook(
        IStatement* in_statement,
        std::uint16_t& io_parameterNumber,
        std::int16_t& io_inputOutputType,
        std::int16_t& io_valueType,
        std::int16_t& io_parameterSqlType,
        std::uintptr_t& io_columnSize,
        std::int16_t& io_decimalDigits,
        void*& io_parameterValue,
        std::intptr_t& io_bufferLength,
        std::intptr_t*& io_strLenOrIndPtr);

    // In SQLGetData before the column value is converted. Base: nothing. It is called only when
    // HasSqlGetDataPreHook answers true, asked once per result set.
    virtual void SqlGetDataPreHook(
        IStatement* in_statement,
        std::uint16_t in_column,
        Support::SqlTypeMetadata* in_columnMetadata,
        Support::SqlCData* in_target);

    // True when SqlGetDataPreHook is overridden. Base: false.
    virtual bool HasSqlGetDataPreHook() const;

    // Accept turning autocommit off on a data source without transactions? Base: false.
    virtual bool AllowFakeTransactions(IConnection* in_connection);

    // The catalog filter that stands for a null catalog. Base: the current catalog of the
    // statement's connection.
    virtual Support::orvex_wstring GetFilterForNullCatalog(
        DSIMetadataTableID in_tableId,
        IStatement* in_statement);

    // The default of SQL_ATTR_ENABLE_AUTO_IPD when the connection populates the IPD. Base: true.
    virtual bool EnableAutoIPDByDefault(IConnection* in_connection);

    // After SQLColAttribute computed a numeric attribute; may change it. Base: nothing.
    virtual void SQLColAttributeNumericPostHook(
        IStatement* in_statement,
        IColumn* in_column,
        std::uint16_t in_fieldIdentifier,
        std::intptr_t& io_numericAttribute);

    // At the end of SQLDescribeParam; may change the values returned. Base: nothing.
    virtual void SQLDescribeParamPostHook(
        IStatement* in_statement,
        std::uint16_t in_parameterNumber,
        std::int16_t* io_dataType,
        std::uintptr_t* io_parameterSize,
        std::int16_t* io_decimalDigits,
        std::int16_t* io_nullable,
        Support::SqlTypeMetadata* in_parameterMetadata);

    // True refuses every fetch orientation a forward-only cursor would have to emulate. Base: true.
    virtual bool StrictFowardOnlyCursorOrientation(IConnection* in_connection);

    // Should a converter reading in parts convert the rest to report the full length? Base: true.
    virtual bool FetchAndConvertExtraDataToComputeConvertedLength(
        FetchAndConvertContext in_context,
        Support::SqlTypeMetadata* in_metadata);

    // Whether SQLConnect treats an empty user name and an empty authentication string as absent.
    // Base: neither.
    virtual void SQLConnectEmptyStringAsNull(bool& out_userNameAsNull, bool& out_authenticationAsNull);

private:
    // The text of the statement's connection's current-catalog property.
    static Support::orvex_wstring GetCurrentCatalog(IStatement* in_statement);
};

} // namespace DSI
} // namespace Orvex
