#pragma once

#include "Support/DiagState.h"

#include <string>

namespace Orvex {
namespace Support {

// A five-character SQLSTATE followed by three zero bytes; all eight bytes zero means unset.
class SQLState
{
public:
    // Unset.
    SQLState() : m_state{} {}

    // The SQLSTATE of a state from 0 to 106; any other value ends the process.
    explicit SQLState(DiagState in_state);

    // Exactly five characters; a null or differently sized text ends the process.
    explicit SQLState(const char* in_sqlState);

    // Lenient parse: trims blanks, takes up to five characters over "00000". Never fails.
    static SQLState FromString(const std::string& in_text);

    const char* c_str() const { return m_state; }

    void Clear();

    bool IsSet() const;

    // True unless the class is "01" (so an unset value counts as an error).
    bool IsError() const;

    bool operator==(const SQLState& in_other) const;
    bool operator!=(const SQLState& in_other) const { return !(*this == in_other); }

private:
    char m_state[8];
};

} // namespace Support
} // namespace Orvex
