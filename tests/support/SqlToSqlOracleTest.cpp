// Every cell of the SQL-to-SQL table against an independent model: tests/support/sqltosql_oracle.py
// writes the rules of each cast again with Python's decimal, datetime and struct, and prints one
// case a line (source, target, flags and the expected NULL flag, value, converted length and
// result); each case runs here through the factory's converter of its cell.
#include "SqlToSqlTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

#include "Support/TypedDataWrapper/SqlToSqlConverterCells.h"

namespace SqlToSqlTest
{
namespace
{
    // An empty part between two separators is kept, but an empty one at the end is lost: "a,,b"
    // gives three parts, "a," gives one and an empty line none. A case line with nothing after its
    // last tab therefore falls short of the ten fields the test asks for.
    std::vector<std::string> Split(const std::string& in_line, char in_separator)
    {
        std::vector<std::string> parts;
        std::string part;
        std::istringstream stream(in_line);
        while (std::getline(stream, part, in_separator))
        {
            parts.push_back(part);
        }
        return parts;
    }

    // "-" leaves the defaults; otherwise the text is a comma list such as "p=38,s=4", which sets
    // precision 38 and scale 4. The first character of an item selects the field, the second is
    // skipped unread and the rest must start with a number, or std::stoi throws.
    Params ParseParams(const std::string& in_text)
    {
        Params params;
        if ("-" == in_text)
        {
            return params;
        }
        for (const std::string& item : Split(in_text, ','))
        {
            const int value = std::stoi(item.substr(2));
            switch (item[0])
            {
                case 'p': params.precision = static_cast<std::int16_t>(value); break;
                case 's': params.scale = static_cast<std::int16_t>(value); break;
                case 'l': params.leading = value; break;
                case 'e': params.encoding = value; break;
                default: ADD_FAILURE() << "parameter " << item; break;
            }
        }
        return params;
    }

    // A recognisable value in a fixed-size target, so that "left as it was" can be seen.
    void Prefill(SqlData& io_target)
    {
        const SqlTypeMetadata& meta = *io_target.GetMetadata();
        // Character and binary targets stay as Make built them, so for them "=" in a case means
        // that initial state.
        if (meta.IsAnyCharacterType() || meta.IsBinaryType())
        {
            return;
        }
        // This value is a class object, so it is assigned as one and not filled byte by byte like
        // the types below.
        if (meta.IsExactNumericType())
        {
            *reinterpret_cast<TDWExactNumericType*>(io_target.GetBuffer()) = TDWExactNumericType("7777", true);
            return;
        }
        std::memset(io_target.GetBuffer(), 0xA5, io_target.GetLength());
        if (TDW_SQL_GUID == meta.GetTDWType())
        {
            *reinterpret_cast<TDWGuid*>(io_target.GetBuffer()) = TDWGuid();
        }
    }

