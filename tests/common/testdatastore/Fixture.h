// A scripted fixture for the test driver: SQL text to its answer (result columns, types and
// rows; a row count; an error; a delay), read from a small text file.
//
//   # comment
//   sql SELECT id, name FROM t          the statement text, matched exactly (blanks trimmed)
//   column id INTEGER                   one per result column: name and SQL type name
//   column name VARCHAR
//   row 1|alpha                         cells separated by '|'; the word NULL is a null cell; a
//                                       cell in double quotes keeps its blanks ("NULL" is text)
//   generate 100000                     instead of rows: that many rows of generated cells
//   nulls 7                             a generated cell is NULL where its row and column numbers
//                                       (from 0) add up to one less than a multiple of 7
//   bulk 64                             the result offers bulk fetch: each bound column gets its
//                                       rows in segments of at most 64, strided and indirect by turns
//   bulk 64 custom                      the same with segments of a custom layout
//   rowcount 3                          instead of columns: a row-count result
//   error 42S02 No such table           execution fails with this SQLSTATE and text
//   delay 2000                          execution takes this many milliseconds (cancellable)
//   params 2                            the statement has this many parameters
//   echo                                the result is one row per parameter set that the data store
//                                       received: column pN holds input parameter N's value as it
//                                       arrived, in the parameter's own SQL type (default: NULL)
//   failset 2 23000 Duplicate key       parameter set 2 (the data store's numbering) fails with this
//                                       SQLSTATE and text; the other sets succeed
//   output 2 v#                         output or input-output parameter 2 gets this value in every
//                                       set, '#' replaced by the set number; NULL is a null value
//   chunks                              echo gives a pushed value as the sizes of the chunks it
//                                       arrived in ("65532,34468") instead of its bytes
//   stream 2.1 1.1                      the data store starts first and asks for data-at-execution
//                                       values in this order (set.parameter, its own set numbers)
//   temporary [compressed] [blocks N]   the result caches its rows in a temporary table (column-
//                                       compressed; at most N blocks in memory) and answers from it
//   end                                 closes the entry
//
//   catalog 0 0 1 2 3 4                 instead of sql: the rows of a catalog result kind (the
//   row alpha|sales|orders|TABLE|NULL   first number), their cells in the order of the output-column
//   end                                 tags after it; a tag not listed reads NULL
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace OrvexTest {

struct FixtureColumn
{
    std::string m_name;
    std::int16_t m_sqlType;
};

struct FixtureEntry
{
    std::vector<FixtureColumn> m_columns;
    std::vector<std::vector<std::optional<std::string>>> m_rows;
    std::uint64_t m_generatedRows = 0;
    std::uint64_t m_nullEvery = 0;
    // 0: no bulk fetch.
    std::uint32_t m_bulkRows = 0;
    bool m_bulkCustom = false;
    std::optional<std::uint64_t> m_rowCount;
    std::string m_errorState;
    std::string m_errorText;
    std::uint32_t m_delayMs = 0;
    std::uint16_t m_params = 0;
    bool m_echo = false;
    bool m_chunks = false;
    // Set number -> SQLSTATE and text.
    std::map<std::uint32_t, std::pair<std::string, std::string>> m_failSets;
    // Parameter number -> value text.
    std::map<std::uint16_t, std::string> m_outputs;
    // Set and parameter of each value the data store asks for, in order; empty: classic pushing.
    std::vector<std::pair<std::uint32_t, std::uint16_t>> m_stream;
    // A catalog entry: the tag of each cell of a row.
    std::vector<std::uint16_t> m_catalogTags;
    bool m_temporary = false;
    bool m_compressed = false;
    // Blocks the temporary table keeps in memory at most; 0: as the memory budget allows.
    std::uint64_t m_maxBlocks = 0;
};

class Fixture
{
public:
    // Parses the file; a malformed line raises std::runtime_error naming the line.
    static Fixture Load(const std::string& in_path);
    static Fixture Parse(const std::string& in_text);

    // The process's fixture: the file named by ORVEX_TEST_FIXTURE, read once; empty when unset.
    static const Fixture& Current();

    // The entry of a statement text, or null.
    const FixtureEntry* Find(const std::string& in_sql) const;

    // The rows of a catalog result kind, or null.
    const FixtureEntry* FindCatalog(std::int32_t in_kind) const;

    // The SQL type of a type name (INTEGER, BIGINT, SMALLINT, DOUBLE, VARCHAR, WVARCHAR...). Cells
    // of NUMERIC, DATE, TIME and GUID columns are their literals, of VARBINARY hexadecimal digits.
    static std::int16_t SqlTypeOf(const std::string& in_name);

    // The cell of a generated row; LONGVARCHAR cells are 100 to about 4000 bytes long.
    static std::string GeneratedCell(std::int16_t in_sqlType, std::uint64_t in_row, std::size_t in_column);

    std::map<std::string, FixtureEntry> m_entries;
    std::map<std::int32_t, FixtureEntry> m_catalogs;
};

} // namespace OrvexTest
