/*
 * Holds one X-macro list, so that the keys, names, types, defaults and ODBC numbers of the
 * connection properties come from the same rows and cannot drift apart. It generates nothing by
 * itself: an including header defines a macro of seven parameters, passes it as X and undefines it
 * afterwards, as the enumeration of the keys does with only the key and the suffix. The remaining
 * columns match the fields of DSIConnPropertyDefinition, with the single default column standing
 * for either its number or its text. The SQL names stay plain tokens until an expansion uses them,
 * so the enumeration compiles without the ODBC headers.
 */
#pragma once

// The connection properties, one row each:
//     X(key, name suffix, value type, default kind, default, SQLGetInfo item, connection attribute)
// The enumerator is DSI_CONN_<suffix> and its name is the same text. The value type is the
// Support::ATTR_<type> tag. The default kinds:
//     NUMBER        the number, in the row's type
//     TEXT          the text
//     UTILITY       written by the catalog, schema, procedure and read-only switches of
//                   DSIPropertyUtilities; the column gives the value they write
//     DRIVER        a copy of the parent driver's property of that key
//     COLLATION     DSIConnection::FindDefaultCollationSeq
//     APP_ENCODING  the application's character encoding at the time the defaults are set
// The last two columns are the ODBC numbers that lead to the key, -1 for none; whoever expands
// them includes <sqlext.h>.

// Attributes of newer ODBC versions than the installed headers.
#ifndef SQL_ATTR_CREDENTIALS
#define SQL_ATTR_CREDENTIALS 122
#endif
#ifndef SQL_ATTR_REFRESH_CONNECTION
// The fallback takes effect only if the name is still undefined when this header is read. An ODBC
// header included later may define it again only with the same replacement text, so the value must
// stay exactly the one ODBC uses. Row 168 has this name in its attribute column, which makes
// attribute 123 lead to DSI_CONN_REFRESH_MODEL; the property and the attribute have different
// names, so a search for one does not find the other.
#define SQL_ATTR_REFRESH_CONNECTION 123
#endif

