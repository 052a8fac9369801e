// Marks a statement call as cancelable for its scope; the cancel lock is free while it runs.
#ifndef ORVEX_ODBC_CANCELABLESTATEMENTSECTION_H
#define ORVEX_ODBC_CANCELABLESTATEMENTSECTION_H

namespace Orvex {
namespace ODBC {

class Statement;

class CancelableStatementSection
{
public:
    explicit CancelableStatementSection(Statement& in_statement);
    ~CancelableStatementSection();

    CancelableStatementSection(const CancelableStatementSection&) = delete;
    CancelableStatementSection& operator=(const CancelableStatementSection&) = delete;

private:
    Statement& m_statement;
};

} // namespace ODBC
} // namespace Orvex

#endif
