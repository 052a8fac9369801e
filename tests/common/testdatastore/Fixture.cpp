/*
 * Turns a text script into entries that are looked up by SQL text or catalog kind, and makes up
 * the cells of generated rows. Parse works line by line on one open entry: sql or catalog starts
 * it, other words fill it in, and end stores it. Input that a check rejects raises
 * std::runtime_error, and no partial fixture is returned. Load hands a file to Parse, and Current
 * keeps one fixture for the whole process. Cells stay text here; nothing converts them to their
 * SQL types.
 */
#include "Fixture.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace OrvexTest {

namespace {

// Carriage returns are stripped too, so a script with CRLF line ends parses the same. Text made of
// blanks alone gives an empty string, which Parse uses to skip the line.
std::string Trim(const std::string& in_text)
{
    const std::size_t first = in_text.find_first_not_of(" \t\r");
    if (std::string::npos == first)
    {
        return std::string();
    }
    const std::size_t last = in_text.find_last_not_of(" \t\r");
    return in_text.substr(first, last - first + 1);
}

} // namespace

// Names must match exactly, capitals included: integer in small letters is unknown and throws.
std::int16_t Fixture::SqlTypeOf(const std::string& in_name)
{
    static const std::map<std::string, std::int16_t> s_types = {{"INTEGER", SQL_INTEGER}, {"BIGINT", SQL_BIGINT},
        {"SMALLINT", SQL_SMALLINT}, {"DOUBLE", SQL_DOUBLE}, {"VARCHAR", SQL_VARCHAR}, {"CHAR", SQL_CHAR},
        {"WVARCHAR", SQL_WVARCHAR}, {"LONGVARCHAR", SQL_LONGVARCHAR}, {"BIT", SQL_BIT},
        {"TIMESTAMP", SQL_TYPE_TIMESTAMP}, {"TINYINT", SQL_TINYINT}, {"REAL", SQL_REAL}, {"NUMERIC", SQL_NUMERIC},
        {"DATE", SQL_TYPE_DATE}, {"TIME", SQL_TYPE_TIME}, {"VARBINARY", SQL_VARBINARY}, {"GUID", SQL_GUID}};
    const auto found = s_types.find(in_name);
    if (s_types.end() == found)
    {
        throw std::runtime_error("unknown fixture type: " + in_name);
    }
    return found->second;
}

// The cell depends on nothing but type, row and column, so a test can compute the expected value
// by calling this with the same numbers.
std::string Fixture::GeneratedCell(std::int16_t in_sqlType, std::uint64_t in_row, std::size_t in_column)
{
    switch (in_sqlType)
    {
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_SMALLINT:
        // Row 3, column 2 gives 32. Values stay distinct with up to ten columns; beyond that they
        // repeat, as row 0, column 10 and row 1, column 0 both give 10.
        return std::to_string(in_row * 10 + in_column);
    case SQL_DOUBLE:
        return std::to_string(in_row) + ".5";
    case SQL_BIT:
        return (0 == (in_row % 2)) ? "0" : "1";
    case SQL_CHAR:
    {
        std::string text = "r" + std::to_string(in_row) + "c" + std::to_string(in_column);
        // Pads to a fixed width: row 5, column 1 is r5c1 followed by 28 blanks.
        text.resize(32, ' ');
        return text;
    }
    case SQL_TYPE_TIMESTAMP:
        return "2026-01-02 03:04:05." + std::to_string(in_row % 1000000);
    case SQL_LONGVARCHAR:
    {
        const std::string unit = "r" + std::to_string(in_row) + "c" + std::to_string(in_column) + ";";
        // The multiplication scatters the lengths over 100 to 3999 but keeps them repeatable: row
        // 0 gives 100, row 1 gives 100 + 2161 = 2261.
        const std::size_t length = 100 + (in_row * 2654435761u) % 3900;
        std::string text;
        text.reserve(length + unit.size());
        while (text.size() < length)
        {
            text += unit;
        }
        // Whole units were appended, so the text can overshoot. For row 1, column 0, 453 units of
        // 5 bytes make 2265, cut here to 2261.
        text.resize(length);
        return text;
    }
    default:
        return "r" + std::to_string(in_row) + "c" + std::to_string(in_column);
    }
}

