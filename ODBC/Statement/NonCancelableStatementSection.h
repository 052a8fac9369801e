// Marks a statement call as not cancelable: holds the cancel lock for its scope.
#ifndef ORVEX_ODBC_NONCANCELABLESTATEMENTSECTION_H
#define ORVEX_ODBC_NONCANCELABLESTATEMENTSECTION_H

namespace Orvex {
namespace ODBC {

class Statement;

class NonCancelableStatementSection
{
public:
    explicit NonCancelableStatementSection(Statement& in_statement);
    ~NonCancelableStatementSection();

    NonCancelableStatementSection(const NonCancelableStatementSection&) = delete;
    NonCancelableStatementSection& operator=(const NonCancelableStatementSection&) = delete;

private:
    Statement& m_statement;
};

} // namespace ODBC
} // namespace Orvex

#endif
