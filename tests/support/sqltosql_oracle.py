#!/usr/bin/python3
"""The SQL-to-SQL casts written again, independently of the C++ converters: numbers with
Python's decimal and struct, dates with datetime, text with the codecs. Prints one case a line
for tests/support/SqlToSqlOracleTest.cpp, tab-separated:

    source  source-params  source-value  target  target-params  flags  null  value  converted  result

params "p=,s=,l=,e=" (precision, scale, leading precision, encoding) or "-"; source value "NULL",
"X:" and hex bytes, or "N:" and the text of an exact number; flags K keep the leading zero,
Z truncate zero, P pad the leading field, T and S keep a zero time or timestamp fraction. The
expected value is the target written field by field, "=" left as it was or "*" not compared;
the result "-", an SQLSTATE with its specifier, or "EXC:" and a message key."""

import datetime
import decimal
import math
import re
import struct
import sys
from decimal import Decimal

CTX = decimal.Context(prec=1000, Emax=10 ** 6, Emin=-(10 ** 6), traps=[])
decimal.setcontext(CTX)

# ---- the types ----------------------------------------------------------------------------

NARROW = ["CHAR", "VARCHAR", "LONGVARCHAR"]
WIDE = ["WCHAR", "WVARCHAR", "WLONGVARCHAR"]
TEXT = NARROW + WIDE
BINARY = ["BINARY", "VARBINARY", "LONGVARBINARY"]
EXACT = ["NUMERIC", "DECIMAL"]
# name: (bytes, signed)
INTEGERS = {"STINYINT": (1, True), "UTINYINT": (1, False), "SSMALLINT": (2, True), "USMALLINT": (2, False),
            "SINTEGER": (4, True), "UINTEGER": (4, False), "SBIGINT": (8, True), "UBIGINT": (8, False)}
INTEGER_NAMES = list(INTEGERS)
APPROX = ["REAL", "FLOAT", "DOUBLE"]
DATETIME = ["TYPE_DATE", "TYPE_TIME", "TYPE_TIMESTAMP"]
# Interval kinds: (year-month, first field, last field); fields 0 day .. 3 second, or 0 year, 1 month.
KINDS = {"INTERVAL_YEAR": (True, 0, 0), "INTERVAL_MONTH": (True, 1, 1), "INTERVAL_YEAR_TO_MONTH": (True, 0, 1),
         "INTERVAL_DAY": (False, 0, 0), "INTERVAL_DAY_TO_HOUR": (False, 0, 1),
         "INTERVAL_DAY_TO_MINUTE": (False, 0, 2), "INTERVAL_DAY_TO_SECOND": (False, 0, 3),
         "INTERVAL_HOUR": (False, 1, 1), "INTERVAL_HOUR_TO_MINUTE": (False, 1, 2),
         "INTERVAL_HOUR_TO_SECOND": (False, 1, 3), "INTERVAL_MINUTE": (False, 2, 2),
         "INTERVAL_MINUTE_TO_SECOND": (False, 2, 3), "INTERVAL_SECOND": (False, 3, 3)}
INTERVALS = list(KINDS)
YEAR_MONTH = [k for k in INTERVALS if KINDS[k][0]]
DAY_TIME = [k for k in INTERVALS if not KINDS[k][0]]
SINGLE = ["INTERVAL_DAY", "INTERVAL_HOUR", "INTERVAL_MINUTE", "INTERVAL_MONTH", "INTERVAL_YEAR"]
MULTI = [k for k in INTERVALS if k not in SINGLE and k != "INTERVAL_SECOND"]
ALL = TEXT + ["BIT"] + BINARY + EXACT + INTEGER_NAMES + APPROX + DATETIME + INTERVALS + ["GUID"]

DAY_TIME_UNITS = [86400, 3600, 60, 1]

ENC_UTF8, ENC_UTF16_LE, ENC_UTF16_BE, ENC_UTF32_LE, ENC_UTF32_BE, ENC_LATIN1 = 0, 1, 2, 3, 4, 5
CODECS = {0: "utf-8", 1: "utf-16-le", 2: "utf-16-be", 3: "utf-32-le", 4: "utf-32-be", 5: "latin-1"}


def width(enc):
    return 2 if enc in (1, 2) else (4 if enc in (3, 4) else 1)


def has_seconds(t):
    return t in ("INTERVAL_DAY_TO_SECOND", "INTERVAL_HOUR_TO_SECOND", "INTERVAL_MINUTE_TO_SECOND",
                 "INTERVAL_SECOND")


def int_range(t):
    n, signed = INTEGERS[t]
    return (-(1 << (8 * n - 1)), (1 << (8 * n - 1)) - 1) if signed else (0, (1 << (8 * n)) - 1)


class Meta:
    """A description: the type, precision, scale, leading precision, encoding."""

    def __init__(self, t, p=None, s=None, l=None, e=None):
        self.t, self.p, self.s, self.l, self.e = t, p, s, l, e

    def precision(self):
        if self.p is not None:
            return self.p
        if self.t in KINDS:
            return 6 if has_seconds(self.t) else 0
        if self.t in ("TYPE_TIME",):
            return 0
        if self.t in ("TYPE_TIMESTAMP",):
            return 6
        return 0

    def leading(self):
        return 2 if self.l is None else self.l

    def encoding(self):
        if self.e is not None:
            return self.e
        return ENC_UTF16_LE if self.t in WIDE else ENC_UTF8

    def text(self):
        parts = []
        for key, v in (("p", self.p), ("s", self.s), ("l", self.l), ("e", self.e)):
            if v is not None:
                parts.append("%s=%d" % (key, v))
        return ",".join(parts) or "-"


# ---- values and their forms -----------------------------------------------------------------

def f32(x):
    """The nearest float (ties to even); an overflow is an infinity."""
    try:
        return struct.unpack("<f", struct.pack("<f", x))[0]
    except OverflowError:
        return math.copysign(math.inf, x)


def f32_of_int(n):
    """An integer rounded once to the nearest float, ties to even."""
    if n == 0:
        return 0.0
    m = abs(n)
    shift = m.bit_length() - 24
    if shift > 0:
        q, r = divmod(m, 1 << shift)
        half = 1 << (shift - 1)
        if r > half or (r == half and q & 1):
            q += 1
        m = q << shift
    return math.copysign(float(m), n)


def pack_int(t, v):
    n, signed = INTEGERS[t]
    return v.to_bytes(n, "little", signed=signed)


def hexs(b):
    return b.hex().upper()


class Exact:
    """An exact value as the C++ type holds it: sign, magnitude, exponent, valid flag."""

    def __init__(self, value, valid=True):
        self.d = value
        self.valid = valid

    def render(self):
        sign, digits, exp = self.d.as_tuple()
        mag = int("".join(map(str, digits))) if digits else 0
        return ("-" if sign and mag else "") + str(mag) + "e" + str(exp) + ("" if self.valid else "!")


def exact_precision(d):
    sign, digits, exp = d.as_tuple()
    mag = int("".join(map(str, digits)))
    n = len(str(mag))
    return n + exp if exp >= 0 else max(n, -exp)


def exact_magnitude(d):
    sign, digits, exp = d.as_tuple()
    return int("".join(map(str, digits)))


def has_fraction(d):
    return d != d.to_integral_value(rounding=decimal.ROUND_DOWN)


def render_value(t, v):
    if v is None:
        return "*"
    if t in TEXT or t in BINARY:
        return hexs(v)
    if t == "BIT":
        return "%02X" % v
    if t in INTEGERS:
        return hexs(pack_int(t, v))
    if t == "REAL":
        return hexs(struct.pack("<f", v)) if not math.isinf(v) else ("0000807F" if v > 0 else "000080FF")
    if t in ("FLOAT", "DOUBLE"):
        return hexs(struct.pack("<d", v))
    if t in EXACT:
        return v.render()
    if t == "TYPE_DATE":
        return "%d-%d-%d" % v
    if t == "TYPE_TIME":
        return "%d:%d:%d.%d" % v
    if t == "TYPE_TIMESTAMP":
        return ("%s-%s-%s %d:%d:%d.%d" % v)
    if t in KINDS:
        fields, fraction, neg = v
        ym, first, last = KINDS[t]
        items = [str(fields[i]) for i in range(first, last + 1)]
        if has_seconds(t):
            items.append(str(fraction))
        return ",".join(items) + ("-" if neg else "+")
    if t == "GUID":
        data, valid = v
        return hexs(data) + ("" if valid else "!")
    raise ValueError(t)


def source_form(t, v):
    """The source value as the test stores it."""
    if v is None:
        return "NULL"
    if t in EXACT:
        return "N:" + v
    if t in TEXT or t in BINARY:
        return "X:" + hexs(v)
    if t == "BIT":
        return "X:%02X" % v
    if t in INTEGERS:
        return "X:" + hexs(pack_int(t, v))
    if t == "REAL":
        return "X:" + hexs(struct.pack("<f", v))
    if t in ("FLOAT", "DOUBLE"):
        return "X:" + hexs(struct.pack("<d", v))
    if t == "TYPE_DATE":
        return "X:" + hexs(struct.pack("<hHH", *v))
    if t == "TYPE_TIME":
        h, mi, s, f = v
        return "X:" + hexs(struct.pack("<HHHHI", h, mi, s, 0, f))
    if t == "TYPE_TIMESTAMP":
        return "X:" + hexs(struct.pack("<hHHHHHI", *v))
    if t in KINDS:
        return "X:" + hexs(interval_image(t, v))
    if t == "GUID":
        data, valid = v
        return "X:" + hexs(data + bytes([1 if valid else 0, 0, 0, 0]))
    raise ValueError(t)


def interval_image(t, v):
    fields, fraction, neg = v
    ym, first, last = KINDS[t]
    out = b"".join(struct.pack("<I", fields[i] & 0xFFFFFFFF) for i in range(first, last + 1))
    if has_seconds(t):
        out += struct.pack("<I", fraction & 0xFFFFFFFF)
    return out + bytes([1 if neg else 0, 0, 0, 0])


# ---- outcomes -------------------------------------------------------------------------------

class Out:
    def __init__(self, value="*", conv="*", result="-", null=0):
        self.value, self.conv, self.result, self.null = value, conv, result, null


def res(state, specifier=None):
    return state if specifier is None else state + ":" + specifier


def by_sign_overflow(neg):
    return "TOO_SMALL" if neg else "TOO_LARGE"


def by_sign_truncation(neg):
    return "ROUNDED_UP" if neg else "ROUNDED_DOWN"


def text_out(t, tmeta, text):
    """Single-byte text written into a narrow or wide target."""
    data = text.encode("latin-1")
    if t in WIDE:
        data = text.encode(CODECS[tmeta.encoding()])
    return Out(render_value(t, data), len(data))