// Keys ascend from 1 to 186 without gaps, and DSI_CONN_MAX names the last row's enumerator, so a
// row appended at the end must also move DSI_CONN_MAX. The default column mixes numbers and string
// literals, even within UTILITY, so an expansion must cope with both. For DRIVER it is a key, not
// a value: row 169 copies driver property 3. Row 22 alone has both ODBC numbers; rows with -1
// twice, such as 165, are reached by key only. Every line but the last needs its trailing
// backslash, and a line comment inside would swallow the rows after it.
#define ORVEX_DSI_CONN_PROPERTIES(X)                                                                                  \
    X(1, ACCESSIBLE_PROCEDURES, WSTRING, TEXT, "Y", SQL_ACCESSIBLE_PROCEDURES, -1)                                    \
    X(2, ACCESSIBLE_TABLES, WSTRING, TEXT, "Y", SQL_ACCESSIBLE_TABLES, -1)                                            \
    X(3, ADVANCED_CURSOR_TYPES, UINT16, NUMBER, 0, -1, -1)                                                            \
    X(4, AGGREGATE_FUNCTIONS, UINT32, NUMBER, 127, SQL_AGGREGATE_FUNCTIONS, -1)                                       \
    X(5, ALTER_DOMAIN, UINT32, NUMBER, 1, SQL_ALTER_DOMAIN, -1)                                                       \
    X(6, ALTER_TABLE, UINT32, NUMBER, 256, SQL_ALTER_TABLE, -1)                                                       \
    X(7, BOOKMARK_PERSISTENCE, UINT32, NUMBER, 0, SQL_BOOKMARK_PERSISTENCE, -1)                                       \
    X(8, CATALOG_LOCATION, UINT16, NUMBER, 1, SQL_CATALOG_LOCATION, -1)                                               \
    X(9, CATALOG_NAME, WSTRING, UTILITY, "Y", SQL_CATALOG_NAME, -1)                                                   \
    X(10, CATALOG_NAME_SEPARATOR, WSTRING, TEXT, ".", SQL_CATALOG_NAME_SEPARATOR, -1)                                 \
    X(11, CATALOG_TERM, WSTRING, UTILITY, "catalog", SQL_CATALOG_TERM, -1)                                            \
    X(12, CATALOG_USAGE, UINT32, UTILITY, 31, SQL_CATALOG_USAGE, -1)                                                  \
    X(13, COLLATION_SEQ, WSTRING, COLLATION, 0, SQL_COLLATION_SEQ, -1)                                                \
    X(14, COLUMN_ALIAS, WSTRING, TEXT, "Y", SQL_COLUMN_ALIAS, -1)                                                     \
    X(15, CONCAT_NULL_BEHAVIOR, UINT16, NUMBER, 0, SQL_CONCAT_NULL_BEHAVIOR, -1)                                      \
    X(16, ACCESS_MODE, UINT32, UTILITY, 0, -1, SQL_ATTR_ACCESS_MODE)                                                  \
    X(17, ANSI_APP, INT32, NUMBER, 0, -1, SQL_ATTR_ANSI_APP)                                                          \
    X(18, AUTO_IPD, UINT32, NUMBER, 1, -1, SQL_ATTR_AUTO_IPD)                                                         \
    X(19, AUTOCOMMIT, UINT32, NUMBER, 1, -1, SQL_ATTR_AUTOCOMMIT)                                                     \
    X(20, CONNECTION_DEAD, UINT32, NUMBER, 0, -1, SQL_ATTR_CONNECTION_DEAD)                                           \
    X(21, CONNECTION_TIMEOUT, UINT32, NUMBER, 0, -1, SQL_ATTR_CONNECTION_TIMEOUT)                                     \
    X(22, CURRENT_CATALOG, WSTRING, TEXT, "", SQL_DATABASE_NAME, SQL_ATTR_CURRENT_CATALOG)                            \
    X(23, LOGIN_TIMEOUT, UINT32, NUMBER, 0, -1, SQL_ATTR_LOGIN_TIMEOUT)                                               \
    X(24, PACKET_SIZE, UINT32, NUMBER, 4096, -1, SQL_ATTR_PACKET_SIZE)                                                \
    X(25, QUIET_MODE, UINT_NATIVE, NUMBER, 0, -1, SQL_ATTR_QUIET_MODE)                                                \
    X(26, TRANSACTION_ISOLATION, UINT32, NUMBER, 1, -1, SQL_ATTR_TXN_ISOLATION)                                       \
    X(27, CONVERT_FUNCTIONS, UINT32, NUMBER, 3, SQL_CONVERT_FUNCTIONS, -1)                                            \
    X(28, CORRELATION_NAME, UINT16, NUMBER, 2, SQL_CORRELATION_NAME, -1)                                              \
    X(29, CREATE_ASSERTION, UINT32, NUMBER, 0, SQL_CREATE_ASSERTION, -1)                                              \
    X(30, CREATE_CHARACTER_SET, UINT32, NUMBER, 0, SQL_CREATE_CHARACTER_SET, -1)                                      \
    X(31, CREATE_COLLATION, UINT32, NUMBER, 0, SQL_CREATE_COLLATION, -1)                                              \
    X(32, CREATE_DOMAIN, UINT32, NUMBER, 0, SQL_CREATE_DOMAIN, -1)                                                    \
    X(33, CREATE_SCHEMA, UINT32, NUMBER, 0, SQL_CREATE_SCHEMA, -1)                                                    \
    X(34, CREATE_TABLE, UINT32, NUMBER, 0, SQL_CREATE_TABLE, -1)                                                      \
    X(35, CREATE_TRANSLATION, UINT32, NUMBER, 0, SQL_CREATE_TRANSLATION, -1)                                          \
    X(36, CREATE_VIEW, UINT32, NUMBER, 0, SQL_CREATE_VIEW, -1)                                                        \
    X(37, CURSOR_COMMIT_BEHAVIOR, UINT16, NUMBER, 1, SQL_CURSOR_COMMIT_BEHAVIOR, -1)                                  \
    X(38, CURSOR_ROLLBACK_BEHAVIOR, UINT16, NUMBER, 1, SQL_CURSOR_ROLLBACK_BEHAVIOR, -1)                              \
    X(39, CURSOR_SENSITIVITY, UINT_NATIVE, NUMBER, 0, SQL_CURSOR_SENSITIVITY, -1)                                     \
    X(40, DATA_SOURCE_READ_ONLY, WSTRING, UTILITY, "Y", SQL_DATA_SOURCE_READ_ONLY, -1)                                \
    X(41, DBMS_NAME, WSTRING, TEXT, "TEXT", SQL_DBMS_NAME, -1)                                                        \
    X(42, DBMS_VER, WSTRING, TEXT, "00.00.0000", SQL_DBMS_VER, -1)                                                    \
    X(43, DATETIME_LITERALS, UINT32, NUMBER, 65535, SQL_DATETIME_LITERALS, -1)                                        \
    X(44, DDL_INDEX, UINT32, NUMBER, 0, SQL_DDL_INDEX, -1)                                                            \
    X(45, DEFAULT_TXN_ISOLATION, UINT32, NUMBER, 1, SQL_DEFAULT_TXN_ISOLATION, -1)                                    \
    X(46, DESCRIBE_PARAMETER, WSTRING, TEXT, "Y", SQL_DESCRIBE_PARAMETER, -1)                                         \
    X(47, DROP_ASSERTION, UINT32, NUMBER, 0, SQL_DROP_ASSERTION, -1)                                                  \
    X(48, DROP_CHARACTER_SET, UINT32, NUMBER, 0, SQL_DROP_CHARACTER_SET, -1)                                          \
    X(49, DROP_COLLATION, UINT32, NUMBER, 0, SQL_DROP_COLLATION, -1)                                                  \
    X(50, DROP_DOMAIN, UINT32, NUMBER, 0, SQL_DROP_DOMAIN, -1)                                                        \
    X(51, DROP_SCHEMA, UINT32, NUMBER, 0, SQL_DROP_SCHEMA, -1)                                                        \
    X(52, DROP_TABLE, UINT32, NUMBER, 0, SQL_DROP_TABLE, -1)                                                          \
    X(53, DROP_TRANSLATION, UINT32, NUMBER, 0, SQL_DROP_TRANSLATION, -1)                                              \
    X(54, DROP_VIEW, UINT32, NUMBER, 0, SQL_DROP_VIEW, -1)                                                            \
    X(55, EXPRESSIONS_IN_ORDERBY, WSTRING, TEXT, "Y", SQL_EXPRESSIONS_IN_ORDERBY, -1)                                 \
    X(56, GROUP_BY, UINT16, NUMBER, 2, SQL_GROUP_BY, -1)                                                              \
    X(57, IDENTIFIER_CASE, UINT16, NUMBER, 4, SQL_IDENTIFIER_CASE, -1)                                                \
    X(58, IDENTIFIER_QUOTE_CHAR, WSTRING, TEXT, "\"", SQL_IDENTIFIER_QUOTE_CHAR, -1)                                  \
    X(59, INDEX_KEYWORDS, UINT32, NUMBER, 0, SQL_INDEX_KEYWORDS, -1)                                                  \
    X(60, INSERT_STATEMENT, UINT32, NUMBER, 7, SQL_INSERT_STATEMENT, -1)                                              \
    X(61, INTEGRITY, WSTRING, TEXT, "N", SQL_INTEGRITY, -1)                                                           \
    X(62, KEYWORDS, WSTRING, TEXT, "", SQL_KEYWORDS, -1)                                                              \
    X(63, LIKE_ESCAPE_CLAUSE, WSTRING, TEXT, "Y", SQL_LIKE_ESCAPE_CLAUSE, -1)                                         \
    X(64, MAX_ASYNC_CONCURRENT_STATEMENTS, UINT32, NUMBER, 0, SQL_MAX_ASYNC_CONCURRENT_STATEMENTS, -1)                \
    X(65, MAX_BINARY_LITERAL_LEN, UINT32, NUMBER, 0, SQL_MAX_BINARY_LITERAL_LEN, -1)                                  \
    X(66, MAX_CATALOG_NAME_LEN, UINT16, NUMBER, 0, SQL_MAX_CATALOG_NAME_LEN, -1)                                      \
    X(67, MAX_CHAR_LITERAL_LEN, UINT32, NUMBER, 0, SQL_MAX_CHAR_LITERAL_LEN, -1)                                      \
    X(68, MAX_COLUMN_NAME_LEN, UINT16, NUMBER, 0, SQL_MAX_COLUMN_NAME_LEN, -1)                                        \
    X(69, MAX_COLUMNS_IN_GROUP_BY, UINT16, NUMBER, 0, SQL_MAX_COLUMNS_IN_GROUP_BY, -1)                                \
    X(70, MAX_COLUMNS_IN_INDEX, UINT16, NUMBER, 0, SQL_MAX_COLUMNS_IN_INDEX, -1)                                      \
    X(71, MAX_COLUMNS_IN_ORDER_BY, UINT16, NUMBER, 0, SQL_MAX_COLUMNS_IN_ORDER_BY, -1)                                \
    X(72, MAX_COLUMNS_IN_SELECT, UINT16, NUMBER, 0, SQL_MAX_COLUMNS_IN_SELECT, -1)                                    \
    X(73, MAX_COLUMNS_IN_TABLE, UINT16, NUMBER, 0, SQL_MAX_COLUMNS_IN_TABLE, -1)                                      \
    X(74, MAX_CONCURRENT_ACTIVITIES, UINT16, NUMBER, 0, SQL_MAX_CONCURRENT_ACTIVITIES, -1)                            \
    X(75, MAX_CURSOR_NAME_LEN, UINT16, NUMBER, 0, SQL_MAX_CURSOR_NAME_LEN, -1)                                        \
    X(76, MAX_IDENTIFIER_LEN, UINT16, NUMBER, 255, SQL_MAX_IDENTIFIER_LEN, -1)                                        \
    X(77, MAX_INDEX_SIZE, UINT32, NUMBER, 0, SQL_MAX_INDEX_SIZE, -1)                                                  \
    X(78, MAX_PROCEDURE_NAME_LEN, UINT16, NUMBER, 0, SQL_MAX_PROCEDURE_NAME_LEN, -1)                                  \
    X(79, MAX_ROW_SIZE, UINT32, NUMBER, 0, SQL_MAX_ROW_SIZE, -1)                                                      \
    X(80, MAX_ROW_SIZE_INCLUDES_LONG, WSTRING, TEXT, "N", SQL_MAX_ROW_SIZE_INCLUDES_LONG, -1)                         \
    X(81, MAX_SCHEMA_NAME_LEN, UINT16, UTILITY, 256, SQL_MAX_SCHEMA_NAME_LEN, -1)                                     \
    X(82, MAX_STATEMENT_LEN, UINT32, NUMBER, 0, SQL_MAX_STATEMENT_LEN, -1)                                            \
    X(83, MAX_TABLE_NAME_LEN, UINT16, NUMBER, 0, SQL_MAX_TABLE_NAME_LEN, -1)                                          \
    X(84, MAX_TABLES_IN_SELECT, UINT16, NUMBER, 0, SQL_MAX_TABLES_IN_SELECT, -1)                                      \
    X(85, MAX_USER_NAME_LEN, UINT16, NUMBER, 0, SQL_MAX_USER_NAME_LEN, -1)                                            \
    X(86, MULT_RESULT_SETS, WSTRING, TEXT, "N", SQL_MULT_RESULT_SETS, -1)                                             \
    X(87, MULTIPLE_ACTIVE_TXN, WSTRING, TEXT, "Y", SQL_MULTIPLE_ACTIVE_TXN, -1)                                       \
    X(88, NON_NULLABLE_COLUMNS, UINT16, NUMBER, 0, SQL_NON_NULLABLE_COLUMNS, -1)                                      \
    X(89, NULL_COLLATION, UINT16, NUMBER, 1, SQL_NULL_COLLATION, -1)                                                  \
    X(90, NUMERIC_FUNCTIONS, UINT32, NUMBER, 16777215, SQL_NUMERIC_FUNCTIONS, -1)                                     \
    X(91, ODBC_SQL_CONFORMANCE, INT16, NUMBER, 1, SQL_ODBC_SQL_CONFORMANCE, -1)                                       \
    X(92, OJ_CAPABILITIES, UINT32, NUMBER, 127, SQL_OJ_CAPABILITIES, -1)                                              \
    X(93, ORDER_BY_COLUMNS_IN_SELECT, WSTRING, TEXT, "N", SQL_ORDER_BY_COLUMNS_IN_SELECT, -1)                         \
    X(94, OUTER_JOINS, WSTRING, TEXT, "F", SQL_OUTER_JOINS, -1)                                                       \
    X(95, PARAM_ARRAY_ROW_COUNTS, UINT32, NUMBER, 1, SQL_PARAM_ARRAY_ROW_COUNTS, -1)                                  \
    X(96, PROCEDURE_TERM, WSTRING, UTILITY, "", SQL_PROCEDURE_TERM, -1)                                               \
    X(97, PROCEDURES, WSTRING, UTILITY, "N", SQL_PROCEDURES, -1)                                                      \
    X(98, QUOTED_IDENTIFIER_CASE, UINT16, NUMBER, 3, SQL_QUOTED_IDENTIFIER_CASE, -1)                                  \
    X(99, SCHEMA_TERM, WSTRING, UTILITY, "schema", SQL_SCHEMA_TERM, -1)                                               \
    X(100, SCHEMA_USAGE, UINT32, UTILITY, 31, SQL_SCHEMA_USAGE, -1)                                                   \
    X(101, SERVER_NAME, WSTRING, TEXT, "", SQL_SERVER_NAME, -1)                                                       \
    X(102, SPECIAL_CHARACTERS, WSTRING, TEXT, "", SQL_SPECIAL_CHARACTERS, -1)                                         \
    X(103, SQL_CONFORMANCE, UINT32, NUMBER, 1, SQL_SQL_CONFORMANCE, -1)                                               \
    X(104, STRING_FUNCTIONS, UINT32, NUMBER, 491519, SQL_STRING_FUNCTIONS, -1)                                        \
    X(105, SUBQUERIES, UINT32, NUMBER, 31, SQL_SUBQUERIES, -1)                                                        \
    X(106, SUPPORTED_SQL_BIGINT_CONVERSIONS, UINT32, NUMBER, 16285695, SQL_CONVERT_BIGINT, -1)                        \
    X(107, SUPPORTED_SQL_BINARY_CONVERSIONS, UINT32, NUMBER, 14946049, SQL_CONVERT_BINARY, -1)                        \
    X(108, SUPPORTED_SQL_BIT_CONVERSIONS, UINT32, NUMBER, 14974975, SQL_CONVERT_BIT, -1)                              \
    X(109, SUPPORTED_SQL_CHAR_CONVERSIONS, UINT32, NUMBER, 33554431, SQL_CONVERT_CHAR, -1)                            \
    X(110, SUPPORTED_SQL_GUID_CONVERSIONS, UINT32, NUMBER, 31461121, SQL_CONVERT_GUID, -1)                            \
    X(111, SUPPORTED_SQL_DATE_CONVERSIONS, UINT32, NUMBER, 14847745, SQL_CONVERT_DATE, -1)                            \
    X(112, SUPPORTED_SQL_DECIMAL_CONVERSIONS, UINT32, NUMBER, 16278527, SQL_CONVERT_DECIMAL, -1)                      \
    X(113, SUPPORTED_SQL_DOUBLE_CONVERSIONS, UINT32, NUMBER, 16285695, SQL_CONVERT_DOUBLE, -1)                        \
    X(114, SUPPORTED_SQL_FLOAT_CONVERSIONS, UINT32, NUMBER, 16285695, SQL_CONVERT_FLOAT, -1)                          \
    X(115, SUPPORTED_SQL_INTEGER_CONVERSIONS, UINT32, NUMBER, 16285695, SQL_CONVERT_INTEGER, -1)                      \
    X(116, SUPPORTED_SQL_INTERVAL_YEAR_MONTH_CONVERSIONS, UINT32, NUMBER, 15232799, SQL_CONVERT_INTERVAL_YEAR_MONTH,  \
        -1)                                                                                                           \
    X(117, SUPPORTED_SQL_INTERVAL_DAY_TIME_CONVERSIONS, UINT32, NUMBER, 15757087, SQL_CONVERT_INTERVAL_DAY_TIME, -1)  \
    X(118, SUPPORTED_SQL_LONGVARBINARY_CONVERSIONS, UINT32, NUMBER, 14946049, SQL_CONVERT_LONGVARBINARY, -1)          \
    X(119, SUPPORTED_SQL_LONGVARCHAR_CONVERSIONS, UINT32, NUMBER, 33289215, SQL_CONVERT_LONGVARCHAR, -1)              \
    X(120, SUPPORTED_SQL_NUMERIC_CONVERSIONS, UINT32, NUMBER, 16278527, SQL_CONVERT_NUMERIC, -1)                      \
    X(121, SUPPORTED_SQL_REAL_CONVERSIONS, UINT32, NUMBER, 16285695, SQL_CONVERT_REAL, -1)                            \
    X(122, SUPPORTED_SQL_SMALLINT_CONVERSIONS, UINT32, NUMBER, 16285695, SQL_CONVERT_SMALLINT, -1)                    \
    X(123, SUPPORTED_SQL_TIME_CONVERSIONS, UINT32, NUMBER, 14880513, SQL_CONVERT_TIME, -1)                            \
    X(124, SUPPORTED_SQL_TIMESTAMP_CONVERSIONS, UINT32, NUMBER, 14913281, SQL_CONVERT_TIMESTAMP, -1)                  \
    X(125, SUPPORTED_SQL_TINYINT_CONVERSIONS, UINT32, NUMBER, 16285695, SQL_CONVERT_TINYINT, -1)                      \
    X(126, SUPPORTED_SQL_VARBINARY_CONVERSIONS, UINT32, NUMBER, 14946049, SQL_CONVERT_VARBINARY, -1)                  \
    X(127, SUPPORTED_SQL_VARCHAR_CONVERSIONS, UINT32, NUMBER, 33554431, SQL_CONVERT_VARCHAR, -1)                      \
    X(128, SUPPORTED_SQL_WCHAR_CONVERSIONS, UINT32, NUMBER, 33554431, SQL_CONVERT_WCHAR, -1)                          \
    X(129, SUPPORTED_SQL_WLONGVARCHAR_CONVERSIONS, UINT32, NUMBER, 33289215, SQL_CONVERT_WLONGVARCHAR, -1)            \
    X(130, SUPPORTED_SQL_WVARCHAR_CONVERSIONS, UINT32, NUMBER, 33554431, SQL_CONVERT_WVARCHAR, -1)                    \
    X(131, SYSTEM_FUNCTIONS, UINT32, NUMBER, 7, SQL_SYSTEM_FUNCTIONS, -1)                                             \
    X(132, TABLE_TERM, WSTRING, TEXT, "table", SQL_TABLE_TERM, -1)                                                    \
    X(133, TIMEDATE_ADD_INTERVALS, UINT32, NUMBER, 511, SQL_TIMEDATE_ADD_INTERVALS, -1)                               \
    X(134, TIMEDATE_DIFF_INTERVALS, UINT32, NUMBER, 511, SQL_TIMEDATE_DIFF_INTERVALS, -1)                             \
    X(135, TIMEDATE_FUNCTIONS, UINT32, NUMBER, 1048575, SQL_TIMEDATE_FUNCTIONS, -1)                                   \
    X(136, TXN_CAPABLE, UINT16, NUMBER, 0, SQL_TXN_CAPABLE, -1)                                                       \
    X(137, TXN_ISOLATION_OPTION, UINT32, NUMBER, 1, SQL_TXN_ISOLATION_OPTION, -1)                                     \
    X(138, UNION, UINT32, NUMBER, 3, SQL_UNION, -1)                                                                   \
    X(139, USER_NAME, WSTRING, TEXT, "", SQL_USER_NAME, -1)                                                           \
    X(140, BATCH_ROW_COUNT, UINT32, NUMBER, 0, SQL_BATCH_ROW_COUNT, -1)                                               \
    X(141, BATCH_SUPPORT, UINT32, NUMBER, 0, SQL_BATCH_SUPPORT, -1)                                                   \
    X(142, DYNAMIC_CURSOR_ATTRIBUTES1, UINT32, NUMBER, 0, SQL_DYNAMIC_CURSOR_ATTRIBUTES1, -1)                         \
    X(143, DYNAMIC_CURSOR_ATTRIBUTES2, UINT32, NUMBER, 0, SQL_DYNAMIC_CURSOR_ATTRIBUTES2, -1)                         \
    X(144, FORWARD_ONLY_CURSOR_ATTRIBUTES1, UINT32, NUMBER, 0, SQL_FORWARD_ONLY_CURSOR_ATTRIBUTES1, -1)               \
    X(145, FORWARD_ONLY_CURSOR_ATTRIBUTES2, UINT32, NUMBER, 0, SQL_FORWARD_ONLY_CURSOR_ATTRIBUTES2, -1)               \
    X(146, INFO_SCHEMA_VIEWS, UINT32, NUMBER, 0, SQL_INFO_SCHEMA_VIEWS, -1)                                           \
    X(147, KEYSET_CURSOR_ATTRIBUTES1, UINT32, NUMBER, 0, SQL_KEYSET_CURSOR_ATTRIBUTES1, -1)                           \
    X(148, KEYSET_CURSOR_ATTRIBUTES2, UINT32, NUMBER, 0, SQL_KEYSET_CURSOR_ATTRIBUTES2, -1)                           \
    X(149, PARAM_ARRAY_SELECTS, UINT32, NUMBER, 3, SQL_PARAM_ARRAY_SELECTS, -1)                                       \
    X(150, ROW_UPDATES, WSTRING, TEXT, "N", SQL_ROW_UPDATES, -1)                                                      \
    X(151, SEARCH_PATTERN_ESCAPE, WSTRING, TEXT, "\\", SQL_SEARCH_PATTERN_ESCAPE, -1)                                 \
    X(152, STATIC_CURSOR_ATTRIBUTES1, UINT32, NUMBER, 0, SQL_STATIC_CURSOR_ATTRIBUTES1, -1)                           \
    X(153, STATIC_CURSOR_ATTRIBUTES2, UINT32, NUMBER, 0, SQL_STATIC_CURSOR_ATTRIBUTES2, -1)                           \
    X(154, SQL92_DATETIME_FUNCTIONS, UINT32, NUMBER, 7, SQL_SQL92_DATETIME_FUNCTIONS, -1)                             \
    X(155, SQL92_FOREIGN_KEY_DELETE_RULE, UINT32, NUMBER, 0, SQL_SQL92_FOREIGN_KEY_DELETE_RULE, -1)                   \
    X(156, SQL92_FOREIGN_KEY_UPDATE_RULE, UINT32, NUMBER, 0, SQL_SQL92_FOREIGN_KEY_UPDATE_RULE, -1)                   \
    X(157, SQL92_NUMERIC_VALUE_FUNCTIONS, UINT32, NUMBER, 0, SQL_SQL92_NUMERIC_VALUE_FUNCTIONS, -1)                   \
    X(158, SQL92_PREDICATES, UINT32, NUMBER, 16135, SQL_SQL92_PREDICATES, -1)                                         \
    X(159, SQL92_GRANT, UINT32, NUMBER, 16, SQL_SQL92_GRANT, -1)                                                      \
    X(160, SQL92_RELATIONAL_JOIN_OPERATORS, UINT32, NUMBER, 346, SQL_SQL92_RELATIONAL_JOIN_OPERATORS, -1)             \
    X(161, SQL92_REVOKE, UINT32, NUMBER, 16, SQL_SQL92_REVOKE, -1)                                                    \
    X(162, SQL92_ROW_VALUE_CONSTRUCTOR, UINT32, NUMBER, 15, SQL_SQL92_ROW_VALUE_CONSTRUCTOR, -1)                      \
    X(163, SQL92_STRING_FUNCTIONS, UINT32, NUMBER, 6, SQL_SQL92_STRING_FUNCTIONS, -1)                                 \
    X(164, SQL92_VALUE_EXPRESSIONS, UINT32, NUMBER, 13, SQL_SQL92_VALUE_EXPRESSIONS, -1)                              \
    X(165, MAX_PARAMSET_COUNT, UINT32, NUMBER, 0, -1, -1)                                                             \
    X(166, SHOULD_COMPRESS, UINT16, NUMBER, 0, -1, -1)                                                                \
    X(167, CONNECTION_STRING, WSTRING, TEXT, "", -1, SQL_ATTR_CREDENTIALS)                                            \
    X(168, REFRESH_MODEL, INT16, NUMBER, 1, -1, SQL_ATTR_REFRESH_CONNECTION)                                          \
    X(169, DRIVER_NAME, WSTRING, DRIVER, 3, SQL_DRIVER_NAME, -1)                                                      \
    X(170, DRIVER_VER, WSTRING, DRIVER, 5, SQL_DRIVER_VER, -1)                                                        \
    X(171, TRANSLATE_LIB, WSTRING, TEXT, "", -1, SQL_ATTR_TRANSLATE_LIB)                                              \
    X(172, TRANSLATE_OPTION, UINT32, NUMBER, 0, -1, SQL_ATTR_TRANSLATE_OPTION)                                        \
    X(173, APP_CHAR_ENCODING, INT16, APP_ENCODING, 0, -1, -1)                                                         \
    X(174, RETURN_ESCAPE_CLAUSE, UINT32, NUMBER, 0, -1, -1)                                                           \
    X(175, ALLOW_CURSOR_ABANDONMENT, UINT32, NUMBER, 0, -1, -1)                                                       \
    X(176, ODBC_PARAMSET_EXECUTION_ERROR_BEHAVIOUR, UINT32, NUMBER, 0, -1, -1)                                        \
    X(177, STOP_ON_ERROR, UINT32, NUMBER, 0, -1, -1)                                                                  \
    X(178, ODBC_VALIDATE_PARAMETER_COUNT, UINT32, NUMBER, 0, -1, -1)                                                  \
    X(179, KEEP_NUMSTRING_LEADING_ZERO, UINT32, DRIVER, 17, -1, -1)                                                   \
    X(180, PAD_LEADING_INTERVAL_FIELD, UINT32, DRIVER, 21, -1, -1)                                                    \
    X(181, KEEP_TIMESTAMPSTRING_FRACTION_ZERO, UINT32, DRIVER, 25, -1, -1)                                            \
    X(182, KEEP_TIMESTRING_FRACTION_ZERO, UINT32, DRIVER, 26, -1, -1)                                                 \
    X(183, TRUNCATE_NUMSTRING_ZERO, UINT32, DRIVER, 27, -1, -1)                                                       \
    X(184, ENABLE_DEFAULT_ENCODING_FOR_BINARY_CONVERSION, UINT32, DRIVER, 32, -1, -1)                                 \
    X(185, STRING_DATA_ENCODING, INT16, DRIVER, 14, -1, -1)                                                           \
    X(186, WIDE_STRING_DATA_ENCODING, INT16, DRIVER, 15, -1, -1)
