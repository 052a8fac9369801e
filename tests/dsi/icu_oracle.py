"""Answers the locale-aware collation tests from the Unicode library's own Python binding.

Reads lines from the file named by the first argument and prints one answer a line:
  S <id> <locale> <case> <accent> <kana> <identical> <numeric> <punctuation> <casefirst> <french> <nfd>
      defines collator <id> as the collation's settings make it (no answer)
  C <id> <hex a> <hex b>   the comparison of a and b without trailing blanks: -1, 0 or 1
  K <id> <hex a>           the sort key of a without trailing blanks, in hex
  L <id> <hex p> <hex v>   whether v matches the LIKE pattern p (escape "!"): 1 or 0, where "_" is
                           one grapheme, "%" any run of them, a literal any run that compares
                           equal to it, and only spaces may follow
Texts are UTF-8 in hex.
"""
import sys

import icu

collators = {}
locales = {}


def make(locale, case, accent, kana, identical, numeric, punctuation, casefirst, french, nfd):
    c = icu.Collator.createInstance(icu.Locale(locale))
    A, V = icu.UCollAttribute, icu.UCollAttributeValue
    if case:
        if accent:
            c.setStrength(icu.Collator.TERTIARY)
        else:
            c.setStrength(icu.Collator.PRIMARY)
            c.setAttribute(A.CASE_LEVEL, V.ON)
    else:
        c.setStrength(icu.Collator.SECONDARY if accent else icu.Collator.PRIMARY)
    if kana:
        c.setStrength(icu.Collator.QUATERNARY)
    if identical:
        c.setStrength(icu.Collator.IDENTICAL)
    if casefirst == 1:
        c.setAttribute(A.CASE_FIRST, V.LOWER_FIRST)
    elif casefirst == 2:
        c.setAttribute(A.CASE_FIRST, V.UPPER_FIRST)
    if punctuation == 0:
        c.setAttribute(A.ALTERNATE_HANDLING, V.NON_IGNORABLE)
    elif punctuation in (1, 2):
        c.setAttribute(A.ALTERNATE_HANDLING, V.SHIFTED)
        if punctuation == 2 and not identical and not kana:
            c.setStrength(icu.Collator.QUATERNARY)
    if french:
        c.setAttribute(A.FRENCH_COLLATION, V.ON)
    if numeric:
        c.setAttribute(A.NUMERIC_COLLATION, V.ON)
    if nfd:
        c.setAttribute(A.NORMALIZATION_MODE, V.ON)
    return c


def text(hex_text):
    return bytes.fromhex(hex_text).decode("utf-8") if hex_text != "-" else ""


def graphemes(value, locale):
    u = icu.UnicodeString(value)
    b = icu.BreakIterator.createCharacterInstance(icu.Locale(locale))
    b.setText(u)
    start, out = 0, []
    for end in b:
        out.append(str(u[start:end]))
        start = end
    return out


def tokens(pattern):
    out, literal, i = [], "", 0
    while i < len(pattern):
        ch = pattern[i]
        if ch == "!":
            literal += pattern[i + 1]
            i += 2
            continue
        if ch in "%_":
            if literal:
                out.append(("lit", literal))
                literal = ""
            out.append((ch, None))
        else:
            literal += ch
        i += 1
    if literal:
        out.append(("lit", literal))
    return out


def like(c, locale, pattern, value):
    g = graphemes(value, locale)
    t = tokens(pattern)
    memo = {}

    def match(ti, gi):
        key = (ti, gi)
        if key in memo:
            return memo[key]
        if ti == len(t):
            result = all(x == " " for x in g[gi:])
        elif t[ti][0] == "%":
            result = any(match(ti + 1, k) for k in range(gi, len(g) + 1))
        elif t[ti][0] == "_":
            result = gi < len(g) and match(ti + 1, gi + 1)
        else:
            literal = t[ti][1]
            result = any(
                c.compare(literal.rstrip(" \t"), "".join(g[gi:k]).rstrip(" \t")) == 0 and match(ti + 1, k)
                for k in range(gi + 1, len(g) + 1)
            )
        memo[key] = result
        return result

    return match(0, 0)


for line in open(sys.argv[1], encoding="ascii"):
    f = line.split()
    if f[0] == "S":
        collators[f[1]] = make(f[2], *[int(x) for x in f[3:]])
        locales[f[1]] = f[2]
    elif f[0] == "C":
        print(collators[f[1]].compare(text(f[2]).rstrip(" \t"), text(f[3]).rstrip(" \t")))
    elif f[0] == "K":
        print(collators[f[1]].getSortKey(text(f[2]).rstrip(" \t")).hex())
    elif f[0] == "L":
        print(1 if like(collators[f[1]], locales[f[1]], text(f[2]), text(f[3])) else 0)
