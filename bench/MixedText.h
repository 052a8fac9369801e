// Texts of three kinds for the transcoder benchmarks: ASCII, Latin and mixed-script UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace MixedText {

// Text kinds: ASCII; Latin (European prose: mostly ASCII, some accented letters); mixed
// (words of several scripts, one to four UTF-8 bytes per character). Words are drawn in a fixed
// pseudo-random order so that the text has no short period a branch predictor could learn.
enum TextKind { kAscii = 0, kLatin = 1, kMixed = 2 };

const char* const kAsciiWords[] = {"the", "quick", "brown", "fox", "order", "shipped", "SELECT", "price",
                                   "42", "2024-05-01", "customer", "warehouse", "id", "total"};
const char* const kLatinWords[] = {
    "le", "la", "des", "et", "une", "pour", "dans", "avec", "sont", "nous", "der", "und", "mit", "nicht",
    "caf\xC3\xA9", "\xC3\xA9t\xC3\xA9", "d\xC3\xA9j\xC3\xA0", "tr\xC3\xA8s", "fran\xC3\xA7" "ais",
    "gar\xC3\xA7on", "Stra\xC3\x9F" "e", "f\xC3\xBCr", "M\xC3\xBCller", "schlie\xC3\x9F" "lich",
    "ann\xC3\xA9" "e", "commande", "entrep\xC3\xB4t", "r\xC3\xA9sultat", "Gr\xC3\xB6\xC3\x9F" "e",
    "information", "donn\xC3\xA9" "es", "\xC3\xBC" "ber"};
const char* const kMixedWords[] = {
    "the", "quick", "brown", "fox", "order", "shipped", "SELECT", "price", "42", "2024-05-01",
    "caf\xC3\xA9", "na\xC3\xAFve", "d\xC3\xA9j\xC3\xA0", "gar\xC3\xA7on", "\xC3\xA9t\xC3\xA9", "Stra\xC3\x9F" "e",
    "Gr\xC3\xB6\xC3\x9F" "e", "M\xC3\xBCller", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
    "\xD0\xBC\xD0\xB8\xD1\x80", "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1",
    "\xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5", "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF",
    "\xE4\xB8\x96\xE7\x95\x8C", "\xE4\xBD\xA0\xE5\xA5\xBD", "\xE2\x82\xAC" "100", "\xE2\x80\x94",
    "\xF0\x9F\x98\x80", "\xF0\x9F\x8E\x89"};
const char* const kSeparators[] = {" ", " ", " ", " ", ", ", ". ", "; ", " (", ") "};

template <size_t N>
inline const char* Pick(const char* const (&in_words)[N], uint32_t in_r)
{
    return in_words[in_r % N];
}

// in_bytes of text of a kind, words drawn from in_seed.
inline std::string Utf8Text(int in_kind, size_t in_bytes, uint32_t in_seed = 12345)
{
    std::string s;
    uint32_t seed = in_seed;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    while (s.size() < in_bytes) {
        s += in_kind == kAscii ? Pick(kAsciiWords, next()) : in_kind == kLatin ? Pick(kLatinWords, next())
                                                                                : Pick(kMixedWords, next());
        s += Pick(kSeparators, next());
    }
    size_t end = in_bytes;
    while ((static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;  // cut on a character boundary
    s.resize(end);
    while (s.size() < in_bytes) s.push_back(' ');
    return s;
}

}  // namespace MixedText
