// The regular expression that found the escape scanner's runs of text before its own scanner did:
// the tests and the benchmarks hold the scanner to it. A run is its match from a position.
#pragma once

#include "Support/SafeRegex.h"

namespace EscapeSkipOracle {

// Case-insensitive (2), free-spacing (4) and multi-line (8).
const unsigned int FLAGS = 14;

const char* const PATTERN =
    R"RX((?:           " (?: \\. | [^"\\] )* " |              ` [^`]*   ` |      \b E   ' (?: \\.  |  [^'] )* ' | (?<! \b E ) ' (?: \\. | [^'\\] )*   ' |  \[ [^\]]* \] | -- [^\n]*   $| \# [^\n]*   $| /[*]  (?: [^/] | (?<= [^*]) / )*  \*/| (?! \b ( CONVERT \( | LIKE \b) \s*  ) [^$,{?}()] )*)RX";

// The end of the run from in_start of the text set on the expression.
inline int SkipEnd(Orvex::Support::SafeRegex& io_regex, int in_start, int in_length)
{
    return (in_start < in_length && io_regex.Find(in_start)) ? io_regex.GetGroupEnd(0) : in_length;
}

} // namespace EscapeSkipOracle
