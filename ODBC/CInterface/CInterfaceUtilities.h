// Static helpers of the entry points: the diagnostics of any handle, the value kind of an
// SQLGetInfo item, moving text between ANSI buffers, the driver manager's wide buffers and wide
// strings, and the catalog argument of a catalog function.
#pragma once

#include "DSI/DSIMetadataTableID.h"
#include "Support/AttributeData.h"
#include "Support/AutoArrayPtr.h"
#include "Support/EncodingType.h"
#include "Support/Variant.h"
#include "Support/orvex_wstring.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cstdint>
#include <vector>

namespace Orvex {
namespace ODBC {

class DiagManager;
class Driver;
class HandleHold;
class Statement;

class CInterfaceUtilities
{
public:
    // The handle's diagnostics manager, or null for an unknown type or handle; a call is counted on
    // a connection, statement or descriptor in the empty hold, as long as the manager is read.
    static DiagManager* GetDiagManager(
        Driver* in_driver, SQLSMALLINT in_handleType, SQLHANDLE in_handle, HandleHold& io_hold);

    // A text given with a 16-bit length (SQL_NTS included) holds at most 32767 characters:
    // HY090 "StringTooLong" for a longer one.
    static void CheckSmallLength(SQLINTEGER in_length);

    // The value kind of an SQLGetInfo item; HY000 "InvalidGetInfoField" outside the table.
    static Support::AttributeType GetInfoSqlType(SQLUSMALLINT in_infoType);

    // Converts ANSI text (application encoding; SQL_NTS reads to the terminator) into the wide
    // target, terminated; returns the length written (code units, or bytes with the flag) and
    // sets out_isTruncated when the whole text did not fit. A null source returns 0.
    static SQLINTEGER ConvertSQLCHARBufferToSQLWCHARBuffer(
        const SQLCHAR* in_source,
        SQLINTEGER in_sourceLength,
        SQLWCHAR* out_target,
        SQLINTEGER in_targetLength,
        bool in_isLengthInBytes,
        bool& out_isTruncated);

    // Converts wide text (driver-manager encoding, read up to its first zero code unit within
    // the length) into the application encoding and copies what fits into the ANSI target,
    // always terminated and cut on a whole character; out_length (when given) gets the full
    // narrow length in bytes. A null target does nothing at all.
    static void ConvertSQLWCHARBufferToSQLCHARBuffer(
        const SQLWCHAR* in_source,
        SQLINTEGER in_sourceLength,
        SQLCHAR* out_target,
        SQLINTEGER in_targetLength,
        SQLINTEGER* out_length,
        bool in_isLengthInBytes,
        Support::EncodingType in_encoding,
        bool& out_isTruncated);

    // Copies wide text held in a byte array (already in the driver manager's encoding) into the
    // application's wide buffer.
    static void CopySQLWCHARBufferToDriverManager(
        const Support::AutoArrayPtr<unsigned char>& in_source,
        SQLINTEGER in_sourceLength,
        SQLWCHAR* out_target,
        SQLINTEGER in_targetLength,
        bool in_isLengthInBytes,
        bool& out_isTruncated,
        bool in_addTerminator);

    // Takes a private copy (no terminator) of a wide input; returns its length in code units.
    static SQLINTEGER CopySQLWCHARBufferFromDriverManager(
        const SQLWCHAR* in_source,
        SQLINTEGER in_length,
        Support::AutoArrayPtr<unsigned char>& io_target);

    // The wide diagnostic reads of any handle kind; they never post a record.
    static SQLRETURN DoGetDiagFieldW(
        SQLSMALLINT in_handleType,
        SQLHANDLE in_handle,
        SQLSMALLINT in_recNumber,
        SQLSMALLINT in_diagIdentifier,
        SQLPOINTER out_diagInfo,
        SQLSMALLINT in_bufferLength,
        SQLSMALLINT* out_stringLength,
        const char* in_callerFunction);

    // The same with 32-bit lengths, for the ANSI form's widened buffer.
    static SQLRETURN DoGetDiagFieldW(
        SQLSMALLINT in_handleType,
        SQLHANDLE in_handle,
        SQLSMALLINT in_recNumber,
        SQLSMALLINT in_diagIdentifier,
        SQLPOINTER out_diagInfo,
        std::int32_t in_bufferLength,
        std::int32_t* out_stringLength,
        const char* in_callerFunction);

    static SQLRETURN DoGetDiagRecW(
        SQLSMALLINT in_handleType,
        SQLHANDLE in_handle,
        SQLSMALLINT in_recNumber,
        SQLWCHAR* out_sqlState,
        SQLINTEGER* out_nativeError,
        SQLWCHAR* out_messageText,
        SQLSMALLINT in_bufferLength,
        SQLSMALLINT* out_textLength,
        const char* in_callerFunction);

    // Appends the catalog argument: a given catalog as it is; a null one as the data store's
    // null-catalog filter when catalogs are supported and SQL_ATTR_METADATA_ID is off, else null.
    static void AddCatalogParameter(
        DSI::DSIMetadataTableID in_tableId,
        Statement& in_statement,
        const Support::orvex_wstring& in_catalog,
        bool in_isPattern,
        std::vector<Support::Variant>& io_parameters);

    // Size in bytes of one code unit of the driver manager's wide encoding (2, 4 or 1).
    static SQLINTEGER GetDMCodeUnitSize();

    // Largest number of code units one character takes in the driver manager's wide encoding.
    static SQLINTEGER GetDMMaxCodeUnitsPerChar();
};

} // namespace ODBC
} // namespace Orvex