Fixture Fixture::Parse(const std::string& in_text)
{
    Fixture fixture;
    std::istringstream lines(in_text);
    std::string line;
    std::string sql;
    FixtureEntry entry;
    bool open = false;
    // The kind of an open catalog entry; -1 for a statement.
    long catalog = -1;
    int number = 0;
    while (std::getline(lines, line))
    {
        // Blank and comment lines count as well, so the number in an error matches the line in the
        // file.
        ++number;
        line = Trim(line);
        if (line.empty() || ('#' == line[0]))
        {
            continue;
        }
        // A space ends the word; a tab does not.
        const std::size_t blank = line.find(' ');
        const std::string word = line.substr(0, blank);
        const std::string rest = (std::string::npos == blank) ? std::string() : Trim(line.substr(blank + 1));
        // This throws on each call, so the code after a check runs for accepted lines alone.
        auto fail = [&](const char* in_why) {
            throw std::runtime_error("fixture line " + std::to_string(number) + ": " + in_why);
        };
        if ("sql" == word)
        {
            if (open || rest.empty())
            {
                fail("sql needs a text and a closed entry before it");
            }
            sql = rest;
            entry = FixtureEntry();
            open = true;
            catalog = -1;
            continue;
        }
        if ("catalog" == word)
        {
            std::istringstream words(rest);
            long tag = 0;
            // A negative kind is refused because the sign of catalog tells the two sorts of entry
            // apart, both in the row check and at end.
            if (open || !(words >> catalog) || (catalog < 0))
            {
                fail("catalog needs a kind and a closed entry before it");
            }
            entry = FixtureEntry();
            while (words >> tag)
            {
                entry.m_catalogTags.push_back(static_cast<std::uint16_t>(tag));
            }
            open = true;
            continue;
        }
        // From here on each word needs an open entry, whereas sql and catalog above need a closed
        // one.
        if (!open)
        {
            fail("outside an entry");
        }
        if ("column" == word)
        {
            // Splitting at the last space lets a name contain spaces: first name VARCHAR is the
            // column first name of type VARCHAR.
            const std::size_t space = rest.rfind(' ');
            if (std::string::npos == space)
            {
                fail("column needs a name and a type");
            }
            entry.m_columns.push_back(FixtureColumn{Trim(rest.substr(0, space)), SqlTypeOf(Trim(rest.substr(space + 1)))});
        }
        else if ("row" == word)
        {
            std::vector<std::optional<std::string>> row;
            std::size_t start = 0;
            for (;;)
            {
                // The split at bars comes before quotes are looked at, so a bar inside quotes
                // still separates cells. The row 1||x has three cells, the middle one an empty
                // string and not null.
                const std::size_t bar = rest.find('|', start);
                std::string cell = Trim(rest.substr(start, (std::string::npos == bar) ? std::string::npos : bar - start));
                // A cell in double quotes keeps its blanks.
                const bool quoted = (cell.size() >= 2) && ('"' == cell.front()) && ('"' == cell.back());
                if (quoted)
                {
                    cell = cell.substr(1, cell.size() - 2);
                }
                row.push_back((!quoted && ("NULL" == cell)) ? std::optional<std::string>() : std::optional<std::string>(cell));
                if (std::string::npos == bar)
                {
                    break;
                }
                start = bar + 1;
            }
            // Compares with the columns read so far, so column lines have to come before row
            // lines. In a catalog entry the tags set the width instead.
            if (row.size() != ((catalog < 0) ? entry.m_columns.size() : entry.m_catalogTags.size()))
            {
                fail("row has another number of cells than columns");
            }
            entry.m_rows.push_back(std::move(row));
        }
        else if ("generate" == word)
        {
            // Text that is not a number reads as 0, which is also the field's default.
            entry.m_generatedRows = std::strtoull(rest.c_str(), nullptr, 10);
        }
        else if ("nulls" == word)
        {
            entry.m_nullEvery = std::strtoull(rest.c_str(), nullptr, 10);
        }
        else if ("bulk" == word)
        {
            std::istringstream words(rest);
            std::string layout;
            // Text that is not a number is stored as 0, so the zero test below rejects it too.
            words >> entry.m_bulkRows >> layout;
            if ((0 == entry.m_bulkRows) || !(layout.empty() || ("custom" == layout)))
            {
                fail("bulk needs a segment size from 1 and may name the custom layout");
            }
            entry.m_bulkCustom = !layout.empty();
        }
        else if ("rowcount" == word)
        {
            // The field is optional, so a row count of 0 is distinct from having no row count.
            entry.m_rowCount = std::strtoull(rest.c_str(), nullptr, 10);
        }
        else if ("error" == word)
        {
            // 42S02 No such table splits into the state and the remaining text; a state alone is
            // accepted and leaves the text empty.
            const std::size_t space = rest.find(' ');
            entry.m_errorState = rest.substr(0, space);
            entry.m_errorText = (std::string::npos == space) ? std::string() : Trim(rest.substr(space + 1));
            if (5 != entry.m_errorState.size())
            {
                fail("error needs a five-character SQLSTATE");
            }
        }
        else if ("delay" == word)
        {
            entry.m_delayMs = static_cast<std::uint32_t>(std::strtoul(rest.c_str(), nullptr, 10));
        }
        else if ("params" == word)
        {
            entry.m_params = static_cast<std::uint16_t>(std::strtoul(rest.c_str(), nullptr, 10));
        }
        else if ("echo" == word)
        {
            entry.m_echo = true;
        }
        else if ("chunks" == word)
        {
            entry.m_chunks = true;
        }
        else if ("failset" == word)
        {
            std::istringstream words(rest);
            std::uint32_t set = 0;
            std::string state;
            std::string text;
            words >> set >> state;
            // Takes the remainder of the line with its inner blanks, where another extraction
            // would stop after one word.
            std::getline(words, text);
            if ((0 == set) || (5 != state.size()))
            {
                fail("failset needs a set number from 1 and a five-character SQLSTATE");
            }
            // A later failset for the same set replaces the earlier one.
            entry.m_failSets[set] = std::make_pair(state, Trim(text));
        }
        else if ("output" == word)
        {
            const std::size_t space = rest.find(' ');
            const unsigned long param = std::strtoul(rest.substr(0, space).c_str(), nullptr, 10);
            // The upper bound protects the 16-bit key: without it, parameter 65537 would wrap to 1
            // in the cast below.
            if ((0 == param) || (param > 0xFFFF) || (std::string::npos == space))
            {
                fail("output needs a parameter number from 1 and a value");
            }
            // The value is stored as written; a # or the word NULL in it gets no treatment here.
            entry.m_outputs[static_cast<std::uint16_t>(param)] = Trim(rest.substr(space + 1));
        }
        else if ("stream" == word)
        {
            std::istringstream words(rest);
            std::string pair;
            while (words >> pair)
            {
                const std::size_t dot = pair.find('.');
                if (std::string::npos == dot)
                {
                    fail("stream needs set.parameter pairs");
                }
                // 2.1 becomes set 2, parameter 1. Pairs are appended as they are read, because
                // their order is the order of the requests.
                entry.m_stream.emplace_back(static_cast<std::uint32_t>(std::strtoul(pair.substr(0, dot).c_str(), nullptr, 10)),
                    static_cast<std::uint16_t>(std::strtoul(pair.substr(dot + 1).c_str(), nullptr, 10)));
            }
            if (entry.m_stream.empty())
            {
                fail("stream needs set.parameter pairs");
            }
        }
        else if ("temporary" == word)
        {
            entry.m_temporary = true;
            std::istringstream words(rest);
            std::string option;
            while (words >> option)
            {
                // The second condition also does the reading: for blocks it extracts the number
                // into the entry, and a missing number or 0 fails. Zero is refused because in that
                // field it stands for no limit of its own.
                if ("compressed" == option)
                {
                    entry.m_compressed = true;
                }
                else if (("blocks" != option) || !(words >> entry.m_maxBlocks) || (0 == entry.m_maxBlocks))
                {
                    fail("temporary takes compressed and blocks N (N above 0)");
                }
            }
        }
        else if ("end" == word)
        {
            // An entry becomes visible in the fixture here. A second one with the same text or
            // kind replaces the first.
            if (catalog < 0)
            {
                fixture.m_entries[sql] = entry;
            }
            else
            {
                fixture.m_catalogs[static_cast<std::int32_t>(catalog)] = entry;
            }
            open = false;
        }
        else if ("params" == word)
        {
            // The parameters are counted from the text's markers.
        }
        else
        {
            fail("unknown word");
        }
    }
    // Without this check, an entry lacking its end would be dropped without notice.
    if (open)
    {
        throw std::runtime_error("fixture: the last entry has no end");
    }
    return fixture;
}

Fixture Fixture::Load(const std::string& in_path)
{
    std::ifstream file(in_path);
    if (!file)
    {
        throw std::runtime_error("cannot read fixture " + in_path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str());
}

const Fixture& Fixture::Current()
{
    // Initialised on the first call, and just once even with several threads, so the variable has
    // to be set before then; later changes have no effect. If Load throws, the next call tries
    // again.
    static const Fixture s_fixture = [] {
        const char* path = std::getenv("ORVEX_TEST_FIXTURE");
        return ((nullptr != path) && ('\0' != *path)) ? Load(path) : Fixture();
    }();
    return s_fixture;
}

const FixtureEntry* Fixture::FindCatalog(std::int32_t in_kind) const
{
    const auto found = m_catalogs.find(in_kind);
    return (m_catalogs.end() == found) ? nullptr : &found->second;
}

// Blanks around the text are ignored, but inner blanks and letter case must match. The pointer
// leads into the map, so it is valid as long as the fixture keeps that entry.
const FixtureEntry* Fixture::Find(const std::string& in_sql) const
{
    const auto found = m_entries.find(Trim(in_sql));
    return (m_entries.end() == found) ? nullptr : &found->second;
}

} // namespace OrvexTest