    // The message key is compared, not the message text. The prefix keeps an exception apart from
    // a result that RenderResult describes.
    std::string ExceptionKey(const ErrorException& in_error)
    {
        return "EXC:" + in_error.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8();
    }
}

class SqlToSqlOracle : public SqlToSqlFixture
{
protected:
    // One case: the mismatch described, or empty.
    std::string Run(const std::vector<std::string>& in_case, std::set<std::pair<int, int>>& io_cells)
    {
        // Fields 0 to 2 are the source type, its parameters and its value, 3 and 4 the target type
        // and its parameters, 5 the flags, and 6 to 9 the expected NULL flag, value, converted
        // length and result. An unknown type name throws here, outside the try below, so it is not
        // taken for an outcome of the conversion.
        const TDWType sourceType = TypesByName().at(in_case[0]);
        const TDWType targetType = TypesByName().at(in_case[3]);
        // Noted before converting, so a cell whose cases all end in an exception still counts as
        // covered.
        io_cells.insert(std::make_pair(static_cast<int>(sourceType), static_cast<int>(targetType)));
        ConversionTest::SqlValue source = Make(sourceType, ParseParams(in_case[1]));
        const std::string& value = in_case[2];
        // Three forms: NULL, "N:" with the text of an exact number ("N:-1.5" stores -1.5), or
        // another two-character prefix followed by the bytes in hexadecimal.
        if ("NULL" == value)
        {
            source.data->SetNull(true);
        }
        else if (0 == value.compare(0, 2, "N:"))
        {
            *reinterpret_cast<TDWExactNumericType*>(source.data->GetBuffer()) =
                TDWExactNumericType(value.substr(2), true);
        }
        else
        {
            Store(*source.data, Unhex(value.substr(2)));
        }
        ConversionTest::SqlValue target = Make(targetType, ParseParams(in_case[4]));
        Prefill(*target.data);
        // The fixture's flags outlive a case, so they are reset first. They must be complete
        // before Converter is called below, because a converter reads them when it is built.
        m_flags = Flags();
        for (char flag : in_case[5])
        {
            switch (flag)
            {
                case 'K': m_flags.keepLeadingZero = true; break;
                case 'Z': m_flags.truncateZero = true; break;
                case 'P': m_flags.padLeadingField = true; break;
                case 'T': m_flags.keepTimeZeroFraction = true; break;
                case 'S': m_flags.keepTimestampZeroFraction = true; break;
                // Other characters set nothing and are not reported, unlike an unknown letter in
                // ParseParams.
                default: break;
            }
        }
        // Taken after Prefill and before the conversion: this is what "=" compares with.
        const std::string before = Render(*target.data);
        const std::string todayBefore = Today();
        std::string result;
        try
        {
            AutoPtr<ISqlToSqlConverter> converter = Converter(*source.data, *target.data);
            const AutoPtr<ConversionResult> outcome = converter->Convert(*source.data, *target.data);
            result = RenderResult(outcome.Get());
        }
        catch (const ErrorException& e)
        {
            result = ExceptionKey(e);
        }
        catch (const std::exception& e)
        {
            result = std::string("EXC:") + e.what();
        }
        const std::string isNull = target.data->IsNull() ? "1" : "0";
        // The buffer of a NULL target is not rendered; "*" stands in its place.
        const std::string rendered = target.data->IsNull() ? "*" : Render(*target.data);
        const std::string converted = std::to_string(target.data->GetConvertedLength());
        std::string expected = in_case[7];
        // An expected "*" accepts whatever the target holds, "=" wants the target unchanged, and
        // other text must equal the rendering.
        bool valueMatches = ("*" == expected) || (("=" == expected) ? (rendered == before) : (rendered == expected));
        if (!valueMatches && (std::string::npos != expected.find("{today}")))
        {
            // The date of the conversion: the day it started or, across midnight, the next.
            for (const std::string& today : {todayBefore, Today()})
            {
                std::string dated = expected;
                dated.replace(dated.find("{today}"), 7, today);
                valueMatches = valueMatches || (rendered == dated);
            }
        }
        // NULL flag and result must always agree; the converted length may be waived with "*".
        const bool matches = (isNull == in_case[6]) && valueMatches &&
            (("*" == in_case[8]) || (converted == in_case[8])) && (result == in_case[9]);
        if (matches)
        {
            return std::string();
        }
        std::string line;
        for (std::size_t i = 0; i < 6; ++i)
        {
            line += in_case[i] + " ";
        }
        // An unchanged target is printed as "=" when "=" was expected, so that a case failing only
        // on its length or result does not look like a wrong value.
        return line + "| expected " + in_case[6] + " " + in_case[7] + " " + in_case[8] + " " + in_case[9] + " | got " +
            isNull + " " + (("=" == expected) ? ((rendered == before) ? "=" : rendered) : rendered) + " " + converted +
            " " + result;
    }
};

// Cases run one by one and mismatches are gathered, so one bad cell does not hide the others; only
// a malformed line ends the run early.
TEST_F(SqlToSqlOracle, EveryCellAgainstTheModel)
{
    if (0 != std::system("test -x /usr/bin/python3"))
    {
        GTEST_SKIP() << "no /usr/bin/python3";
    }
    // The process id in the name keeps test processes running side by side from writing the same
    // file.
    const char* dir = std::getenv("ORVEX_TEST_TMP");
    const std::string file = std::string((nullptr != dir) ? dir : "/tmp") + "/sqltosql_cases_" +
        std::to_string(getpid()) + ".txt";
    const std::string command =
        "/usr/bin/python3 " ORVEX_SOURCE_DIR "/tests/support/sqltosql_oracle.py > \"" + file + "\"";
    // A model that exits with an error stops the test here, before a partial list of cases could
    // be run.
    ASSERT_EQ(0, std::system(command.c_str()));
    std::ifstream cases(file);
    std::string line;
    std::vector<std::string> mismatches;
    std::set<std::pair<int, int>> cells;
    std::size_t count = 0;
    while (std::getline(cases, line))
    {
        const std::vector<std::string> fields = Split(line, '\t');
        ASSERT_EQ(10u, fields.size()) << line;
        ++count;
        const std::string mismatch = Run(fields, cells);
        if (!mismatch.empty())
        {
            mismatches.push_back(mismatch);
        }
    }
    std::remove(file.c_str());
    // At most 60 mismatches are printed; the check after the loop gives the full number.
    for (std::size_t i = 0; (i < mismatches.size()) && (i < 60); ++i)
    {
        ADD_FAILURE() << mismatches[i];
    }
    EXPECT_EQ(0u, mismatches.size()) << "of " << count << " cases";
    // Every filled cell has cases, and none but those.
    std::size_t covered = 0;
    for (const auto& cell : cells)
    {
        EXPECT_TRUE(SqlToSqlConverterCells::CELLS.Contains(static_cast<TDWType>(cell.first),
            static_cast<TDWType>(cell.second))) << NameOf(static_cast<TDWType>(cell.first)) << " "
                                                 << NameOf(static_cast<TDWType>(cell.second));
        covered += 1;
    }
    // The set holds each pair once, so this counts distinct cells, however many cases each has.
    // Together with the Contains checks it ties the cases to the table: a cell that loses its last
    // case lowers the count, and a cell added with cases raises it, so the number must change with
    // the table. A list without any cases fails here too.
    EXPECT_EQ(1168u, covered);
}

} // namespace SqlToSqlTest
