#pragma once

// The message keys that the data-store layer raises (component DSI_ERROR unless noted), and its
// fixed texts. The texts of the keys live in the component's message file.

namespace Orvex {
namespace DSI {

// The native error code of a preformatted data-store error.
const int DSI_INVALID_ERRORCODE = -1;

namespace DSIMessageKey {

// HY000 from the base classes; HYC00 from DSIExceptionUtilities.
constexpr const char FuncNotSupported[] = "FuncNotSupported";
// The custom property key in decimal; HY092 for the statement's get, else HY000.
constexpr const char CustomPropNotFound[] = "CustomPropNotFound";
// One parameter: a fixed text, such as GetMetadataFilterFactoryReturnedNull.
constexpr const char GenErr1[] = "GenErr1";
// The connection property's name.
constexpr const char DSIConnPropNotFound[] = "DSIConnPropNotFound";
// InvalidCatalogException; the catalog name asked for.
constexpr const char InvalidCurrentCatalog[] = "InvalidCurrentCatalog";
// The key in decimal.
constexpr const char DSIDriverPropNotFound[] = "DSIDriverPropNotFound";
constexpr const char DSIEnvPropNotFound[] = "DSIEnvPropNotFound";
constexpr const char DSIStmtPropNotFound[] = "DSIStmtPropNotFound";
constexpr const char DSIStmtPropLimitNotFound[] = "DSIStmtPropLimitNotFound";
// A plain ErrorException with HYC00, no parameters.
constexpr const char EnvAttrOutputNtsNotSupported[] = "EnvAttrOutputNtsNotSupported";
// 28000; the setting's key.
constexpr const char DSIReqSettingNotFound[] = "DSIReqSettingNotFound";
// The offending character.
constexpr const char DSIHexToBinaryConversionInvalidCharacterError[] = "DSIHexToBinaryConversionInvalidCharacterError";
// The component id in decimal, the new file name, the file name already registered.
constexpr const char DuplicateComponentErr[] = "DuplicateComponentErr";
// Batch execution; no parameters.
constexpr const char ExecuteBatchParameters[] = "ExecuteBatchParameters";
constexpr const char ExecuteBatchNoResults[] = "ExecuteBatchNoResults";
constexpr const char ExecuteBatchResultSet[] = "ExecuteBatchResultSet";
constexpr const char ExecuteBatchMultipleResults[] = "ExecuteBatchMultipleResults";
constexpr const char ExecuteBatchUnknownError[] = "ExecuteBatchUnknownError";
// Row-count and simple results; no parameters unless noted.
constexpr const char CannotPerformCursorOrDataRetrievalOperationOnRowCountResult[] =
    "CannotPerformCursorOrDataRetrievalOperationOnRowCountResult";
constexpr const char CellmarkingNotSupported[] = "CellmarkingNotSupported";
// The cursor type in decimal.
constexpr const char CursorTypeNotSupported[] = "CursorTypeNotSupported";
// The direction in decimal.
constexpr const char ResultSetTraverseDirNotSupported[] = "ResultSetTraverseDirNotSupported";
// BadColumnException; the column name, or the column number in decimal.
constexpr const char InvalidColumnName[] = "InvalidColumnName";
constexpr const char InvalidColumnNum[] = "InvalidColumnNum";
// Whole sentences used as keys by the interface defaults; no parameters.
constexpr const char ConnectMustBeImplemented[] =
    "Connect(const ConnectionSettingsRequest& in_connSettingsRequest) must be implemented";
constexpr const char PromptDialogNotImplemented[] = "Orvex::DSI::IConnection::PromptDialog not implemented";
constexpr const char UpdateConnectionSettingsMustBeImplemented[] =
    "UpdateConnectionSettings(const ConnectionSettingsRequest& in_connectionSettingsHelper, "
    "DSIConnSettingResponseMap& out_connectionSettings) must be implemented";
// OperationCanceledException: ODBC_ERROR from the ODBC layer, component 100 from the warehouse
// driver's query client.
constexpr const char OperationCanceled[] = "OperationCanceled";
constexpr const char VOperationCanceled[] = "VOperationCanceled";

// Temporary tables; no parameters unless noted.
constexpr const char DSIMemAllocErr[] = "DSIMemAllocErr";
constexpr const char SwapInvalidRowNum[] = "SwapInvalidRowNum";
constexpr const char SwapInvalidColumnNum[] = "SwapInvalidColumnNum";
constexpr const char InvalidTemporaryTableData[] = "InvalidTemporaryTableData";
// The column's qualified name, the cell's capacity and the value's length.
constexpr const char TempTableCellOverflow[] = "TempTableCellOverflow";
constexpr const char CannotAccessDataWithCursor[] = "CannotAccessDataWithCursor";
// The file's name.
constexpr const char FileMapCreationError[] = "FileMapCreationError";
// A temporary table in a row list while swap files are to be encrypted.
constexpr const char RowlistTableNotEncrypted[] = "RowlistTableNotEncrypted";

} // namespace DSIMessageKey

// The parameter of GenErr1 when the connection's metadata-filter factory hook returns nothing.
constexpr const char GetMetadataFilterFactoryReturnedNull[] =
    "Orvex::DSI::DSIConnection::GetMetadataFilterFactory returned NULL";

// The preformatted error (HY000, DSI_INVALID_ERRORCODE) of a message-file reader without parser.
constexpr const char CannotCreateXmlParser[] = "Cannot create XML parser (XML_ParserCreate() returned NULL).";

} // namespace DSI
} // namespace Orvex
