// A strtod over the fast decimal parser: locale-independent, '.' as decimal point.
#ifndef ORVEX_SUPPORT_ORVEX_STRTOD_H
#define ORVEX_SUPPORT_ORVEX_STRTOD_H

namespace Orvex { namespace Support {

// Parses [in_first, in_last) after leading white space (codes 9 to 13 and 32) and an optional
// '+' or '-'; the words "inf", "infinity" and "nan" are understood in any case. Stores where
// parsing stopped through out_end (when given) and sets errno: 0, EINVAL for text that is not a
// number (or a null pointer, leaving out_end unwritten), ERANGE when a non-zero value overflows
// to infinity or comes out as zero.
double orvex_strtod(const char* in_first, const char* in_last, const char** out_end);

// The same over null-terminated text.
double orvex_strtod(const char* in_text, const char** out_end);

// Reads a whole text that starts with a digit, or with '-' and a digit, as the counted strict
// text-to-double conversion reads it, without its look for blanks, '+' and words. False for any
// other text and for one that does not read whole: the full conversion gives its value or error.
bool ReadPlainDouble(const char* in_first, const char* in_last, double& out_value);

}} // namespace Orvex::Support

#endif