def narrow_source(smeta, data):
    """The source text as single-byte characters; None when a code unit is above 255."""
    if smeta.t in NARROW:
        return data.decode("latin-1")
    w = width(smeta.encoding())
    enc = smeta.encoding()
    chars = []
    for i in range(len(data) // w):
        unit = data[i * w:(i + 1) * w]
        value = int.from_bytes(unit, "big" if enc in (2, 4) else "little")
        if value > 255:
            return None
        chars.append(chr(value))
    return "".join(chars)


def trim(text):
    return text.strip(" ")


def keyword(text):
    """The infinity and NaN words: a case-blind prefix of "INFINITY" of 3 or more, "NaN" of 3,
    a prefix of "-INFINITY" of 4 or more."""
    u = text.upper()
    if len(u) >= 3 and "INFINITY".startswith(u):
        return "+inf"
    if len(u) == 3 and u == "NAN":
        return "nan"
    if len(u) >= 4 and "-INFINITY".startswith(u):
        return "-inf"
    return None


EXACT_TEXT = re.compile(r"[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?\Z")


def exact_source(text):
    """The exact value a text makes, as the C++ type holds it: without a point, trailing zeros go
    into the exponent."""
    d, error = parse_exact(text)
    return d


def parse_exact(text):
    """The exact value of decimal text: (Decimal, None), or (None, "malformed" or "digits")."""
    m = EXACT_TEXT.match(text)
    if not m:
        return None, "malformed"
    if m.group(3):
        e = int(m.group(3)[1:])
        if not -32768 <= e <= 32767:
            return None, "malformed"
    body = m.group(1)
    digits = body.replace(".", "").lstrip("0")
    if "." not in body:
        digits = digits.rstrip("0")
    if len(digits) > 134:
        return None, "digits"
    d = Decimal(text)
    if "." not in body:
        sign, dg, exp = d.as_tuple()
        mag = int("".join(map(str, dg)))
        zeros = 0
        while mag and mag % 10 == 0:
            mag //= 10
            zeros += 1
        d = Decimal((sign, tuple(int(c) for c in str(mag)), exp + zeros))
    return d, None


def rescale(d, scale):
    """The value cut toward zero to the scale: (value, dropped a non-zero digit, overflow)."""
    q = Decimal(1).scaleb(-scale)
    cut = d.quantize(q, rounding=decimal.ROUND_DOWN)
    mag = exact_magnitude(cut)
    sign, digits, exp = d.as_tuple()
    src_mag = int("".join(map(str, digits)))
    delta = exp + scale
    if (delta > 135 and src_mag) or mag >= (1 << 448):
        return None, False, True
    return cut, cut != d, False


# ---- the casts ------------------------------------------------------------------------------

def numeric_cast(s, smeta, v, t, tmeta):
    """Among the eleven fixed-width numbers."""
    if t in INTEGERS:
        lo, hi = int_range(t)
        size = INTEGERS[t][0]
        if s in INTEGERS:
            if v < lo:
                return Out("=", size, res("22003", "TOO_SMALL"))
            if v > hi:
                return Out("=", size, res("22003", "TOO_LARGE"))
            return Out(render_value(t, v), size)
        if math.isnan(v):
            return Out("=", size, res("22003", "INVALID"))
        if v > hi:
            return Out("=", size, res("22003", "TOO_LARGE"))
        if v < lo:
            return Out("=", size, res("22003", "TOO_SMALL"))
        w = int(v)
        return Out(render_value(t, w), size, "-" if w == v else res("01S07", by_sign_truncation(v < 0)))
    if t == "REAL":
        if s in INTEGERS:
            return Out(render_value(t, f32_of_int(v)), 4)
        if s == "REAL":
            return Out(render_value(t, v), 4)
        stored = f32(v)
        largest = 3.4028234663852886e38
        result = res("22003", "TOO_LARGE") if v > largest else (res("22003", "TOO_SMALL") if v < -largest else "-")
        return Out(render_value(t, stored), 4, result)
    return Out(render_value(t, float(v)), 8)


def bit_cast(s, smeta, v, t, tmeta):
    if s in TEXT:
        text = narrow_source(smeta, v)
        if text is None:
            return Out("=", 1, "22018")
        text = trim(text)
        if not text:
            return Out("=", 1, res("22003", "INVALID"))
        if text in ("0", "1"):
            return Out(render_value(t, int(text)), 1)
        if keyword(text):
            return Out("=", 1, res("22003", "INVALID"))
        d, error = parse_exact(text)
        if d is None:
            return Out("=", 1, "22018")
        return exact_to_bit(d)
    if s == "BIT":
        if t in TEXT:
            return text_out(t, tmeta, "1" if v else "0")
        if t in BINARY:
            return Out(hexs(bytes([v])), 1)
        if t in EXACT:
            return Out(Exact(Decimal(v)).render(), 68)
        if t in INTEGERS:
            return Out(render_value(t, v), INTEGERS[t][0])
        return Out(render_value(t, float(v)), 4 if t == "REAL" else 8)
    if s in EXACT:
        return exact_to_bit(exact_source(v))
    if s in INTEGERS:
        if v > 1:
            return Out("=", 1, res("22003", "TOO_LARGE"))
        if v < 0:
            return Out("=", 1, res("22003", "TOO_SMALL"))
        return Out(render_value(t, v), 1)
    if math.isnan(v):
        return Out("=", 1, res("22003", "INVALID"))
    if v >= 2:
        return Out("=", 1, res("22003", "TOO_LARGE"))
    if v < 0:
        return Out("=", 1, res("22003", "TOO_SMALL"))
    bit = 0 if v < 1 else 1
    return Out(render_value(t, bit), 1, "-" if v in (0, 1) else res("01S07", "ROUNDED_DOWN"))


def exact_to_bit(d):
    if d == 0:
        return Out("00", 1)
    if d == 1:
        return Out("01", 1)
    if d < 0:
        return Out("=", 1, res("22003", "TOO_SMALL"))
    if d >= 2:
        return Out("=", 1, res("22003", "TOO_LARGE"))
    return Out("00" if d < 1 else "01", 1, res("01S07", "ROUNDED_DOWN"))


def fit_numeric(d, tmeta, source_negative, check_precision):
    """An exact value fitted to the target's scale and precision."""
    scale = tmeta.s if tmeta.s is not None else 0
    cut, dropped, overflow = rescale(d, scale)
    if overflow:
        return Out("*", 68, res("22003", by_sign_overflow(d < 0)))
    result = res("01S07", by_sign_truncation(cut < 0)) if dropped else "-"
    if check_precision and exact_precision(cut) > tmeta.precision():
        return Out("*", 68, res("22003", by_sign_overflow(source_negative)))
    return Out(Exact(cut).render(), 68, result)


def float_decimal(v, digits):
    """The decimal of a binary float, rounded half up to at most so many significant digits."""
    d = Decimal(v)
    if d == 0:
        return Decimal(0)
    n = len(exact_magnitude(d).__str__())
    if n > digits:
        d = d.quantize(Decimal(1).scaleb(d.adjusted() - digits + 1), rounding=decimal.ROUND_HALF_UP)
    return d


def nearest_single(d):
    """The exact value as the nearest float, a value halfway between two taking the one of the
    larger magnitude; overflow for an infinity or a non-zero value that becomes zero."""
    if d == 0:
        # A zero keeps its sign in the single.
        return (-0.0 if d.is_signed() else 0.0), False
    x = f32(float(d))
    if math.isinf(x):
        return None, True
    bits = struct.unpack("<I", struct.pack("<f", x))[0]
    neighbours = []
    for b in (bits - 1, bits, bits + 1):
        if 0 <= b <= 0xFFFFFFFF and (b & 0x7F800000) != 0x7F800000:
            neighbours.append(struct.unpack("<f", struct.pack("<I", b))[0])
    best = min(neighbours, key=lambda c: (abs(Decimal(c) - d), -abs(c)))
    if best == 0:
        return None, True
    return best, False


def exact_cast(s, smeta, v, t, tmeta, flags):
    if s in TEXT:
        text = narrow_source(smeta, v)
        if text is None:
            return Out("=", 68, "22018")
        text = trim(text)
        if not text:
            return Out("=", 68, "22018")
        word = keyword(text)
        if word:
            return Out("=", 68, res("22003", {"+inf": "TOO_LARGE", "-inf": "TOO_SMALL", "nan": "INVALID"}[word]))
        d, error = parse_exact(text)
        if d is None:
            return Out("=", 68, "22018" if error == "malformed" else res("22003", "INVALID"))
        return fit_numeric(d, tmeta, d < 0, t == "NUMERIC")
    if s in EXACT:
        d = exact_source(v)
        if t in EXACT:
            return fit_numeric(d, tmeta, d < 0, t == "NUMERIC")
        if t in TEXT:
            return text_out(t, tmeta, exact_text(d, "K" in flags, "Z" in flags))
        if t in INTEGERS:
            size = INTEGERS[t][0]
            lo, hi = int_range(t)
            w = int(d.to_integral_value(rounding=decimal.ROUND_DOWN))
            if w < lo or w > hi:
                return Out("*", size, res("22003", by_sign_overflow(d < 0)))
            return Out(render_value(t, w), size, res("01S07", by_sign_truncation(d < 0)) if has_fraction(d) else "-")
        if t == "REAL":
            x, overflow = nearest_single(d)
            if overflow:
                return Out("*", 4, res("22003", by_sign_overflow(d < 0)))
            return Out(render_value(t, x), 4)
        # The double is read back from the value's text, which writes a zero without a sign.
        x = float(d) if d != 0 else 0.0
        if math.isinf(x):
            return Out("*", 8, res("22003", by_sign_overflow(d < 0)))
        return Out(render_value(t, x), 8)
    # A number into NUMERIC or DECIMAL.
    if s in INTEGERS:
        return Out(Exact(Decimal(v)).render(), 68)
    if math.isnan(v):
        return Out("=", 68, res("22003", "INVALID"))
    if math.isinf(v):
        return Out("=", 68, res("22003", by_sign_overflow(v < 0)))
    d = float_decimal(v, 9 if s == "REAL" else 17)
    return fit_numeric(d, tmeta, d < 0, True)


def exact_text(d, keep_leading_zero, truncate_zero):
    sign, digits, exp = d.as_tuple()
    mag = int("".join(map(str, digits)))
    scale = -exp
    if mag == 0:
        if truncate_zero or scale <= 0:
            return "0"
        return ("0." if keep_leading_zero else ".") + "0" * scale
    text = str(mag)
    if scale > 0:
        if len(text) <= scale:
            text = ("0" if keep_leading_zero else "") + "." + text.rjust(scale, "0")
        else:
            text = text[:-scale] + "." + text[-scale:]
    elif scale < 0:
        text += "0" * -scale
    return ("-" if sign else "") + text


def modp_dtoa3(v, p):
    """The shared number writer: fixed notation of p significant digits from 10^-p up to
    2147483647, "%.*g" outside and for zero."""
    if v == 0:
        return "0"
    mag = abs(v)
    if not (mag <= 2147483647.0) or mag < float("1e-%d" % p):
        return "%.*g" % (p, v)
    whole = int(mag)
    if whole == 0:
        zeros = 0
        while zeros < 22 and mag < float("1e-%d" % (zeros + 1)):
            zeros += 1
        if (1 if v < 0 else 0) + 2 + zeros + p > 24:
            return "%.*g" % (p, v)
        f = p + zeros
    else:
        d = len(str(whole))
        f = p - d if d <= p else 0
    t = (mag - whole) * float("1e%d" % f)
    frac = int(t)
    diff = t - frac
    if diff > 0.5 or (diff == 0.5 and (frac == 0 or frac & 1)):
        frac += 1
    if frac >= 10 ** f:
        frac = 0
        whole += 1
    text = str(whole)
    if f > 0 and frac != 0:
        digits = str(frac).rjust(f, "0").rstrip("0")
        text += "." + digits
    return ("-" if v < 0 else "") + text


def approx_text(s, v):
    if math.isnan(v):
        return "NaN"
    if math.isinf(v):
        return "INFINITY" if v > 0 else "-INFINITY"
    text = modp_dtoa3(v, 7 if s == "REAL" else 15)
    if len(text) >= 4 and text[-4] == "e":
        text = text[:-2] + "0" + text[-2:]
    return text


def number_to_text(s, smeta, v, t, tmeta):
    if s in INTEGERS:
        return text_out(t, tmeta, str(v))
    return text_out(t, tmeta, approx_text(s, v))


def approx_text_value(text):
    """The double of decimal text as the shared reader takes it, or None."""
    stripped = text.lstrip(" \t\n\v\f\r")
    if stripped.startswith("+"):
        stripped = stripped[1:]
        if stripped.startswith("-"):
            return None
    word = re.match(r"(-?)(inf|infinity|nan)\Z", stripped, re.IGNORECASE)
    if word:
        return math.nan if word.group(2).lower() == "nan" else (-math.inf if word.group(1) else math.inf)
    if not re.match(r"-?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\Z", stripped):
        return None
    return float(stripped)


def text_to_number(s, smeta, v, t, tmeta):
    size = INTEGERS[t][0] if t in INTEGERS else (4 if t == "REAL" else 8)
    text = narrow_source(smeta, v)
    if text is None:
        return Out("=", size, "22018")
    text = trim(text)
    if not text:
        return Out("=", size, "22018")
    word = keyword(text)
    if t in INTEGERS:
        if word:
            return Out("=", size, res("22003", {"+inf": "TOO_LARGE", "-inf": "TOO_SMALL", "nan": "INVALID"}[word]))
        d, error = parse_exact(text)
        if d is None:
            return Out("=", size, "22018")
        lo, hi = int_range(t)
        w = int(d.to_integral_value(rounding=decimal.ROUND_DOWN))
        if w < lo or w > hi:
            return Out("*", size, res("22003", by_sign_overflow(d < 0)))
        return Out(render_value(t, w), size, res("01S07", by_sign_truncation(d < 0)) if has_fraction(d) else "-")
    if word:
        x = {"+inf": math.inf, "-inf": -math.inf, "nan": math.nan}[word]
        if word == "nan":
            return Out("0000C07F" if t == "REAL" else "000000000000F87F", size)
        return Out(render_value(t, x if t != "REAL" else x), size)
    x = approx_text_value(text)
    if x is None:
        return Out("=", size, "22018")
    smallest = 1.1754943508222875e-38 if t == "REAL" else 2.2250738585072014e-308
    if -smallest < x < smallest:
        return Out(render_value(t, 0.0), size)
    specifier = "TOO_SMALL" if text[0] == "-" else "TOO_LARGE"
    if t == "REAL":
        if not abs(x) <= 3.4028234663852886e38:
            return Out("=", size, res("22003", specifier))
        return Out(render_value(t, f32(x)), size)
    if math.isinf(x):
        return Out("=", size, res("22003", specifier))
    return Out(render_value(t, x), size)


def bytes_cast(s, smeta, v, t, tmeta):
    if s in TEXT and t in BINARY:
        text = narrow_source(smeta, v)
        if text is None:
            return Out("=", 0, "22018")
        n = len(text) // 2
        out = bytearray()
        for i in range(n):
            pair = text[2 * i:2 * i + 2]
            if not re.match(r"[0-9A-Fa-f]{2}\Z", pair):
                return Out("*", n, "22018")
            out.append(int(pair, 16))
        return Out(hexs(bytes(out)), n)
    if s in TEXT:
        return text_to_guid(smeta, v)
    if s in BINARY and t in BINARY:
        return Out(hexs(v), len(v))
    if s in BINARY:
        return text_out(t, tmeta, hexs(v))
    if s == "GUID" and t in TEXT:
        data, valid = v
        d1, d2, d3 = struct.unpack("<IHH", data[:8])
        text = "%08X-%04X-%04X-%s-%s" % (d1, d2, d3, hexs(data[8:10]), hexs(data[10:]))
        return text_out(t, tmeta, text)
    if t in BINARY:
        image = fixed_image(s, smeta, v)
        return Out(hexs(image), len(image))
    # A copy of one representation.
    conv = INTEGERS[s][0] if s in INTEGERS else {"BIT": 1, "TYPE_DATE": 6, "GUID": 20, "REAL": 4}.get(s, 8)
    return Out(render_value(t, v), conv)


def text_to_guid(smeta, data):
    text = narrow_source(smeta, data)
    if text is None:
        return Out("=", 20, "22018")
    text = trim(text)
    if not text:
        return Out("*", 20, res("22003", "INVALID"))
    if text[0] == "{" and len(text) >= 45:
        if not (text.startswith("{guid '") and text.endswith("'}")):
            return Out("*", 20, res("22003", "INVALID"))
        text = text[7:-2]
    text = text.strip(" ")
    if text.startswith("{"):
        if not text.endswith("}"):
            return Out("*", 20, res("22003", "INVALID"))
        text = text[1:-1]
    if not re.match(r"[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\Z", text):
        return Out("*", 20, res("22003", "INVALID"))
    d1, d2, d3 = int(text[0:8], 16), int(text[9:13], 16), int(text[14:18], 16)
    rest = bytes.fromhex(text[19:23] + text[24:])
    return Out(hexs(struct.pack("<IHH", d1, d2, d3) + rest), 20)


def fixed_image(s, smeta, v):
    if s in INTEGERS:
        return pack_int(s, v)
    if s == "REAL":
        return struct.pack("<f", v)
    if s in ("FLOAT", "DOUBLE"):
        return struct.pack("<d", v)
    if s in EXACT:
        d = exact_source(v)
        sign, digits, exp = d.as_tuple()
        mag = int("".join(map(str, digits)))
        words = [(mag >> (32 * i)) & 0xFFFFFFFF for i in range(14)]
        count = 0
        for i, w in enumerate(words):
            if w:
                count = i + 1
        return (struct.pack("<i", exp) + b"".join(struct.pack("<I", w) for w in words) +
                struct.pack("<H", count) + b"\0\0" + struct.pack("<b", -1 if sign else 1) + b"\0\0\0")
    if s == "TYPE_DATE":
        return struct.pack("<hHH", *v)
    if s == "TYPE_TIME":
        return struct.pack("<HHHI", *v)
    if s == "TYPE_TIMESTAMP":
        return struct.pack("<hHHHHHI", *v)
    if s in KINDS:
        return interval_image(s, v)
    raise ValueError(s)


# Date-time text ---------------------------------------------------------------------------

TODAY = "{today}"


def valid_date(y, m, d):
    """Years -9999 to 9999 but 0, a day of the Gregorian calendar; years before 1 shifted by one
    (the calendar repeats every 400 years, which datetime's years 2000 to 2399 stand for)."""
    if not (-9999 <= y <= 9999 and y != 0):
        return False
    year = y + 1 if y < 0 else y
    try:
        datetime.date(2000 + year % 400, m, d)
    except ValueError:
        return False
    return True


def valid_time(h, mi, s, f):
    return h < 24 and mi < 60 and s < 62 and f < 1000000000


TIME_TEXT = re.compile(r"(\d\d):(\d\d):(\d\d)(\.(\d{1,9}))?\Z")
DATE_TEXT = re.compile(r"(-?)(\d{4})-(\d\d)-(\d\d)")


def parse_timestamp(text):
    """The fields the timestamp reader gives, the date None for today's; None when invalid."""
    if len(text) <= 6:
        return None
    off = 1 if text[0] == "-" else 0
    if len(text) <= off + 4 or text[off + 4] != "-":
        m = TIME_TEXT.match(text)
        if not m:
            return None
        date = None
        time = (int(m.group(1)), int(m.group(2)), int(m.group(3)), fraction_of(m.group(5)))
    else:
        m = DATE_TEXT.match(text)
        if not m:
            return None
        y = int(m.group(2)) * (-1 if m.group(1) else 1)
        date = (y, int(m.group(3)), int(m.group(4)))
        rest = text[m.end():]
        if rest in ("", " "):
            time = (0, 0, 0, 0)
        elif rest[0] == " ":
            t = TIME_TEXT.match(rest[1:])
            if not t:
                return None
            time = (int(t.group(1)), int(t.group(2)), int(t.group(3)), fraction_of(t.group(5)))
        else:
            return None
        if not valid_date(*date):
            return None
    if not valid_time(*time):
        return None
    return date, time


def fraction_of(digits):
    return int(digits) * 10 ** (9 - len(digits)) if digits else 0


def escaped(text, prefix, minimum):
    if len(text) > minimum and text.startswith(prefix) and text.endswith("'}"):
        return text[len(prefix):-2]
    return None


def cut_fraction(fraction, precision):
    r = fraction % 10 ** (9 - precision)
    return fraction - r, r != 0


def datetime_text(s, smeta, v, t, tmeta, flags):
    """Text into a date, a time or a timestamp."""
    conv = {"TYPE_DATE": 6, "TYPE_TIME": 12, "TYPE_TIMESTAMP": 16}[t]
    text = narrow_source(smeta, v)
    if text is None:
        return Out("=", conv, "22018")
    first = text[:1]
    trimmed = trim(text)
    if t == "TYPE_DATE":
        if not trimmed:
            return Out("=", conv, res("22003", "INVALID"))
        if first == "{":
            inner = escaped(trimmed, "{d '", 15)
            if inner is None:
                inner = escaped(trimmed, "{ts '", 25)
            if inner is None:
                return Out("=", conv, res("22003", "INVALID"))
            trimmed = inner
        parsed = parse_timestamp(trimmed)
        if parsed is None or parsed[0] is None:
            return Out("=", conv, "22018")
        date, time = parsed
        if trimmed[5 if date[0] < 0 else 4] != "-":
            return Out("=", conv, "22018")
        return Out("%d-%d-%d" % date, conv, "-" if time == (0, 0, 0, 0) else res("01S07", "ROUNDED_DOWN"))
    if t == "TYPE_TIME":
        if not trimmed:
            return Out("=", conv, "22018")
        if trimmed[0] == "{":
            inner = escaped(trimmed, "{t '", 13)
            if inner is None:
                inner = escaped(trimmed, "{ts '", 25)
            if inner is None:
                return Out("=", conv, "22018")
            trimmed = inner
        parsed = parse_timestamp(trimmed)
        if parsed is None:
            return Out("=", conv, "22018")
        h, mi, sec, f = parsed[1]
        if (h, mi, sec) == (0, 0, 0) and ":" not in trimmed:
            return Out("=", conv, "22018")
        p = tmeta.precision()
        k = len(trimmed) - 1 - trimmed.rfind(".") if "." in trimmed else 0
        result = "-"
        if p < k:
            f, cut = cut_fraction(f, p)
            result = res("01S07", "ROUNDED_DOWN") if cut else "-"
        return Out("%d:%d:%d.%d" % (h, mi, sec, f), conv, result)
    if not trimmed:
        return Out("=", conv, res("22003", "INVALID"))
    if first == "{" and len(trimmed) > 25:
        inner = escaped(trimmed, "{ts '", 25)
        if inner is None:
            return Out("=", conv, res("22003", "INVALID"))
        trimmed = inner
    parsed = parse_timestamp(trimmed)
    if parsed is None:
        return Out("*", conv, "22018")
    date, (h, mi, sec, f) = parsed
    result = "-"
    p = tmeta.precision()
    k = len(trimmed) - 1 - trimmed.rfind(".") if "." in trimmed else 0
    if f and p < k:
        f, cut = cut_fraction(f, p)
        result = res("01S07", "ROUNDED_DOWN") if cut else "-"
    day = TODAY if date is None else "%d-%d-%d" % date
    return Out("%s %d:%d:%d.%d" % (day, h, mi, sec, f), conv, result)


def date_text(y, m, d):
    return ("-" if y < 0 else "") + "%04d-%02d-%02d" % (abs(y), m, d)


def time_text(h, mi, s, f, p, keep):
    text = "%02d:%02d:%02d" % (h, mi, s)
    result = "-"
    if p > 0 and (f or keep):
        f, cut = cut_fraction(f, p)
        result = res("01S07", "ROUNDED_DOWN") if cut else "-"
        text += "." + ("%09d" % f)[:p]
    return text, result


def datetime_cast(s, smeta, v, t, tmeta, flags):
    if s in TEXT:
        return datetime_text(s, smeta, v, t, tmeta, flags)
    if s == "TYPE_DATE":
        if not valid_date(*v):
            return Out("=", 0, "22008")
        if t in TEXT:
            return text_out(t, tmeta, date_text(*v))
        return Out("%d-%d-%d 0:0:0.0" % v, 16)
    if s == "TYPE_TIME":
        if not valid_time(*v):
            return Out("=", 0, "22008")
        h, mi, sec, f = v
        if t in TEXT:
            text, result = time_text(h, mi, sec, f, smeta.precision(), "T" in flags)
            out = text_out(t, tmeta, text)
            out.result = result
            return out
        f, cut = cut_fraction(f, tmeta.precision())
        result = res("01S07", "ROUNDED_DOWN") if cut else "-"
        if t == "TYPE_TIME":
            return Out("%d:%d:%d.%d" % (h, mi, sec, f), 12, result)
        return Out("%s %d:%d:%d.%d" % (TODAY, h, mi, sec, f), 16, result)
    y, mo, d, h, mi, sec, f = v
    if not (valid_date(y, mo, d) and valid_time(h, mi, sec, f)):
        return Out("=", 0, "22008")
    if t in TEXT:
        text, result = time_text(h, mi, sec, f, smeta.precision(), "S" in flags)
        out = text_out(t, tmeta, date_text(y, mo, d) + " " + text)
        out.result = result
        return out
    if t == "TYPE_DATE":
        return Out("%d-%d-%d" % (y, mo, d), 6, "-" if (h, mi, sec, f) == (0, 0, 0, 0) else res("01S07", "ROUNDED_DOWN"))
    f, cut = cut_fraction(f, tmeta.precision())
    result = res("01S07", "ROUNDED_DOWN") if cut else "-"
    if t == "TYPE_TIME":
        return Out("%d:%d:%d.%d" % (h, mi, sec, f), 12, result)
    return Out("%d-%d-%d %d:%d:%d.%d" % (y, mo, d, h, mi, sec, f), 16, result)


# Intervals --------------------------------------------------------------------------------

def interval_size(t):
    ym, first, last = KINDS[t]
    return 4 * (last - first + 1) + (4 if has_seconds(t) else 0) + 4


def digits(n):
    return len(str(n))


class ReadError(Exception):
    def __init__(self, result):
        Exception.__init__(self, result)
        self.result = result


def read_day_time(text, p):
    """The day-time reader: slots D H M S F, the fields read, the entry slot, digits alone, the
    fraction's digits, the sign."""
    i = 0
    while i < len(text) and text[i] == " ":
        i += 1
    text = text[i:]
    neg = False
    if text[:1] == "-":
        neg, text = True, text[1:]
    elif text[:1] == "+":
        text = text[1:]
    if not text:
        raise ReadError("22018")
    first_non_digit = len(text) - len(text.lstrip("0123456789"))
    text = text.rstrip(" ")
    only = first_non_digit >= len(text)
    if only:
        entry = 0
    else:
        c = text[first_non_digit]
        if c == " ":
            entry = 0
        elif c == ".":
            entry = 3
        elif c == ":":
            after = text[first_non_digit + 1:]
            entry = 2 if re.match(r"\d*\.", after) else 1
        else:
            raise ReadError("22018")
    slots = [0, 0, 0, 0]
    fraction, kdigits, count = 0, 0, 0
    pos, slot = 0, entry
    while True:
        if slot == 4:
            rest = text[pos:]
            if not re.match(r"\d*\Z", rest):
                raise ReadError("22018")
            if len(rest) >= 10:
                raise ReadError(res("22015", "INVALID"))
            fraction, kdigits = int(rest), len(rest)
            count += 1
            break
        m = re.match(r"\d*", text[pos:])
        n = len(m.group(0))
        if n == 0:
            raise ReadError("22018")
        if slot == entry:
            if n >= 10:
                raise ReadError(res("22015", by_sign_overflow(neg)))
        elif n > 2:
            raise ReadError("22018")
        slots[slot] = int(m.group(0))
        count += 1
        pos += n
        if pos == len(text):
            break
        if text[pos] != [" ", ":", ":", "."][slot]:
            raise ReadError("22018")
        pos += 1
        if pos == len(text):
            break
        slot += 1
    if 0 < kdigits < p:
        fraction *= 10 ** (p - kdigits)
    return slots, fraction, count, entry, only, kdigits, neg


def fold_day_time(t, slots, fraction, count, entry, only):
    """The slots in the target's fields; None when a part would be lost."""
    ym, first, last = KINDS[t]
    d, h, m, s = slots
    if only and first > 0:
        d, h, m, s = [0, 0, 0, 0][:first] + [slots[0]] + [0, 0, 0, 0][first + 1:]
    elif entry == 1 and count == 2 and t in ("INTERVAL_MINUTE_TO_SECOND", "INTERVAL_SECOND"):
        d, h, m, s = 0, 0, slots[1], slots[2]
    values = [d, h, m, s]
    unit = DAY_TIME_UNITS[last]
    total = 0
    for i in range(4):
        if i <= last:
            total += values[i] * DAY_TIME_UNITS[i] // unit
        else:
            per = unit // DAY_TIME_UNITS[i]
            if values[i] % per:
                return None
            total += values[i] // per
    if not has_seconds(t) and fraction:
        return None
    fields = [0, 0, 0, 0]
    for j in range(last, first, -1):
        radix = DAY_TIME_UNITS[j - 1] // DAY_TIME_UNITS[j]
        fields[j] = total % radix
        total //= radix
    fields[first] = total
    return fields


def read_year_month(text):
    text = text.lstrip(" ")
    neg = False
    if text[:1] == "-":
        neg, text = True, text[1:]
    elif text[:1] == "+":
        text = text[1:]
    text = text.rstrip(" ")
    m = re.match(r"\d*", text)
    n = len(m.group(0))
    if n == 0:
        raise ReadError("22018")
    if n >= 10:
        raise ReadError(res("22015", by_sign_overflow(neg)))
    year = int(m.group(0))
    if n == len(text):
        return year, 0, True, neg
    if text[n] != "-":
        raise ReadError("22018")
    mm = re.match(r"\d*\Z", text[n + 1:])
    if not mm or not 1 <= len(mm.group(0)) <= 2:
        raise ReadError("22018")
    month = int(mm.group(0))
    if month > 11:
        raise ReadError("22018")
    return year, month, False, neg


def interval_fields_valid(t, fields):
    ym, first, last = KINDS[t]
    if fields[first] > 999999999:
        return False
    for j in range(first + 1, last + 1):
        radix = 12 if ym else DAY_TIME_UNITS[j - 1] // DAY_TIME_UNITS[j]
        if fields[j] >= radix:
            return False
    return True


def text_to_interval(s, smeta, v, t, tmeta):
    text = narrow_source(smeta, v)
    if text is None:
        return Out("=", 0, "22018")
    conv = interval_size(t)
    ym, first, last = KINDS[t]
    p = tmeta.precision() if has_seconds(t) else 0
    try:
        if ym:
            year, month, single, neg = read_year_month(text)
            fields = [0, 0, 0, 0]
            if t == "INTERVAL_YEAR_TO_MONTH":
                fields[0], fields[1] = year, month
            elif t == "INTERVAL_MONTH":
                fields[1] = year if single else 12 * year + month
            elif not single:
                return Out("*", conv, res("22015", "INVALID"))
            else:
                fields[0] = year
            fraction, kdigits = 0, 0
        else:
            slots, fraction, count, entry, only, kdigits, neg = read_day_time(text, p)
            fields = fold_day_time(t, slots, fraction, count, entry, only)
            if fields is None:
                return Out("*", conv, res("22015", "INVALID"))
    except ReadError as error:
        return Out("*", conv, error.result)
    if digits(fields[first]) > tmeta.leading() or fields[first] > 0xFFFFFFFF:
        return Out("*", conv, res("22015", by_sign_overflow(neg)))
    if not interval_fields_valid(t, fields):
        return Out("*", conv, "22018")
    result = "-"
    if has_seconds(t) and fraction and kdigits > p:
        fraction //= 10 ** (kdigits - p)
        result = res("01S07", by_sign_truncation(neg))
    return Out(render_value(t, (fields, fraction, neg)), conv, result)


def number_to_interval(s, smeta, v, t, tmeta):
    if t in MULTI:
        return Out("=", 0, res("22015", "INVALID"))
    conv = interval_size(t)
    second = t == "INTERVAL_SECOND"
    L = tmeta.leading()
    ym, first, last = KINDS[t]

    def out(mag, fraction, neg, result="-"):
        fields = [0, 0, 0, 0]
        fields[first] = mag
        return Out(render_value(t, (fields, fraction, neg)), conv, result)

    if s in INTEGERS or s == "BIT":
        neg = v < 0
        mag = abs(v)
        if digits(mag) > L or (s in INTEGERS and INTEGERS[s][0] >= 4 and mag > 999999999):
            return Out("*", conv, res("22015", by_sign_overflow(neg)))
        return out(mag, 0, neg)
    if s in EXACT:
        d = exact_source(v)
        w = int(d.to_integral_value(rounding=decimal.ROUND_DOWN))
        if not -2 ** 31 <= w < 2 ** 31 or abs(w) > 999999999 or digits(abs(w)) > L:
            return Out("*", conv, res("22015", "TOO_LARGE"))
        neg = d < 0
        if not second:
            return out(abs(w), 0, neg, res("01S07", "ROUNDED_DOWN") if has_fraction(d) else "-")
        p = tmeta.precision()
        sign, dg, exp = d.as_tuple()
        if exp >= 0:
            return out(abs(w), 0, neg)
        part = abs(d) - abs(Decimal(w))
        fraction = int((part * Decimal(10) ** p).to_integral_value(rounding=decimal.ROUND_DOWN))
        return out(abs(w), fraction, neg, res("01S07", "ROUNDED_DOWN") if -exp > p else "-")
    # REAL, FLOAT, DOUBLE.
    neg = v < 0
    a = -v if neg else v
    limit = f32(999999999.0) if s == "REAL" else 999999999.0
    if math.isnan(a) or a > limit:
        return Out("*", conv, res("22015", "TOO_LARGE"))
    u = int(a)
    if digits(u) > L:
        return Out("*", conv, res("22015", "TOO_LARGE"))
    f = a - math.floor(a)
    if s == "REAL":
        f = f32(f)
    if not second:
        return out(u, 0, neg, "-" if f == 0 else res("01S07", "ROUNDED_DOWN"))
    scale = float(10 ** tmeta.precision())
    if s == "REAL":
        product = f32(f32(f) * f32(scale))
    else:
        product = f * scale
    return out(u, int(product), neg)


def interval_text(s, smeta, v, pad):
    fields, fraction, neg = v
    ym, first, last = KINDS[s]
    L = smeta.leading()
    lead = str(fields[first])
    if pad and len(lead) < L:
        lead = lead.rjust(L, "0")
    text = ("-" if neg else "") + lead
    for j in range(first + 1, last + 1):
        sep = "-" if ym else (" " if j == 1 and first == 0 else ":")
        text += sep + "%02d" % fields[j]
    p = smeta.precision()
    if has_seconds(s) and p > 0:
        if fraction >= 10 ** p:
            raise ReadError("EXC:NumToStrConvFailed")
        text += "." + str(fraction).rjust(p, "0")
    return text


def interval_to_text_or_number(s, smeta, v, t, tmeta, flags):
    if t in TEXT:
        if v is None:
            return Out(null=1, conv=0)
        if not interval_fields_valid(s, v[0]):
            return Out("*", 0, res("22015", "INVALID"))
        ym, first, last = KINDS[s]
        if digits(v[0][first]) > smeta.leading():
            return Out("*", 0, res("22015", "LEADING"))
        try:
            return text_out(t, tmeta, interval_text(s, smeta, v, "P" in flags))
        except ReadError as error:
            return Out("*", 0, error.result)
    size = 68 if t in EXACT else INTEGERS[t][0]
    if s in MULTI or s == "INTERVAL_YEAR_TO_MONTH":
        return Out("=", size, "07006")
    if v is None:
        return Out(null=1, conv=0)
    fields, fraction, neg = v
    ym, first, last = KINDS[s]
    mag = fields[first]
    if t in INTEGERS:
        lo, hi = int_range(t)
        if neg:
            if lo == 0 or mag > -lo:
                return Out("*", size, res("22003", "TOO_SMALL"))
        elif mag > hi:
            return Out("*", size, res("22003", "TOO_LARGE"))
        value = -mag if neg else mag
        result = res("01S07", by_sign_truncation(neg)) if has_seconds(s) and fraction else "-"
        return Out(render_value(t, value), size, result)
    precision = tmeta.precision()
    scale = tmeta.s if tmeta.s is not None else 0
    if has_seconds(s) and not interval_fields_valid(s, fields):
        return Out("*", size, res("22015", "INVALID"))
    if mag and digits(mag) > precision - scale:
        return Out("*", size, res("22003", by_sign_overflow(neg)))
    if not has_seconds(s):
        return Out(Exact(Decimal(-mag if neg else mag)).render(), size)
    p = smeta.precision()
    value = (Decimal(mag) + Decimal(fraction).scaleb(-p)) * (-1 if neg else 1)
    cut = value.quantize(Decimal(1).scaleb(-scale), rounding=decimal.ROUND_DOWN)
    return Out(Exact(cut).render(), size, res("01S07", by_sign_truncation(neg)) if p > scale else "-")


UNIT_SIZE = {False: DAY_TIME_UNITS, True: [12, 1]}


def interval_to_interval(s, smeta, v, t, tmeta):
    """The field rule and the fraction rule."""
    fields, fraction, neg = v
    ym, sf, sl = KINDS[s]
    _, tf, tl = KINDS[t]
    units = UNIT_SIZE[ym]
    out = [0, 0, 0, 0]
    carry = None
    if sf <= tf:
        # The source's leading unit is the target's or larger: the sum of its fields down to it.
        out[tf] = sum(fields[i] * units[i] // units[tf] for i in range(sf, sl + 1) if i <= tf)
    else:
        # A smaller leading unit: divided, the remainder carried into the target's next fields.
        size = units[tf] // units[sf]
        out[tf], carry = divmod(fields[sf], size)
    for j in range(tf + 1, tl + 1):
        if carry is not None and j <= sf:
            size = units[j] // units[sf]
            out[j], carry = divmod(carry, size)
            if j == sf:
                carry = None
        elif sf <= j <= sl:
            out[j] = fields[j]
    dropped = bool(carry)
    # The source's whole fields below the leading one that the target has no field for.
    for i in range(sf + 1, sl + 1):
        if i > tl and fields[i]:
            dropped = True
    both = has_seconds(s) and has_seconds(t)
    result = "-"
    tfraction = 0
    if both:
        ps, pt = smeta.precision(), tmeta.precision()
        tfraction = fraction
        if ps > pt:
            q = 10 ** (ps - pt)
            if tfraction % q:
                result = res("01S07", by_sign_truncation(neg))
            tfraction //= q
        elif ps < pt:
            tfraction *= 10 ** (pt - ps)
        tfraction &= 0xFFFFFFFF
    elif has_seconds(s) and fraction:
        dropped = True
    if not both and dropped:
        result = res("22015", "INVALID")
    conv = interval_size(t)
    lead = out[tf]
    stored = list(out)
    stored[tf] = lead & 0xFFFFFFFF
    value = render_value(t, (stored, tfraction, neg))
    if digits(lead) > tmeta.leading() or lead > 0xFFFFFFFF:
        return Out(value, conv, res("22015", by_sign_overflow(neg)))
    if both and result == "-" and tfraction >= 10 ** tmeta.precision():
        result = res("01S07", by_sign_truncation(neg))
    return Out(value, conv, result)


# ---- the table: each cell's cast ------------------------------------------------------------

def family(s, t):
    """The cast of a pair, None for a pair that does not convert: the rows of the table."""
    if s in TEXT:
        if t in TEXT:
            return "text"
        if t == "BIT":
            return "bit"
        if t in BINARY or t == "GUID":
            return "bytes"
        if t in EXACT:
            return "exact"
        if t in INTEGERS or t in APPROX:
            return "text-number"
        if t in DATETIME:
            return "datetime"
        return "text-interval"
    if s in BINARY:
        return "bytes" if t in TEXT or t in BINARY else None
    if s == "BIT" or s in EXACT or s in INTEGERS or s in APPROX:
        if t in DATETIME or t == "GUID":
            return None
        if t in INTERVALS:
            return "number-interval"
        if s == "BIT" or t == "BIT":
            return "bytes" if s == t else "bit"
        if t in BINARY:
            return "bytes"
        if s in EXACT or t in EXACT:
            return "exact"
        if t in TEXT:
            return "number-text"
        same = s == t or (s in ("FLOAT", "DOUBLE") and t in ("FLOAT", "DOUBLE"))
        return "bytes" if same else "numeric"
    if s in DATETIME:
        if t in TEXT:
            return "datetime"
        if t in BINARY or (s == t == "TYPE_DATE"):
            return "bytes"
        if t in DATETIME and (s == t or "TYPE_TIMESTAMP" in (s, t)):
            return "datetime"
        return None
    if s in INTERVALS:
        if t in TEXT or t in EXACT or t in INTEGERS:
            return "interval-text"
        if t in BINARY:
            return "bytes"
        if t in INTERVALS and (s in YEAR_MONTH) == (t in YEAR_MONTH):
            return "interval-interval"
        return None
    return "bytes" if t in TEXT or t == "GUID" else None


def text_to_text(s, smeta, v, t, tmeta):
    es, et = smeta.encoding(), tmeta.encoding()
    if es == et:
        return Out(hexs(v), len(v))
    # Bytes that are no character in the source encoding become the substitution character.
    text = v.decode(CODECS[es], errors="replace")
    data = b"".join(c.encode(CODECS[et]) if c != "\ufffd" or et in CODECS and et < 5 else b"\x1a" for c in text)
    return Out(hexs(data), len(data))


CASTS = {"text": lambda s, sm, v, t, tm, flags: text_to_text(s, sm, v, t, tm),
         "numeric": lambda s, sm, v, t, tm, flags: numeric_cast(s, sm, v, t, tm),
         "bit": lambda s, sm, v, t, tm, flags: bit_cast(s, sm, v, t, tm),
         "exact": exact_cast,
         "number-text": lambda s, sm, v, t, tm, flags: number_to_text(s, sm, v, t, tm),
         "text-number": lambda s, sm, v, t, tm, flags: text_to_number(s, sm, v, t, tm),
         "bytes": lambda s, sm, v, t, tm, flags: bytes_cast(s, sm, v, t, tm),
         "datetime": datetime_cast,
         "text-interval": lambda s, sm, v, t, tm, flags: text_to_interval(s, sm, v, t, tm),
         "number-interval": lambda s, sm, v, t, tm, flags: number_to_interval(s, sm, v, t, tm),
         "interval-text": interval_to_text_or_number,
         "interval-interval": lambda s, sm, v, t, tm, flags: interval_to_interval(s, sm, v, t, tm)}


def convert(s, smeta, v, t, tmeta, flags):
    f = family(s, t)
    # The refusers take no notice of NULL.
    if f == "number-interval" and t in MULTI:
        return Out("=", 0, res("22015", "INVALID"))
    if f == "interval-text" and t not in TEXT and (s in MULTI or s == "INTERVAL_YEAR_TO_MONTH"):
        return Out("=", 68 if t in EXACT else INTEGERS[t][0], "07006")
    if v is None:
        if f == "number-interval":
            return Out(null=1, conv=interval_size(t))
        return Out(null=1, conv=0)
    return CASTS[f](s, smeta, v, t, tmeta, flags)


# ---- the values of each source ----------------------------------------------------------------

def integer_values(t):
    lo, hi = int_range(t)
    values = {0, 1, 2, lo, hi, 127, 128, 255, 256, -1, -128, -129, 32767, 32768, 65535, 65536, -32768, -32769,
              2147483647, 2147483648, -2147483648, -2147483649, 4294967295, 4294967296, 999999999, 1000000000,
              99, 100, -100, 16777217, (1 << 53) + 1, (1 << 63) - 1, 1 << 63, -(1 << 63), (1 << 64) - 1,
              5000000000, 9, 10, -5}
    return sorted(v for v in values if lo <= v <= hi)


REAL_VALUES = [0.0, -0.0, 1.0, 1.5, 0.25, 1.75, 2.0, 2.75, -2.75, -0.5, 0.1, 123.456, 127.0, 127.5, -128.5, -128.0,
               255.0, 255.5, 2147483520.0, 2147483648.0, 4294967296.0, 2.0 ** 63, 2.0 ** 64, 1e10, 3e9,
               0.0001234567, 1e-7, 16777216.0, 1e-40, 3.4028234663852886e38, 1e38, math.inf, -math.inf, math.nan,
               99.0, 99.5, 100.0, -100.0, 999999999.0, 1e9, 12.345678, 7.0, 0.3, 1.9999999, 65535.0, 65536.0,
               32767.0, -32768.5, 0.000001, 5e-9]
DOUBLE_VALUES = [0.0, -0.0, 1.0, 2.5, 2.75, -2.75, -0.5, 0.1, 0.125, -0.125, 1.005, 127.5, -128.5, 4294967295.5,
                 4294967295.0, 2147483647.0, 2147483648.0, 2147483647.5, -2147483648.0, -2147483648.5, 2.0 ** 63,
                 -(2.0 ** 63), 2.0 ** 64, 9223372036854774784.0, 1e300, -1e300, 1e-50, 3.4028235677973366e38,
                 3.4028234663852886e38, -3.5e38, 1e-5, 3e9, 1e-15, 1e-16, 1e16, 12345.6, 123.45, 12.345678,
                 math.inf, -math.inf, math.nan, 0.3, 1.7, 99.0, 100.0, -100.0, 999999999.0, 999999999.5,
                 1000000000.0, 0.5, 7.0, -7.25, 1.5e-308, 5e-324, 1.7976931348623157e308, 123456789.123,
                 0.00001234, 99.99999999999999, 65535.0, 255.0, 32767.5, 1e-7, -1e-7, 4.9e-300]
EXACT_VALUES = ["0", "0.00", "1", "1.00", "1.000", "0.50", "1.5", "-0.5", "-1.5", "2", "-1", "3.7", "-3.7",
                "300", "127", "128", "-128", "-129", "255", "256", "1.2345", "123.45", "1.2000", "2.50",
                "-12345.67", "12.50", "0.125", "-0.125", "99", "100", "-100", "7.000", "1.1234567",
                "4294967295", "4294967296", "18446744073709551615", "18446744073709551616",
                "9223372036854775807", "-9223372036854775808", "-9223372036854775809", "1E-50", "1E-400",
                "1E39", "3.4E38", "123456789012345678901234567890.123456789", "-0.001", "999999999",
                "1000000000", "2147483648", "-2147483649", "65535", "32767", "-32768", "0.0001", "-0.0001",
                "5", "12e3", "1.05", "-7.25", "0.1", "-0", "-0.00", "-0E5", "16777217", "-16777217", "16777219"]
NUMBER_TEXTS = ["1", "0", "  1  ", "", "   ", "2", "-1", "0.5", "1.5", "1.00", "-0.5", "inf", " Infinity ", "-INF",
                "nan", "-IN", "abc", "IN", "INFI", "INFINITYX", "+INF", "42", "  42  ", "+7", "1e3", "12.50", "-12.5",
                "12.00", "1.5e1", "3000000000", "12a", "1 2", "127", "128", "-129", "18446744073709551615",
                "18446744073709551616", "0.0001", "0.000", "\t5", "5\t", "3.4028234663852886e38", "3.41e38", "-0",
                "1e39", "-1e39", "1e-40", "1e400", " 1.5 ", "NAN", "Inf", "-INFINITY", "  12.5  ", "1.5e-3", "12,5",
                ".", "1e40000", "1" * 135, "1" * 134, "0x1F", "-1.5", "1.", ".5", "-.5", "+", "-", "1e", "1e+2",
                "-0.0001", "0.1", "255", "256", "-128", "65535", "-32769", "4294967295", "9223372036854775808",
                "-9223372036854775809", "1.9999999", "1234.5678", "0.125", "1E-50", "2.5E1", "00012.5"]
HEX_TEXTS = ["", "0a1B", "A", "AZ", " AB", "00FF", "0x1F", "1F", "1F2", "ff", "0123456789abcdefABCDEF", "G0", "0G"]
GUID_TEXTS = ["12345678-9ABC-DEF0-1234-56789ABCDEF0", "12345678-9abc-def0-1234-56789abcdef0",
              "{12345678-9ABC-DEF0-1234-56789ABCDEF0}", "  12345678-9ABC-DEF0-1234-56789ABCDEF0  ",
              "{guid '12345678-9ABC-DEF0-1234-56789ABCDEF0'}", "{guid ' 12345678-9ABC-DEF0-1234-56789ABCDEF0 '}",
              "{GUID '12345678-9ABC-DEF0-1234-56789ABCDEF0'}", "123456789ABCDEF0123456789ABCDEF0",
              "{12345678-9ABC-DEF0-1234-56789ABCDEF0", "{ 12345678-9ABC-DEF0-1234-56789ABCDEF0}",
              "00000000-0000-0000-0000-000000000000", "", "   ", "12345678-9ABC-DEF0-1234_56789ABCDEF0",
              "12345678-9ABC-DEF0-1234-56789ABCDEFG"]
DATE_TEXTS = ["2024-03-05", "  2024-03-05  ", "{d '2024-03-05'}", "{ts '2024-03-05 00:00:00'}", " {d '2024-03-05'}",
              "2024-03-05 10:00:00", "2024-03-05 00:00:00.000", "10:00:00", "24-03-05", "2024-3-5", "0000-01-01",
              "-0044-03-15", "{", "{D '2024-03-05'}", "13:07:09", " {t '13:07:09'} ", "2024-03-05 13:07:09",
              "2024-03-05 00:00:00", "13:07:09.123456789", "13:07:09.120", "13:07:09.5",
              "{ts '2024-03-05 13:07:09'}", "13:7:09", "13:07:09.", "13:07:09.1234567890", "2024-03-05T13:07:09",
              "2024-02-30", "2024-02-29", "2023-02-29", "2024-03-05 23:59:61.999999999", "2024-03-05 24:00:00",
              "2024-03-05 ", "{ts '2024-03-05'}", "", "   ", "{t '13:07:09'}", "{ts '2024-03-05 13:07:09.5'}",
              "2024-03-05  13:07:09", "12:34:56.789", "-2024-03-05 01:02:03", "2024-03-05 13:07:09.25",
              "{d '2024-03-05 00:00:00'}", "{ts '2024-03-05 13:07:09.123'} "]
INTERVAL_TEXTS = ["5", "100", "-100", "-5", "+5", "-0", " 5 ", "- 5", "1234567890", "0000000001", "1 12:00:00",
                  "1 24:00:00", "0 48", "1 2", "1:30", "2:00", "5:30", "0 25", "1 123", "1 2:3:4", "1:2:3.5",
                  "-1:2:3.5", "0.1234567", "0.1000000", "0.0000001", "0.0000000", "1.1234567890", "1.x", "2-11",
                  "-2-11", "2-12", "2-", "2 -1", "2-1-", "2-0", "INTERVAL '5' DAY", "5 10:20", "-3 04:05:06.5",
                  "04:05", "05:06.25", "6.5", "5:", "5.", "0 3", "5:0.", "90061.5", "1 01:01:01.5", "5:30.5",
                  "12:34:56.789", "2 03", "49", "1505", "999999999", "-999999999 23:59:59.999999", "3 04:05:06.250",
                  "", "   ", "-", "5\t", "1 2:3:4.", "5:30:", "123:45", "1 2:345", "7 8:9:10.12345", "-12-5",
                  "0-7", "999999999-11", "1000000000", "10 ", ":5", ".5", "5 :6", "1 02:03:04.0000000001"]
TEXT_TEXTS = ["", "hello", "caf\u00e9", "1", "\u00e9t\u00e9", "A longer text of several words."]
WIDE_EXTRA = ["\u00e9", "1\u00e9", "4\u20ac2", "\u00ff"]
INTERVAL_VALUES = {
    "INTERVAL_DAY": [([5, 0, 0, 0], 0, False), ([123, 0, 0, 0], 0, False), ([5, 0, 0, 0], 0, True),
                     ([0, 0, 0, 0], 0, False), ([150, 0, 0, 0], 0, False), ([2, 0, 0, 0], 0, True),
                     ([99, 0, 0, 0], 0, False), ([100000, 0, 0, 0], 0, False), ([1000000000, 0, 0, 0], 0, False)],
    "INTERVAL_HOUR": [([0, 48, 0, 0], 0, False), ([0, 49, 0, 0], 0, False), ([0, 5, 0, 0], 0, True),
                      ([0, 7, 0, 0], 0, False), ([0, 128, 0, 0], 0, True), ([0, 0, 0, 0], 0, True),
                      ([0, 99, 0, 0], 0, False)],
    "INTERVAL_MINUTE": [([0, 0, 1505, 0], 0, False), ([0, 0, 128, 0], 0, True), ([0, 0, 129, 0], 0, True),
                        ([0, 0, 128, 0], 0, False), ([0, 0, 2, 0], 0, True), ([0, 0, 60, 0], 0, False)],
    "INTERVAL_SECOND": [([0, 0, 0, 90061], 5, False), ([0, 0, 0, 5], 1234, False), ([0, 0, 0, 1], 500000, False),
                        ([0, 0, 0, 1], 500000, True), ([0, 0, 0, 1], 50000, False), ([0, 0, 0, 123], 0, False),
                        ([0, 0, 0, 12], 5, False), ([0, 0, 0, 0], 0, True), ([0, 0, 0, 59], 999999, False),
                        ([0, 0, 0, 1000000000], 0, False), ([0, 0, 0, 86400], 0, True)],
    "INTERVAL_DAY_TO_HOUR": [([3, 4, 0, 0], 0, False), ([0, 0, 0, 0], 0, False), ([3, 4, 0, 0], 0, True),
                             ([0, 5, 0, 0], 0, True), ([2, 5, 0, 0], 0, False), ([1, 3, 0, 0], 0, True),
                             ([0, 24, 0, 0], 0, False), ([1000000000, 0, 0, 0], 0, False), ([1, 30, 0, 0], 0, False)],
    "INTERVAL_DAY_TO_MINUTE": [([1, 2, 3, 0], 0, False), ([0, 0, 0, 0], 0, True), ([5, 10, 20, 0], 0, False),
                               ([0, 23, 60, 0], 0, False), ([12, 0, 59, 0], 0, True)],
    "INTERVAL_DAY_TO_SECOND": [([1, 2, 3, 4], 0, False), ([1, 2, 3, 4], 5, False), ([0, 0, 0, 5], 123456, False),
                               ([0, 0, 0, 5], 123000, True), ([0, 0, 0, 0], 1, False), ([0, 0, 0, 0], 0, False),
                               ([0, 0, 0, 60], 0, False), ([3, 4, 5, 6], 250000, True),
                               ([999999, 23, 59, 59], 999999, False)],
    "INTERVAL_HOUR_TO_MINUTE": [([0, 27, 5, 0], 0, False), ([0, 123, 0, 0], 0, False), ([0, 0, 0, 0], 0, False),
                                ([0, 25, 59, 0], 0, True)],
    "INTERVAL_HOUR_TO_SECOND": [([0, 27, 5, 6], 250, False), ([0, 1, 2, 3], 500000, True),
                                ([0, 49, 0, 0], 0, False), ([0, 0, 0, 0], 7, True)],
    "INTERVAL_MINUTE_TO_SECOND": [([0, 0, 75, 6], 250, False), ([0, 0, 75, 6], 250000, False),
                                  ([0, 0, 1505, 30], 0, True), ([0, 0, 0, 59], 1000000, False)],
    "INTERVAL_MONTH": [([0, 27, 0, 0], 0, False), ([0, 35, 0, 0], 0, True), ([0, 24, 0, 0], 0, False),
                       ([0, 5, 0, 0], 0, False)],
    "INTERVAL_YEAR": [([2, 0, 0, 0], 0, False), ([10, 0, 0, 0], 0, True), ([357913942, 0, 0, 0], 0, False)],
    "INTERVAL_YEAR_TO_MONTH": [([2, 3, 0, 0], 0, False), ([1, 2, 0, 0], 0, True), ([0, 0, 0, 0], 0, False),
                               ([10, 11, 0, 0], 0, False), ([1, 12, 0, 0], 0, False)],
}
DATE_VALUES = [(2024, 3, 5), (-44, 3, 15), (2024, 13, 1), (1, 1, 1), (9999, 12, 31), (2023, 2, 29), (2024, 2, 29),
               (0, 1, 1)]
TIME_VALUES = [(9, 5, 3, 0), (9, 5, 3, 120000000), (9, 5, 3, 123456789), (13, 7, 9, 500000000), (23, 59, 61, 0),
               (24, 0, 0, 0), (0, 0, 0, 1), (12, 34, 56, 789)]
TIMESTAMP_VALUES = [(2024, 3, 5, 13, 7, 9, 123456789), (2024, 3, 5, 13, 7, 9, 500000000), (2024, 3, 5, 0, 0, 0, 0),
                    (2024, 3, 5, 0, 0, 0, 1), (-44, 3, 15, 1, 2, 3, 0), (2024, 2, 30, 0, 0, 0, 0),
                    (2024, 3, 5, 25, 0, 0, 0), (1999, 12, 31, 23, 59, 59, 999999999)]
GUID_VALUES = [(bytes.fromhex("78563412BC9AF0DE123456789ABCDEF0"), True), (bytes(16), True),
               (bytes.fromhex("0123456789ABCDEFFEDCBA9876543210"), False)]
BINARY_VALUES = [b"", b"\x00\xff", b"\x0a", b"\x01\xab", bytes(range(0, 40)), b"hello"]


def text_values(t):
    """The texts a text source is tried with, by the target."""
    if t in TEXT:
        return TEXT_TEXTS
    if t in BINARY:
        return HEX_TEXTS
    if t == "GUID":
        return GUID_TEXTS
    if t in DATETIME:
        return DATE_TEXTS
    if t in KINDS:
        return INTERVAL_TEXTS
    return NUMBER_TEXTS


def source_values(s, smeta, t):
    if s in TEXT:
        texts = text_values(t) + (WIDE_EXTRA if s in WIDE else ["\u00e9"])
        out = [text.encode(CODECS[smeta.encoding()]) for text in texts]
        if s in NARROW:
            # Not UTF-8.
            out.append(b"\xc3\x28")
        elif t not in TEXT:
            # Less than one code unit.
            out.append(b"5")
        # The first type of each group takes every text, the other two half each.
        group = NARROW if s in NARROW else WIDE
        k = group.index(s)
        return out if k == 0 else out[k - 1::2]
    if s == "BIT":
        return [0, 1]
    if s in BINARY:
        return BINARY_VALUES
    if s in EXACT:
        return EXACT_VALUES
    if s in INTEGERS:
        return integer_values(s)
    if s == "REAL":
        return [f32(v) for v in REAL_VALUES]
    if s in APPROX:
        return DOUBLE_VALUES
    if s == "TYPE_DATE":
        return DATE_VALUES
    if s == "TYPE_TIME":
        return TIME_VALUES
    if s == "TYPE_TIMESTAMP":
        return TIMESTAMP_VALUES
    if s in KINDS:
        return INTERVAL_VALUES[s]
    return GUID_VALUES


def metas_of(t, role):
    """The descriptions a type is tried with."""
    if t in EXACT:
        return [Meta(t, 10, 2), Meta(t, 5, 0), Meta(t, 4, 2), Meta(t, 38, 6), Meta(t, 2, 2)] if role == "target" \
            else [Meta(t, 38, 0)]
    if t in KINDS:
        if has_seconds(t):
            return [Meta(t, 6, None, 2), Meta(t, 3, None, 9), Meta(t, 0, None, 3), Meta(t, 2, None, 2, None)]
        return [Meta(t, None, None, 2), Meta(t, None, None, 9), Meta(t, None, None, 0), Meta(t, None, None, 3)]
    if t == "TYPE_TIME":
        return [Meta(t, 0), Meta(t, 3), Meta(t, 9), Meta(t, 2)]
    if t == "TYPE_TIMESTAMP":
        return [Meta(t, 6), Meta(t, 0), Meta(t, 3), Meta(t, 9)]
    if t in WIDE:
        return [Meta(t), Meta(t, e=ENC_UTF32_LE), Meta(t, e=ENC_UTF16_BE), Meta(t, e=ENC_UTF32_BE),
                Meta(t, e=ENC_UTF8)] if role == "target" else [Meta(t), Meta(t, e=ENC_UTF32_BE)]
    if t in NARROW:
        return [Meta(t), Meta(t, e=ENC_LATIN1)] if role == "target" else [Meta(t)]
    return [Meta(t)]


FLAG_SETS = {"exact-text": ["-", "K", "Z", "KZ"], "interval-text": ["-", "P"], "time-text": ["-", "T"],
             "timestamp-text": ["-", "S"]}


def flag_sets(s, t):
    if t in TEXT:
        if s in EXACT:
            return FLAG_SETS["exact-text"]
        if s in KINDS:
            return FLAG_SETS["interval-text"]
        if s == "TYPE_TIME":
            return FLAG_SETS["time-text"]
        if s == "TYPE_TIMESTAMP":
            return FLAG_SETS["timestamp-text"]
    return ["-"]


def main():
    lines = []
    for s in ALL:
        for t in ALL:
            if family(s, t) is None:
                continue
            smetas = metas_of(s, "source")
            tmetas = metas_of(t, "target")
            flags_list = flag_sets(s, t)
            index = 0
            combos = []
            for smeta in smetas:
                for value in source_values(s, smeta, t):
                    combos.append((smeta, value))
            for smeta in smetas:
                combos.append((smeta, None))
            for smeta, value in combos:
                # Descriptions and flags in turn, so that every value meets several of them.
                tmeta = tmetas[index % len(tmetas)]
                flags = flags_list[(index // len(tmetas)) % len(flags_list)]
                index += 1
                if family(s, t) == "text" and not encodable(smeta, value, tmeta):
                    continue
                out = convert(s, smeta, value, t, tmeta, flags)
                lines.append("\t".join([s, smeta.text(), source_form(s, value), t, tmeta.text(), flags,
                                        str(out.null), str(out.value), str(out.conv), out.result]))
    sys.stdout.write("\n".join(lines) + "\n")


def encodable(smeta, value, tmeta):
    """Text whose characters the target's encoding has (no substitution characters)."""
    if value is None:
        return True
    text = value.decode(CODECS[smeta.encoding()], errors="replace").replace("\ufffd", "")
    try:
        text.encode(CODECS[tmeta.encoding()])
    except UnicodeEncodeError:
        return False
    return True


# ---- the examples of the casts' own descriptions, which the model must give ----------------------

def check_examples():
    """Each example: source type, value, target type, expected result and, where given, the value
    and converted length; the keyword arguments describe the two sides."""
    failures = []

    def ex(s, v, t, result, value=None, conv=None, flags="-", sm=None, tm=None):
        smeta = Meta(s, **(sm or {}))
        tmeta = Meta(t, **(tm or {}))
        if s in TEXT and isinstance(v, str):
            v = v.encode(CODECS[smeta.encoding()])
        out = convert(s, smeta, v, t, tmeta, flags)
        if out.result != result or (value is not None and out.value != value) or (conv is not None and out.conv != conv):
            failures.append("%s %r -> %s: expected %s %s %s, model %s %s %s" % (
                s, v, t, value, conv, result, out.value, out.conv, out.result))

    def n(t, v):
        return render_value(t, v)

    big = 1 << 63
    # Numbers among themselves.
    ex("UTINYINT", 128, "STINYINT", "22003:TOO_LARGE")
    ex("UTINYINT", 127, "STINYINT", "-", "7F")
    ex("USMALLINT", 32768, "SSMALLINT", "22003:TOO_LARGE")
    ex("UINTEGER", 2147483648, "SINTEGER", "22003:TOO_LARGE")
    ex("UBIGINT", big, "SBIGINT", "22003:TOO_LARGE")
    ex("UBIGINT", big - 1, "SBIGINT", "-", n("SBIGINT", big - 1))
    ex("STINYINT", -1, "UBIGINT", "22003:TOO_SMALL")
    ex("STINYINT", 0, "UBIGINT", "-", n("UBIGINT", 0))
    ex("SSMALLINT", -129, "STINYINT", "22003:TOO_SMALL")
    ex("SSMALLINT", 128, "STINYINT", "22003:TOO_LARGE")
    ex("SBIGINT", 4294967296, "UINTEGER", "22003:TOO_LARGE")
    ex("SBIGINT", -1, "UINTEGER", "22003:TOO_SMALL")
    ex("SBIGINT", -big, "SINTEGER", "22003:TOO_SMALL")
    ex("SINTEGER", 16777217, "REAL", "-", n("REAL", 16777216.0))
    ex("SBIGINT", (1 << 53) + 1, "DOUBLE", "-", n("DOUBLE", float(1 << 53)))
    ex("DOUBLE", 2.75, "SINTEGER", "01S07:ROUNDED_DOWN", n("SINTEGER", 2))
    ex("DOUBLE", -2.75, "SINTEGER", "01S07:ROUNDED_UP", n("SINTEGER", -2))
    ex("DOUBLE", -0.5, "SSMALLINT", "01S07:ROUNDED_UP", n("SSMALLINT", 0))
    ex("DOUBLE", -0.5, "UTINYINT", "22003:TOO_SMALL")
    ex("DOUBLE", -0.0, "UTINYINT", "-", "00")
    ex("REAL", 127.5, "STINYINT", "22003:TOO_LARGE")
    ex("REAL", 127.0, "STINYINT", "-", "7F")
    ex("REAL", 2147483648.0, "SINTEGER", "22003:TOO_LARGE")
    ex("REAL", 2147483520.0, "SINTEGER", "-", n("SINTEGER", 2147483520))
    ex("DOUBLE", 2147483647.0, "SINTEGER", "-", n("SINTEGER", 2147483647))
    ex("REAL", 4294967296.0, "UINTEGER", "22003:TOO_LARGE")
    ex("REAL", 2.0 ** 64, "UBIGINT", "22003:TOO_LARGE")
    ex("REAL", 2.0 ** 63, "SBIGINT", "22003:TOO_LARGE")
    ex("DOUBLE", 2.0 ** 63, "SBIGINT", "22003:TOO_LARGE")
    ex("DOUBLE", 2.0 ** 64, "UBIGINT", "22003:TOO_LARGE")
    ex("DOUBLE", 4294967295.5, "UINTEGER", "22003:TOO_LARGE")
    ex("DOUBLE", 4294967295.0, "UINTEGER", "-", n("UINTEGER", 4294967295))
    ex("DOUBLE", math.inf, "SINTEGER", "22003:TOO_LARGE")
    ex("DOUBLE", -math.inf, "UBIGINT", "22003:TOO_SMALL")
    ex("DOUBLE", 1e300, "REAL", "22003:TOO_LARGE", "0000807F")
    ex("DOUBLE", -1e300, "REAL", "22003:TOO_SMALL")
    ex("DOUBLE", 1e-50, "REAL", "-", "00000000")
    ex("DOUBLE", 0.1, "REAL", "-", n("REAL", f32(0.1)))
    # BIT.
    for text, value, result in (("1", "01", "-"), ("0", "00", "-"), ("  1  ", "01", "-"), ("", None, "22003:INVALID"),
                                ("   ", None, "22003:INVALID"), ("2", None, "22003:TOO_LARGE"),
                                ("-1", None, "22003:TOO_SMALL"), ("0.5", "00", "01S07:ROUNDED_DOWN"),
                                ("1.5", "01", "01S07:ROUNDED_DOWN"), ("1.00", "01", "-"), ("-0.5", None, "22003:TOO_SMALL"),
                                ("inf", None, "22003:INVALID"), (" Infinity ", None, "22003:INVALID"),
                                ("-INF", None, "22003:INVALID"), ("nan", None, "22003:INVALID"), ("-IN", None, "22018"),
                                ("abc", None, "22018"), ("-0", "00", "-")):
        ex("CHAR", text, "BIT", result, value)
    ex("WCHAR", "1", "BIT", "-", "01")
    ex("WCHAR", "\u20ac", "BIT", "22018")
    ex("WCHAR", "", "BIT", "22003:INVALID")
    ex("SINTEGER", 2, "BIT", "22003:TOO_LARGE")
    ex("STINYINT", -1, "BIT", "22003:TOO_SMALL")
    ex("UBIGINT", 4294967297, "BIT", "22003:TOO_LARGE")
    ex("SBIGINT", 1, "BIT", "-", "01")
    ex("DOUBLE", 0.3, "BIT", "01S07:ROUNDED_DOWN", "00")
    ex("DOUBLE", 1.7, "BIT", "01S07:ROUNDED_DOWN", "01")
    ex("DOUBLE", 2.0, "BIT", "22003:TOO_LARGE")
    ex("DOUBLE", -0.1, "BIT", "22003:TOO_SMALL")
    ex("DOUBLE", -0.0, "BIT", "-", "00")
    ex("NUMERIC", "0.50", "BIT", "01S07:ROUNDED_DOWN", "00")
    ex("NUMERIC", "1.000", "BIT", "-", "01")
    ex("BIT", 1, "CHAR", "-", "31", 1)
    ex("BIT", 0, "WCHAR", "-", "30000000", 4, tm={"e": ENC_UTF32_LE})
    ex("BIT", 1, "VARBINARY", "-", "01")
    ex("BIT", 1, "NUMERIC", "-", "1e0")
    ex("BIT", 1, "REAL", "-", n("REAL", 1.0))
    # Exact numbers.
    ex("NUMERIC", "3.7", "SINTEGER", "01S07:ROUNDED_DOWN", n("SINTEGER", 3))
    ex("NUMERIC", "-3.7", "SINTEGER", "01S07:ROUNDED_UP", n("SINTEGER", -3))
    ex("NUMERIC", "-0.5", "UTINYINT", "01S07:ROUNDED_UP", "00")
    ex("NUMERIC", "-1.5", "UTINYINT", "22003:TOO_SMALL")
    ex("NUMERIC", "300", "STINYINT", "22003:TOO_LARGE")
    ex("NUMERIC", "0", "SINTEGER", "-", n("SINTEGER", 0))
    ex("NUMERIC", "2.50", "DOUBLE", "-", n("DOUBLE", 2.5))
    ex("NUMERIC", "1E-50", "REAL", "22003:TOO_LARGE")
    # Halfway between two singles the larger magnitude is taken.
    ex("NUMERIC", "16777217", "REAL", "-", "0100804B")
    ex("NUMERIC", "-16777217", "REAL", "-", "010080CB")
    ex("NUMERIC", "1E-50", "DOUBLE", "-", n("DOUBLE", 1e-50))
    ex("NUMERIC", "1E-400", "DOUBLE", "-", n("DOUBLE", 0.0))
    ex("SINTEGER", 123456, "NUMERIC", "-", "123456e0", tm={"p": 3, "s": 0})
    ex("DOUBLE", 0.125, "NUMERIC", "01S07:ROUNDED_DOWN", "12e-2", tm={"p": 5, "s": 2})
    ex("DOUBLE", -0.125, "NUMERIC", "01S07:ROUNDED_UP", "-12e-2", tm={"p": 5, "s": 2})
    ex("DOUBLE", 12345.6, "NUMERIC", "22003:TOO_LARGE", tm={"p": 5, "s": 1})
    ex("DOUBLE", 0.0, "NUMERIC", "-", "0e-2", tm={"p": 5, "s": 2})
    ex("NUMERIC", "123.45", "DECIMAL", "-", "12345e-2", tm={"p": 4, "s": 2})
    ex("DOUBLE", 123.45, "DECIMAL", "22003:TOO_LARGE", tm={"p": 4, "s": 2})
    ex("DOUBLE", math.inf, "NUMERIC", "22003:TOO_LARGE", tm={"p": 38, "s": 2})
    ex("DOUBLE", -math.inf, "NUMERIC", "22003:TOO_SMALL", tm={"p": 38, "s": 2})
    ex("NUMERIC", "1.2000", "NUMERIC", "-", "120e-2", tm={"p": 10, "s": 2})
    ex("NUMERIC", "1.2345", "NUMERIC", "01S07:ROUNDED_DOWN", "123e-2", tm={"p": 10, "s": 2})
    ex("NUMERIC", "123.45", "NUMERIC", "22003:TOO_LARGE", tm={"p": 4, "s": 2})
    ex("REAL", f32(0.1), "NUMERIC", "-", "100000001e-9", tm={"p": 10, "s": 9})
    ex("DOUBLE", 1.005, "NUMERIC", "-", "10049999999999999e-16", tm={"p": 20, "s": 16})
    for text, result in (("", "22018"), ("   ", "22018"), ("inf", "22003:TOO_LARGE"), ("Infinity", "22003:TOO_LARGE"),
                         ("-inf", "22003:TOO_SMALL"), ("nan", "22003:INVALID"), ("-IN", "22018"), ("IN", "22018"),
                         ("\t5", "22018"), ("1" * 135, "22003:INVALID"), ("1e40000", "22018"), ("12,5", "22018"),
                         (".", "22018")):
        ex("CHAR", text, "NUMERIC", result, tm={"p": 10, "s": 2})
    ex("CHAR", "  12.5  ", "NUMERIC", "-", "1250e-2", tm={"p": 5, "s": 2})
    ex("CHAR", "1.5e-3", "NUMERIC", "-", "15e-4", tm={"p": 6, "s": 4})
    ex("CHAR", "1e3", "NUMERIC", "-", "1000e0", tm={"p": 5, "s": 0})
    ex("NUMERIC", "-0.5", "CHAR", "-", hexs(b"-.5"))
    ex("NUMERIC", "-0.5", "CHAR", "-", hexs(b"-0.5"), flags="K")
    ex("NUMERIC", "0.00", "CHAR", "-", hexs(b".00"))
    ex("NUMERIC", "0.00", "CHAR", "-", hexs(b"0.00"), flags="K")
    ex("NUMERIC", "0.00", "CHAR", "-", hexs(b"0"), flags="Z")
    ex("NUMERIC", "12.50", "CHAR", "-", hexs(b"12.50"))
    ex("NUMERIC", "-12345.67", "WCHAR", "-", hexs("-12345.67".encode("utf-16-le")))
    ex("NUMERIC", "-12345.67", "WCHAR", "-", hexs("-12345.67".encode("utf-32-le")), tm={"e": ENC_UTF32_LE})
    # Numbers as text.
    for t, v, text in (("STINYINT", -128, "-128"), ("SBIGINT", -big, "-9223372036854775808"), ("UTINYINT", 0, "0"),
                       ("UBIGINT", (1 << 64) - 1, "18446744073709551615"), ("SINTEGER", -42, "-42"),
                       ("REAL", math.nan, "NaN"), ("REAL", math.inf, "INFINITY"), ("DOUBLE", -math.inf, "-INFINITY"),
                       ("DOUBLE", -0.0, "0"), ("REAL", 16777216.0, "16777216"), ("DOUBLE", 2147483647.0, "2147483647"),
                       ("DOUBLE", 2147483648.0, "2147483648"), ("REAL", 2147483648.0, "2.147484e+009"),
                       ("DOUBLE", 1e-16, "1e-016"), ("REAL", 1.5, "1.5"), ("REAL", f32(0.1), "0.1"),
                       ("REAL", f32(123.456), "123.456"), ("DOUBLE", 0.1, "0.1"), ("DOUBLE", 1e-5, "0.00001"),
                       ("DOUBLE", 3e9, "3000000000"), ("REAL", 3e9, "3e+009"), ("DOUBLE", -2.5, "-2.5"),
                       ("DOUBLE", 1e300, "1e+300"), ("REAL", 1e10, "1e+010"), ("SINTEGER", 12345, "12345")):
        ex(t, v, "CHAR", "-", hexs(text.encode()), len(text))
    ex("SINTEGER", 7, "WCHAR", "-", "37000000", 4, tm={"e": ENC_UTF32_LE})
    ex("SINTEGER", -42, "WCHAR", "-", hexs("-42".encode("utf-16-le")), 6)
    # Text into numbers.
    for text, value, result in (("  42  ", 42, "-"), ("+7", 7, "-"), ("1e3", 1000, "-"), ("12.50", 12, "01S07:ROUNDED_DOWN"),
                                ("-12.5", -12, "01S07:ROUNDED_UP"), ("12.00", 12, "-"), ("1.5e1", 15, "-"),
                                ("3000000000", None, "22003:TOO_LARGE"), ("inf", None, "22003:TOO_LARGE"),
                                ("INFI", None, "22003:TOO_LARGE"), ("-Infinity", None, "22003:TOO_SMALL"),
                                ("-INF", None, "22003:TOO_SMALL"), ("nan", None, "22003:INVALID"), ("12a", None, "22018"),
                                ("1 2", None, "22018"), ("", None, "22018"), ("   ", None, "22018"),
                                ("INFINITYX", None, "22018"), ("IN", None, "22018"), ("-IN", None, "22018"),
                                ("+INF", None, "22018"), ("\t5", None, "22018"), ("0.0001", 0, "01S07:ROUNDED_DOWN"),
                                ("0.000", 0, "-")):
        ex("CHAR", text, "SINTEGER", result, None if value is None else n("SINTEGER", value))
    ex("CHAR", "127", "STINYINT", "-", "7F")
    ex("CHAR", "128", "STINYINT", "22003:TOO_LARGE")
    ex("CHAR", "-129", "STINYINT", "22003:TOO_SMALL")
    ex("CHAR", "-0.5", "UTINYINT", "01S07:ROUNDED_UP", "00")
    ex("CHAR", "-1", "UTINYINT", "22003:TOO_SMALL")
    ex("CHAR", "18446744073709551615", "UBIGINT", "-", n("UBIGINT", (1 << 64) - 1))
    ex("CHAR", "18446744073709551616", "UBIGINT", "22003:TOO_LARGE")
    ex("WCHAR", "42", "SINTEGER", "-", n("SINTEGER", 42))
    ex("WCHAR", "\u00e9", "SINTEGER", "22018")
    ex("WCHAR", b"5", "SINTEGER", "22018")
    for text, value, result in ((" 1.5 ", 1.5, "-"), ("Inf", math.inf, "-"), ("-INFINITY", -math.inf, "-"),
                                ("1e39", None, "22003:TOO_LARGE"), ("-1e39", None, "22003:TOO_SMALL"),
                                ("1e-40", 0.0, "-"), ("abc", None, "22018"), ("\t5", 5.0, "-"), ("5\t", None, "22018"),
                                ("3.4028234663852886e38", 3.4028234663852886e38, "-"),
                                ("3.41e38", None, "22003:TOO_LARGE"), ("-INF", -math.inf, "-")):
        ex("CHAR", text, "REAL", result, None if value is None else n("REAL", value))
    ex("CHAR", "NAN", "REAL", "-", "0000C07F")
    ex("CHAR", "1e39", "DOUBLE", "-", n("DOUBLE", 1e39))
    ex("CHAR", "1e400", "DOUBLE", "22003:TOO_LARGE")
    ex("CHAR", "-0", "DOUBLE", "-", n("DOUBLE", 0.0))
    # Copies, images, hexadecimal and GUID text.
    ex("CHAR", "\u00e9", "WCHAR", "-", "E900", 2)
    ex("CHAR", "", "WCHAR", "-", "", 0)
    ex("SINTEGER", -2, "VARBINARY", "-", "FEFFFFFF", 4)
    ex("TYPE_TIME", (12, 34, 56, 789), "VARBINARY", "-", "0C002200380015030000", 10)
    ex("BINARY", b"\x00\xff", "CHAR", "-", hexs(b"00FF"), 4)
    ex("BINARY", b"", "CHAR", "-", "", 0)
    ex("BINARY", b"\x0a", "WCHAR", "-", "30004100", 4)
    ex("VARBINARY", bytes(300), "VARBINARY", "-", hexs(bytes(300)), 300)
    for text, value, result in (("0a1B", "0A1B", "-"), ("", "", "-"), ("A", "", "-"), ("AZ", None, "22018"),
                                (" AB", None, "22018"), ("0x1F", None, "22018"), ("1F", "1F", "-"), ("1F2", "1F", "-")):
        ex("CHAR", text, "VARBINARY", result, value)
    guid = "78563412BC9AF0DE123456789ABCDEF0"
    for text, result in (("12345678-9ABC-DEF0-1234-56789ABCDEF0", "-"), ("12345678-9abc-def0-1234-56789abcdef0", "-"),
                         ("{12345678-9ABC-DEF0-1234-56789ABCDEF0}", "-"), ("  12345678-9ABC-DEF0-1234-56789ABCDEF0  ", "-"),
                         ("{guid '12345678-9ABC-DEF0-1234-56789ABCDEF0'}", "-"),
                         ("{guid ' 12345678-9ABC-DEF0-1234-56789ABCDEF0 '}", "-"),
                         ("123456789ABCDEF0123456789ABCDEF0", "22003:INVALID"),
                         ("{12345678-9ABC-DEF0-1234-56789ABCDEF0", "22003:INVALID"),
                         ("{GUID '12345678-9ABC-DEF0-1234-56789ABCDEF0'}", "22003:INVALID"),
                         ("{ 12345678-9ABC-DEF0-1234-56789ABCDEF0}", "22003:INVALID"), ("", "22003:INVALID")):
        ex("CHAR", text, "GUID", result, guid if result == "-" else None)
    ex("GUID", (bytes.fromhex(guid), True), "CHAR", "-", hexs(b"12345678-9ABC-DEF0-1234-56789ABCDEF0"), 36)
    ex("GUID", (bytes(16), True), "CHAR", "-", hexs(b"00000000-0000-0000-0000-000000000000"))
    # Dates, times and timestamps.
    for text, value, result in (("2024-03-05", "2024-3-5", "-"), ("  2024-03-05  ", "2024-3-5", "-"),
                                ("{d '2024-03-05'}", "2024-3-5", "-"), ("{ts '2024-03-05 00:00:00'}", "2024-3-5", "-"),
                                (" {d '2024-03-05'}", None, "22018"), ("2024-03-05 10:00:00", "2024-3-5", "01S07:ROUNDED_DOWN"),
                                ("2024-03-05 00:00:00.000", "2024-3-5", "-"), ("10:00:00", None, "22018"),
                                ("24-03-05", None, "22018"), ("2024-3-5", None, "22018"), ("0000-01-01", None, "22018"),
                                ("-0044-03-15", "-44-3-15", "-"), ("", None, "22003:INVALID"), ("   ", None, "22003:INVALID"),
                                ("{", None, "22003:INVALID"), ("{D '2024-03-05'}", None, "22003:INVALID"),
                                ("13:7:09", None, "22018"), ("2024-03-05T13:07:09", None, "22018")):
        ex("CHAR", text, "TYPE_DATE", result, value)
    for text, p, value, result in (("13:07:09", 0, "13:7:9.0", "-"), (" {t '13:07:09'} ", 0, "13:7:9.0", "-"),
                                   ("2024-03-05 13:07:09", 0, "13:7:9.0", "-"), ("2024-03-05", 0, None, "22018"),
                                   ("2024-03-05 00:00:00", 0, "0:0:0.0", "-"), ("", 0, None, "22018"),
                                   ("   ", 0, None, "22018"), ("{", 0, None, "22018"),
                                   ("13:07:09.123456789", 3, "13:7:9.123000000", "01S07:ROUNDED_DOWN"),
                                   ("13:07:09.120", 2, "13:7:9.120000000", "-"),
                                   ("13:07:09.5", 0, "13:7:9.0", "01S07:ROUNDED_DOWN"), ("13:07:09.", 0, None, "22018"),
                                   ("13:07:09.1234567890", 9, None, "22018")):
        ex("CHAR", text, "TYPE_TIME", result, value, tm={"p": p})
    for text, value, result in (("13:07:09", TODAY + " 13:7:9.0", "-"), ("2024-03-05", "2024-3-5 0:0:0.0", "-"),
                                ("{ts '2024-03-05 13:07:09'}", "2024-3-5 13:7:9.0", "-"), ("{d '2024-03-05'}", None, "22018"),
                                ("", None, "22003:INVALID"), ("{", None, "22018")):
        ex("CHAR", text, "TYPE_TIMESTAMP", result, value)
    ex("WCHAR", "\u20ac", "TYPE_DATE", "22018")
    ex("WCHAR", b"5", "TYPE_DATE", "22003:INVALID")
    ex("TYPE_DATE", (2024, 3, 5), "CHAR", "-", hexs(b"2024-03-05"), 10)
    ex("TYPE_DATE", (-44, 3, 15), "CHAR", "-", hexs(b"-0044-03-15"), 11)
    ex("TYPE_DATE", (2024, 13, 1), "CHAR", "22008")
    ex("TYPE_TIME", (9, 5, 3, 0), "CHAR", "-", hexs(b"09:05:03"), sm={"p": 0})
    ex("TYPE_TIME", (9, 5, 3, 0), "CHAR", "-", hexs(b"09:05:03"), sm={"p": 3})
    ex("TYPE_TIME", (9, 5, 3, 0), "CHAR", "-", hexs(b"09:05:03.000"), sm={"p": 3}, flags="T")
    ex("TYPE_TIME", (9, 5, 3, 0), "WCHAR", "-", conv=16, sm={"p": 3})
    ex("TYPE_TIME", (9, 5, 3, 0), "WCHAR", "-", conv=24, sm={"p": 3}, flags="T")
    ex("TYPE_TIME", (9, 5, 3, 120000000), "CHAR", "-", hexs(b"09:05:03.120"), sm={"p": 3})
    ex("TYPE_TIME", (9, 5, 3, 123456789), "CHAR", "01S07:ROUNDED_DOWN", hexs(b"09:05:03.123"), sm={"p": 3})
    ex("TYPE_TIMESTAMP", (2024, 3, 5, 13, 7, 9, 500000000), "CHAR", "-", hexs(b"2024-03-05 13:07:09"), sm={"p": 0})
    ex("TYPE_TIMESTAMP", (2024, 3, 5, 13, 7, 9, 123456789), "CHAR", "01S07:ROUNDED_DOWN",
       hexs(b"2024-03-05 13:07:09.123456"), sm={"p": 6})
    ex("TYPE_TIME", (13, 7, 9, 500000000), "TYPE_TIME", "01S07:ROUNDED_DOWN", "13:7:9.0", tm={"p": 0})
    ex("TYPE_TIME", (13, 7, 9, 500000000), "TYPE_TIMESTAMP", "-", TODAY + " 13:7:9.500000000", tm={"p": 6})
    ex("TYPE_TIMESTAMP", (2024, 3, 5, 0, 0, 0, 1), "TYPE_DATE", "01S07:ROUNDED_DOWN", "2024-3-5")
    ex("TYPE_TIMESTAMP", (2024, 3, 5, 13, 7, 9, 0), "TYPE_TIME", "-", "13:7:9.0")
    ex("TYPE_DATE", (2024, 3, 5), "TYPE_TIMESTAMP", "-", "2024-3-5 0:0:0.0", tm={"p": 9})
    # Text into intervals (leading precision 2 unless given).
    for t, text, value, result, tm in (
            ("INTERVAL_DAY", "5", "5+", "-", {}), ("INTERVAL_DAY", "100", None, "22015:TOO_LARGE", {}),
            ("INTERVAL_DAY", "-100", None, "22015:TOO_SMALL", {}), ("INTERVAL_DAY", "-5", "5-", "-", {}),
            ("INTERVAL_DAY", "+5", "5+", "-", {}), ("INTERVAL_DAY", "-0", "0-", "-", {}),
            ("INTERVAL_DAY", " 5 ", "5+", "-", {}), ("INTERVAL_DAY", "5\t", None, "22018", {}),
            ("INTERVAL_DAY", "- 5", None, "22018", {}), ("INTERVAL_DAY", "", None, "22018", {}),
            ("INTERVAL_DAY", "   ", None, "22018", {}), ("INTERVAL_DAY", "1234567890", None, "22015:TOO_LARGE", {"l": 9}),
            ("INTERVAL_SECOND", "0000000001", None, "22015:TOO_LARGE", {"l": 9}),
            ("INTERVAL_DAY", "1 12:00:00", None, "22015:INVALID", {}), ("INTERVAL_DAY", "1 24:00:00", "2+", "-", {}),
            ("INTERVAL_DAY", "0 48", "2+", "-", {}), ("INTERVAL_HOUR", "5", "5+", "-", {}),
            ("INTERVAL_HOUR", "1 2", "26+", "-", {}), ("INTERVAL_HOUR", "1:30", None, "22015:INVALID", {}),
            ("INTERVAL_HOUR", "2:00", "2+", "-", {}), ("INTERVAL_HOUR_TO_MINUTE", "5:30", "5,30+", "-", {}),
            ("INTERVAL_DAY_TO_MINUTE", "5:30", "0,5,30+", "-", {}), ("INTERVAL_MINUTE", "5:30", "330+", "-", {"l": 3}),
            ("INTERVAL_MINUTE_TO_SECOND", "5:30", "5,30,0+", "-", {}), ("INTERVAL_SECOND", "5:30", "330,0+", "-", {"l": 3}),
            ("INTERVAL_HOUR_TO_SECOND", "5", "5,0,0,0+", "-", {}), ("INTERVAL_DAY_TO_HOUR", "0 25", "1,1+", "-", {}),
            ("INTERVAL_DAY_TO_HOUR", "1 123", None, "22018", {}), ("INTERVAL_DAY_TO_SECOND", "1 2:3:4", "1,2,3,4,0+", "-", {}),
            ("INTERVAL_HOUR_TO_SECOND", "1:2:3.5", "1,2,3,500000+", "-", {"p": 6}),
            ("INTERVAL_HOUR_TO_SECOND", "1:2:3.5", "1,2,3,0+", "01S07:ROUNDED_DOWN", {"p": 0}),
            ("INTERVAL_HOUR_TO_SECOND", "-1:2:3.5", "1,2,3,0-", "01S07:ROUNDED_UP", {"p": 0}),
            ("INTERVAL_SECOND", "0.1234567", "0,123456+", "01S07:ROUNDED_DOWN", {"p": 6}),
            ("INTERVAL_SECOND", "0.1000000", "0,100000+", "01S07:ROUNDED_DOWN", {"p": 6}),
            ("INTERVAL_SECOND", "0.0000001", "0,0+", "01S07:ROUNDED_DOWN", {"p": 6}),
            ("INTERVAL_SECOND", "0.0000000", "0,0+", "-", {"p": 6}),
            ("INTERVAL_SECOND", "1.1234567890", None, "22015:INVALID", {"p": 6}),
            ("INTERVAL_SECOND", "1.x", None, "22018", {"p": 6}), ("INTERVAL_YEAR_TO_MONTH", "2-11", "2,11+", "-", {}),
            ("INTERVAL_YEAR_TO_MONTH", "2", "2,0+", "-", {}), ("INTERVAL_YEAR_TO_MONTH", "2-12", None, "22018", {}),
            ("INTERVAL_YEAR_TO_MONTH", "2-", None, "22018", {}), ("INTERVAL_YEAR_TO_MONTH", "2 -1", None, "22018", {}),
            ("INTERVAL_YEAR_TO_MONTH", "2-1-", None, "22018", {}), ("INTERVAL_YEAR_TO_MONTH", "-2-11", "2,11-", "-", {}),
            ("INTERVAL_MONTH", "2-11", "35+", "-", {}), ("INTERVAL_MONTH", "2", "2+", "-", {}),
            ("INTERVAL_YEAR", "2-0", None, "22015:INVALID", {}), ("INTERVAL_YEAR", "2", "2+", "-", {}),
            ("INTERVAL_DAY", "INTERVAL '5' DAY", None, "22018", {}), ("INTERVAL_HOUR", "5:", "5+", "-", {}),
            ("INTERVAL_SECOND", "5.", "5,0+", "-", {}), ("INTERVAL_SECOND", "0 3", "10800,0+", "-", {"l": 9})):
        ex("CHAR", text, t, result, value, tm=tm)
    ex("WCHAR", "5 10:20", "INTERVAL_DAY_TO_MINUTE", "-", "5,10,20+")
    ex("WCHAR", "\u20ac", "INTERVAL_DAY", "22018")
    # Numbers into intervals.
    ex("SSMALLINT", 99, "INTERVAL_DAY", "-", "99+")
    ex("SSMALLINT", 100, "INTERVAL_DAY", "22015:TOO_LARGE")
    ex("SSMALLINT", -100, "INTERVAL_DAY", "22015:TOO_SMALL")
    ex("DOUBLE", -100.0, "INTERVAL_DAY", "22015:TOO_LARGE")
    ex("SINTEGER", 0, "INTERVAL_DAY", "22015:TOO_LARGE", tm={"l": 0})
    ex("SSMALLINT", -5, "INTERVAL_MINUTE", "-", "5-")
    ex("BIT", 1, "INTERVAL_DAY", "-", "1+")
    ex("SINTEGER", 42, "INTERVAL_SECOND", "-", "42,0+")
    ex("DECIMAL", "-0.5", "INTERVAL_HOUR", "01S07:ROUNDED_DOWN", "0-")
    ex("DOUBLE", -0.5, "INTERVAL_HOUR", "01S07:ROUNDED_DOWN", "0-")
    ex("DECIMAL", "7.000", "INTERVAL_HOUR", "-", "7+")
    ex("DECIMAL", "7.000", "INTERVAL_SECOND", "01S07:ROUNDED_DOWN", "7,0+", tm={"p": 2})
    ex("DECIMAL", "1.5", "INTERVAL_SECOND", "-", "1,500000+", tm={"p": 6})
    ex("DECIMAL", "1.1234567", "INTERVAL_SECOND", "01S07:ROUNDED_DOWN", "1,123456+", tm={"p": 6})
    ex("DOUBLE", 2.5, "INTERVAL_SECOND", "-", "2,500000+", tm={"p": 6})
    ex("DOUBLE", 2.5, "INTERVAL_MINUTE", "01S07:ROUNDED_DOWN", "2+")
    ex("DOUBLE", 12.345678, "INTERVAL_SECOND", "-", "12,345677+", tm={"p": 6})
    ex("DOUBLE", math.nan, "INTERVAL_DAY", "22015:TOO_LARGE")
    ex("DOUBLE", math.inf, "INTERVAL_DAY", "22015:TOO_LARGE")
    ex("DOUBLE", -math.inf, "INTERVAL_DAY", "22015:TOO_LARGE")
    ex("SBIGINT", 5000000000, "INTERVAL_DAY", "22015:TOO_LARGE", tm={"l": 9})
    ex("SINTEGER", 1, "INTERVAL_DAY_TO_HOUR", "22015:INVALID")
    ex("SINTEGER", None, "INTERVAL_DAY_TO_HOUR", "22015:INVALID")
    # Intervals into text and numbers.
    ex("INTERVAL_DAY_TO_HOUR", ([0, 0, 0, 0], 0, False), "CHAR", "-", hexs(b"0 00"))
    ex("INTERVAL_DAY_TO_HOUR", ([0, 0, 0, 0], 0, False), "CHAR", "-", hexs(b"00 00"), flags="P")
    ex("INTERVAL_DAY_TO_HOUR", ([3, 4, 0, 0], 0, False), "CHAR", "-", hexs(b"3 04"), 4)
    ex("INTERVAL_DAY_TO_HOUR", ([3, 4, 0, 0], 0, True), "CHAR", "-", hexs(b"-03 04"), flags="P")
    ex("INTERVAL_DAY_TO_HOUR", ([0, 5, 0, 0], 0, True), "CHAR", "-", hexs(b"-000 05"), flags="P", sm={"l": 3})
    ex("INTERVAL_DAY_TO_MINUTE", ([1, 2, 3, 0], 0, False), "CHAR", "-", hexs(b"1 02:03"))
    ex("INTERVAL_HOUR_TO_MINUTE", ([0, 27, 5, 0], 0, False), "CHAR", "-", hexs(b"0027:05"), flags="P", sm={"l": 4})
    ex("INTERVAL_DAY_TO_SECOND", ([1, 2, 3, 4], 0, False), "CHAR", "-", hexs(b"1 02:03:04"), 10, sm={"p": 0})
    ex("INTERVAL_DAY_TO_SECOND", ([1, 2, 3, 4], 5, False), "CHAR", "-", hexs(b"1 02:03:04.000005"), sm={"p": 6})
    ex("INTERVAL_DAY_TO_SECOND", ([1, 2, 3, 4], 0, False), "CHAR", "-", hexs(b"1 02:03:04.000"), sm={"p": 3})
    ex("INTERVAL_MINUTE_TO_SECOND", ([0, 0, 75, 6], 250, False), "CHAR", "-", hexs(b"75:06.250"), sm={"p": 3})
    ex("INTERVAL_MINUTE_TO_SECOND", ([0, 0, 75, 6], 250, False), "CHAR", "EXC:NumToStrConvFailed", sm={"p": 2})
    ex("INTERVAL_HOUR_TO_MINUTE", ([0, 123, 0, 0], 0, False), "CHAR", "22015:LEADING")
    ex("INTERVAL_HOUR_TO_MINUTE", ([0, 0, 0, 0], 0, False), "CHAR", "22015:LEADING", sm={"l": 0})
    ex("INTERVAL_DAY_TO_HOUR", ([0, 24, 0, 0], 0, False), "CHAR", "22015:INVALID")
    ex("INTERVAL_DAY_TO_SECOND", ([0, 0, 0, 60], 0, False), "CHAR", "22015:INVALID")
    ex("INTERVAL_DAY_TO_HOUR", ([3, 4, 0, 0], 0, False), "WCHAR", "-", "3300200030003400", 8)
    ex("INTERVAL_DAY_TO_HOUR", ([3, 4, 0, 0], 0, False), "WCHAR", "-", "0033002000300034", tm={"e": ENC_UTF16_BE})
    ex("INTERVAL_DAY_TO_HOUR", ([3, 4, 0, 0], 0, False), "WCHAR", "-", conv=16, tm={"e": ENC_UTF32_LE})
    ex("INTERVAL_DAY_TO_HOUR", ([3, 4, 0, 0], 0, False), "WCHAR", "-", conv=4, tm={"e": ENC_UTF8})
    ex("INTERVAL_DAY_TO_HOUR", None, "SINTEGER", "07006", conv=4)
    ex("INTERVAL_DAY_TO_HOUR", None, "DECIMAL", "07006", conv=68)
    ex("INTERVAL_DAY", ([5, 0, 0, 0], 0, False), "CHAR", "-", hexs(b"5"))
    ex("INTERVAL_DAY", ([5, 0, 0, 0], 0, False), "CHAR", "-", hexs(b"05"), flags="P")
    ex("INTERVAL_DAY", ([5, 0, 0, 0], 0, True), "CHAR", "-", hexs(b"-05"), flags="P")
    ex("INTERVAL_DAY", ([123, 0, 0, 0], 0, False), "CHAR", "22015:LEADING")
    ex("INTERVAL_YEAR_TO_MONTH", ([1, 2, 0, 0], 0, False), "CHAR", "-", hexs(b"1-02"))
    ex("INTERVAL_YEAR_TO_MONTH", ([0, 0, 0, 0], 0, False), "CHAR", "-", hexs(b"0-00"))
    ex("INTERVAL_YEAR_TO_MONTH", ([1, 2, 0, 0], 0, False), "CHAR", "-", hexs(b"001-02"), flags="P", sm={"l": 3})
    ex("INTERVAL_YEAR_TO_MONTH", ([1, 12, 0, 0], 0, False), "CHAR", "22015:INVALID")
    ex("INTERVAL_SECOND", ([0, 0, 0, 5], 1234, False), "CHAR", "-", hexs(b"5.001234"), 8, sm={"p": 6})
    ex("INTERVAL_SECOND", ([0, 0, 0, 5], 1234, False), "WCHAR", "-", conv=16, sm={"p": 6})
    ex("INTERVAL_SECOND", ([0, 0, 0, 5], 1234, False), "WCHAR", "-", conv=32, sm={"p": 6}, tm={"e": ENC_UTF32_BE})
    ex("INTERVAL_SECOND", ([0, 0, 0, 5], 0, False), "CHAR", "-", hexs(b"5"), sm={"p": 0})
    ex("INTERVAL_SECOND", ([0, 0, 0, 12], 5, False), "CHAR", "-", hexs(b"12.5"), sm={"p": 1})
    ex("INTERVAL_MINUTE", ([0, 0, 128, 0], 0, True), "STINYINT", "-", "80")
    ex("INTERVAL_MINUTE", ([0, 0, 129, 0], 0, True), "STINYINT", "22003:TOO_SMALL")
    ex("INTERVAL_MINUTE", ([0, 0, 128, 0], 0, False), "STINYINT", "22003:TOO_LARGE")
    ex("INTERVAL_MINUTE", ([0, 0, 0, 0], 0, True), "UINTEGER", "22003:TOO_SMALL")
    ex("INTERVAL_MINUTE", ([0, 0, 99, 0], 0, True), "SBIGINT", "-", n("SBIGINT", -99))
    ex("INTERVAL_SECOND", ([0, 0, 0, 1], 500000, False), "SINTEGER", "01S07:ROUNDED_DOWN", n("SINTEGER", 1))
    ex("INTERVAL_SECOND", ([0, 0, 0, 1], 500000, True), "SINTEGER", "01S07:ROUNDED_UP", n("SINTEGER", -1))
    ex("INTERVAL_SECOND", ([0, 0, 0, 1], 50000, False), "DECIMAL", "01S07:ROUNDED_DOWN", "105e-2", tm={"p": 10, "s": 2})
    ex("INTERVAL_SECOND", ([0, 0, 0, 1], 0, False), "DECIMAL", "01S07:ROUNDED_DOWN", "100e-2", tm={"p": 10, "s": 2})
    ex("INTERVAL_SECOND", ([0, 0, 0, 1], 50000, False), "DECIMAL", "-", "1050000e-6", tm={"p": 12, "s": 6})
    ex("INTERVAL_SECOND", ([0, 0, 0, 1], 5, False), "DECIMAL", "-", "15000e-4", sm={"p": 1}, tm={"p": 10, "s": 4})
    ex("INTERVAL_SECOND", ([0, 0, 0, 123], 0, False), "DECIMAL", "22003:TOO_LARGE", tm={"p": 4, "s": 2})
    ex("INTERVAL_HOUR", ([0, 7, 0, 0], 0, False), "DECIMAL", "-", "7e0", tm={"p": 10, "s": 2})
    ex("INTERVAL_YEAR_TO_MONTH", None, "SSMALLINT", "07006", conv=2)
    # Intervals into intervals.
    ex("INTERVAL_DAY_TO_HOUR", ([2, 5, 0, 0], 0, False), "INTERVAL_HOUR", "-", "53+", 8)
    ex("INTERVAL_DAY_TO_HOUR", ([2, 5, 0, 0], 0, False), "INTERVAL_HOUR", "22015:TOO_LARGE", "53+", 8, tm={"l": 1})
    ex("INTERVAL_DAY_TO_HOUR", ([1, 3, 0, 0], 0, True), "INTERVAL_DAY", "22015:INVALID", "1-")
    ex("INTERVAL_DAY_TO_HOUR", ([1, 3, 0, 0], 0, True), "INTERVAL_DAY", "22015:TOO_SMALL", tm={"l": 0})
    ex("INTERVAL_DAY", ([150, 0, 0, 0], 0, False), "INTERVAL_DAY", "22015:TOO_LARGE")
    ex("INTERVAL_HOUR", ([0, 5, 0, 0], 0, True), "INTERVAL_DAY", "22015:INVALID", "0-")
    ex("INTERVAL_HOUR", ([0, 48, 0, 0], 0, False), "INTERVAL_DAY", "-", "2+")
    ex("INTERVAL_HOUR", ([0, 49, 0, 0], 0, False), "INTERVAL_DAY", "22015:INVALID", "2+")
    ex("INTERVAL_HOUR", ([0, 49, 0, 0], 0, False), "INTERVAL_DAY_TO_HOUR", "-", "2,1+")
    ex("INTERVAL_MINUTE", ([0, 0, 1505, 0], 0, False), "INTERVAL_DAY_TO_MINUTE", "-", "1,1,5+")
    ex("INTERVAL_SECOND", ([0, 0, 0, 90061], 5, False), "INTERVAL_DAY_TO_SECOND", "-", "1,1,1,1,500+",
       sm={"p": 1}, tm={"p": 3})
    ex("INTERVAL_DAY_TO_SECOND", ([0, 0, 0, 5], 123456, False), "INTERVAL_SECOND", "01S07:ROUNDED_DOWN", "5,123+",
       sm={"p": 6}, tm={"p": 3})
    ex("INTERVAL_DAY_TO_SECOND", ([0, 0, 0, 5], 123456, True), "INTERVAL_SECOND", "01S07:ROUNDED_UP", "5,123-",
       sm={"p": 6}, tm={"p": 3})
    ex("INTERVAL_DAY_TO_SECOND", ([0, 0, 0, 5], 123000, False), "INTERVAL_SECOND", "-", "5,123+", sm={"p": 6}, tm={"p": 3})
    ex("INTERVAL_DAY_TO_SECOND", ([1, 2, 3, 0], 0, False), "INTERVAL_DAY_TO_MINUTE", "-", "1,2,3+")
    ex("INTERVAL_DAY_TO_SECOND", ([1, 2, 3, 0], 1, False), "INTERVAL_DAY_TO_MINUTE", "22015:INVALID")
    ex("INTERVAL_DAY", ([5, 0, 0, 0], 0, False), "INTERVAL_SECOND", "-", "432000,0+", tm={"l": 6, "p": 0})
    ex("INTERVAL_DAY", ([5, 0, 0, 0], 0, False), "INTERVAL_SECOND", "22015:TOO_LARGE")
    ex("INTERVAL_DAY", ([100000, 0, 0, 0], 0, False), "INTERVAL_SECOND", "22015:TOO_LARGE", tm={"l": 9})
    ex("INTERVAL_YEAR_TO_MONTH", ([2, 3, 0, 0], 0, False), "INTERVAL_MONTH", "-", "27+")
    ex("INTERVAL_YEAR_TO_MONTH", ([2, 3, 0, 0], 0, False), "INTERVAL_YEAR", "22015:INVALID", "2+")
    ex("INTERVAL_MONTH", ([0, 27, 0, 0], 0, False), "INTERVAL_YEAR_TO_MONTH", "-", "2,3+")
    ex("INTERVAL_DAY_TO_HOUR", ([1, 30, 0, 0], 0, False), "INTERVAL_DAY_TO_HOUR", "-", "1,30+")
    ex("INTERVAL_DAY_TO_HOUR", ([1, 30, 0, 0], 0, False), "INTERVAL_HOUR", "-", "54+")
    ex("INTERVAL_MINUTE", ([0, 0, 2, 0], 0, True), "INTERVAL_SECOND", "-", "120,0-", tm={"l": 3})
    ex("INTERVAL_MINUTE", ([0, 0, 2, 0], 0, True), "INTERVAL_SECOND", "22015:TOO_SMALL")
    if failures:
        sys.stderr.write("the model gives other outcomes than the examples:\n" + "\n".join(failures) + "\n")
        sys.exit(1)


if __name__ == "__main__":
    check_examples()
    main()
