#include "DSI/ExecutedSQLInfo.h"

namespace Orvex {
namespace DSI {

#define ORVEX_EXECUTED_SQL_DEFINE(member, code, text) \
    const ExecutedSQLInfo ExecutedSQLInfo::member(code, Support::orvex_wstring(text));
ORVEX_EXECUTED_SQL_KINDS(ORVEX_EXECUTED_SQL_DEFINE)
#undef ORVEX_EXECUTED_SQL_DEFINE

const ExecutedSQLInfo ExecutedSQLInfo::UNKNOWN_STATEMENT(0, Support::orvex_wstring());

} // namespace DSI
} // namespace Orvex
