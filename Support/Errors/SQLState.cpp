/*
 * Holds a five-character SQLSTATE in a fixed array. The two constructors abort on a bad enum
 * value, a null pointer or a wrong length, while FromString accepts any text and trims, pads or
 * cuts it to fit. A cleared state is all zero bytes, which is how IsSet tells it from a real one.
 */
#include "Support/SQLState.h"

#include "Support/OrvexAbort.h"

#include <cstring>

namespace Orvex {
namespace Support {

namespace {

const std::size_t SQLSTATE_LENGTH = 5;

} // namespace

// The array is zeroed first because operator== compares all its bytes, including any beyond the
// five copied.
SQLState::SQLState(DiagState in_state) : m_state{}
{
    const char* text = GetSQLStateText(in_state);
    if (!text)
    {
        ORVEX_ABORT("Invalid enum value %lld", static_cast<long long>(in_state));
    }
    std::memcpy(m_state, text, SQLSTATE_LENGTH);
}

SQLState::SQLState(const char* in_sqlState) : m_state{}
{
    if (!in_sqlState)
    {
        ORVEX_ABORT("Assertion Failed: %s", "in_sqlState");
    }
    const std::size_t length = std::strlen(in_sqlState);
    if (SQLSTATE_LENGTH != length)
    {
        ORVEX_ABORT("strlen(in_sqlState) == %zu != %zu", length, SQLSTATE_LENGTH);
    }
    std::memcpy(m_state, in_sqlState, SQLSTATE_LENGTH);
}

SQLState SQLState::FromString(const std::string& in_text)
{
    static const char* const BLANKS = " \v\n\t\r\f";
    SQLState state;
    // Starting from "00000" supplies the padding: " 42S " is trimmed to three characters and gives
    // "42S00", blank text stays "00000", and "HY00012" is cut to "HY000".
    std::memcpy(state.m_state, "00000", SQLSTATE_LENGTH);
    const std::size_t first = in_text.find_first_not_of(BLANKS);
    if (std::string::npos != first)
    {
        const std::size_t last = in_text.find_last_not_of(BLANKS);
        const std::size_t length = last - first + 1;
        std::memcpy(state.m_state, in_text.data() + first, (length < SQLSTATE_LENGTH) ? length : SQLSTATE_LENGTH);
    }
    return state;
}

void SQLState::Clear()
{
    std::memset(m_state, 0, sizeof(m_state));
}

bool SQLState::IsSet() const
{
    for (char c : m_state)
    {
        if (c)
        {
            return true;
        }
    }
    return false;
}

bool SQLState::IsError() const
{
    // The first two characters are the class, so 01004 gives false and 42000 gives true.
    return !(('0' == m_state[0]) && ('1' == m_state[1]));
}

bool SQLState::operator==(const SQLState& in_other) const
{
    return 0 == std::memcmp(m_state, in_other.m_state, sizeof(m_state));
}

} // namespace Support
} // namespace Orvex
