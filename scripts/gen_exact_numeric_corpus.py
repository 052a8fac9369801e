#!/usr/bin/python3
# Writes tests/support/data/exact_numeric_corpus.txt: exact-numeric cases with their results as
# Python's decimal module computes them. Run once; the output is checked in.
#   P text result          parse, then ToString with the leading zero ("ERR" when refused)
#   C a b sign             Compare
#   + a b result, - a b result, * a b result, / a b result, % a b result ("ERR" when refused)
#   R a scale result       Round half up;  T a scale result  Truncate
#   D hexdouble result     FromDouble;     F hexfloat result FromSingle (the float's value)
#   G text hexdouble       ToDouble;       S text hexfloat   ToSingle ("ERR" when out of range)
import decimal
import fractions
import os
import random
import struct
from decimal import Decimal, ROUND_DOWN, ROUND_HALF_UP

decimal.getcontext().prec = 1000
decimal.getcontext().Emax = 10 ** 6
decimal.getcontext().Emin = -10 ** 6
rng = random.Random(20261217)
MAX_DIGITS = 134


def fmt(d):
    text = format(d, "f")
    if d == 0 and text.startswith("-"):
        text = text[1:]
    if d.as_tuple().exponent > 0 and d == 0:
        text = "0"
    return text


def rand_text(max_digits=40):
    n = rng.randint(1, max_digits)
    digits = "".join(rng.choice("0123456789") for _ in range(n))
    if rng.random() < 0.7 and n > 1:
        cut = rng.randint(0, n)
        digits = digits[:cut] + "." + digits[cut:]
        if digits == ".":
            digits = "0.5"
    sign = rng.choice(["", "", "-", "+"])
    text = sign + digits
    if rng.random() < 0.15:
        text += rng.choice(["e", "E"]) + rng.choice(["", "-", "+"]) + str(rng.randint(0, 12))
    return text


def significant(text):
    body = text.lstrip("+-").split("e")[0].split("E")[0]
    has_point = "." in body
    digits = body.replace(".", "").lstrip("0")
    if not has_point:
        digits = digits.rstrip("0") if len(digits) >= 2 else digits
    return len(digits)


def magnitude_bits(d):
    t = d.as_tuple()
    return int("".join(map(str, t.digits)) or "0").bit_length()


def parsed(text):
    # Our value: trailing zeros of a pointless integer text move into the exponent (same value).
    return Decimal(text)


def digits_of(d):
    return len(d.as_tuple().digits)


lines = []
values = []
for _ in range(250):
    text = rand_text()
    if significant(text) > MAX_DIGITS:
        lines.append("P %s ERR" % text)
        continue
    d = parsed(text)
    lines.append("P %s %s" % (text, fmt(d)))
    values.append((text, d))
for _ in range(20):
    text = "9" * rng.randint(130, 140)
    lines.append("P %s %s" % (text, fmt(Decimal(text)) if len(text) <= MAX_DIGITS else "ERR"))

# Our stored exponent: a text without a point moves trailing zeros into the exponent.
def stored_exponent(text, d):
    body = text.lstrip("+-").split("e")[0].split("E")[0]
    exp_part = 0
    lower = text.lower()
    if "e" in lower:
        exp_part = int(lower.split("e")[1])
    if "." in body:
        return -len(body.split(".")[1]) + exp_part if d != 0 else (0 if exp_part else -len(body.split(".")[1]))
    stripped = body.lstrip("0")
    if stripped == "":
        return exp_part
    zeros = len(stripped) - len(stripped.rstrip("0")) if len(stripped) >= 2 else 0
    return zeros + exp_part


def coefficient(d, exponent):
    return int((abs(d) / (Decimal(10) ** exponent)).to_integral_value())


for _ in range(250):
    (ta, a), (tb, b) = rng.choice(values), rng.choice(values)
    ea, eb = stored_exponent(ta, a), stored_exponent(tb, b)
    ca, cb = coefficient(a, ea), coefficient(b, eb)
    lines.append("C %s %s %d" % (ta, tb, (a > b) - (a < b)))
    for op in "+-":
        # Alignment raises the operand with the larger exponent; refused beyond 134 digits.
        raised, diff = (ca, ea - eb) if ea > eb else (cb, eb - ea)
        if ea != eb and raised != 0 and len(str(raised)) + diff > MAX_DIGITS:
            lines.append("%s %s %s ERR" % (op, ta, tb))
            continue
        r = a + b if op == "+" else a - b
        r = r.quantize(Decimal(1).scaleb(min(ea, eb))) if r != 0 else Decimal(0).scaleb(min(ea, eb))
        lines.append("%s %s %s %s" % (op, ta, tb, fmt(r)))
    if (ca * cb).bit_length() > 448:
        lines.append("* %s %s ERR" % (ta, tb))
    else:
        lines.append("* %s %s %s" % (ta, tb, fmt((a * b).quantize(Decimal(1).scaleb(ea + eb))) if a * b != 0
                                      else "0" if ea + eb >= 0 else "0." + "0" * (-(ea + eb))))
    if b != 0 and a != 0 and ca != cb:
        d1 = len(str(ca))
        e = ea - (MAX_DIGITS - d1) - eb
        q = (a / b).quantize(Decimal(1).scaleb(e), rounding=ROUND_DOWN)
        lines.append("/ %s %s %s" % (ta, tb, fmt(q)))
    if b != 0 and a != 0:
        diff = abs(ea - eb)
        raised = ca if ea > eb else cb
        if raised * 10 ** diff >= 2 ** 448:
            lines.append("%% %s %s ERR" % (ta, tb))
        else:
            lines.append("%% %s %s %s" % (ta, tb, fmt(a % b)))
    s = rng.randint(-5, 30)
    if ca * 10 ** max(0, s + ea) < 2 ** 448:
        lines.append("R %s %d %s" % (ta, s, fmt(a.quantize(Decimal(1).scaleb(-s), rounding=ROUND_HALF_UP))))
        lines.append("T %s %d %s" % (ta, s, fmt(a.quantize(Decimal(1).scaleb(-s), rounding=ROUND_DOWN))))


def round_sig(d, n):
    if d == 0:
        return Decimal(0)
    digits = digits_of(d)
    if digits <= n:
        return d
    exponent = d.as_tuple().exponent + (digits - n)
    return d.quantize(Decimal(1).scaleb(exponent), rounding=ROUND_HALF_UP)


def expansion(x, single):
    # The decimal the conversion builds: significand x 2^e written as m x 5^k x 10^-k, digits kept.
    if single:
        bits = struct.unpack("<I", struct.pack("<f", x))[0]
        biased, fraction, width, bias = (bits >> 23) & 0xFF, bits & ((1 << 23) - 1), 23, 150
        sign = bits >> 31
    else:
        bits = struct.unpack("<Q", struct.pack("<d", x))[0]
        biased, fraction, width, bias = (bits >> 52) & 0x7FF, bits & ((1 << 52) - 1), 52, 1075
        sign = bits >> 63
    m = fraction if biased == 0 else fraction | (1 << width)
    e = (1 - bias) if biased == 0 else biased - bias
    if e >= 0:
        d = Decimal(m * 2 ** e)
    else:
        d = Decimal(m * 5 ** (-e)).scaleb(e)
    return -d if sign else d


for _ in range(200):
    # Binary exponents inside the exact range of the conversion.
    m = rng.getrandbits(53) | (1 << 52)
    e = rng.randint(-160, 330)
    x = float(fractions.Fraction(m) * fractions.Fraction(2) ** e) * rng.choice([1, -1])
    lines.append("D %s %s" % (x.hex(), fmt(round_sig(expansion(x, False), 17))))
    f = struct.unpack("f", struct.pack("f", x if abs(x) < 3e38 else x / 2 ** 300))[0]
    if f != 0:
        lines.append("F %s %s" % (f.hex(), fmt(round_sig(expansion(f, True), 9))))


def nearest_single(q):
    # Round to nearest, ties up on the magnitude, subnormals kept; None beyond the range.
    if q == 0:
        return 0.0
    sign = -1 if q < 0 else 1
    q = abs(q)
    e = q.numerator.bit_length() - q.denominator.bit_length()
    while fractions.Fraction(2) ** e > q:
        e -= 1
    while fractions.Fraction(2) ** (e + 1) <= q:
        e += 1
    e = max(e, -126)
    scaled = q / fractions.Fraction(2) ** (e - 23)
    m = int(scaled)
    if scaled - m >= fractions.Fraction(1, 2):
        m += 1
    if m == 1 << 24:
        m >>= 1
        e += 1
    if e > 127:
        return None
    return sign * float(fractions.Fraction(m) * fractions.Fraction(2) ** (e - 23))


for _ in range(200):
    mantissa = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 30))).lstrip("0") or "7"
    exponent = rng.randint(-60, 45)
    text = "%s%se%d" % (rng.choice(["", "-"]), mantissa, exponent)
    d = Decimal(text)
    lines.append("G %s %s" % (text, float(d).hex()))
    single = nearest_single(fractions.Fraction(d))
    lines.append("S %s %s" % (text, "ERR" if single is None or (single == 0 and d != 0) else single.hex()))

for _ in range(40):
    # Long integer mantissas ending in zeros, beyond the digits the parser holds, with exponents:
    # the zeros are counted back from the mantissa's end, not from the exponent's.
    length = rng.randint(136, 160)
    head = rng.choice("123456789") + "".join(rng.choice("0123456789") for _ in range(rng.randint(0, 139)))
    body = (head + "0" * length)[:length]
    if rng.random() < 0.4:
        body = body[:-1] + rng.choice("123456789")
    exponent = rng.choice([rng.randint(0, 200), 10 * rng.randint(0, 20), 100])
    text = "%s%se%s%d" % (rng.choice(["", "-"]), body, rng.choice(["", "-", "+"]), exponent)
    # The parser keeps those zeros in the exponent, as normalize does.
    lines.append("P %s %s" % (text, "ERR" if significant(text) > MAX_DIGITS else fmt(Decimal(text).normalize())))

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "..", "tests", "support", "data", "exact_numeric_corpus.txt"), "w") as out:
    out.write("\n".join(lines) + "\n")
