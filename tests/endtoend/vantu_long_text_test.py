"""Long text values of the warehouse driver read with SQLGetData in parts through unixODBC, against
the stand-in: from STRING columns described as SQL_VARCHAR and as SQL_WVARCHAR (UseWVarChar=1), as
SQL_C_CHAR and SQL_C_WCHAR, in buffers of several sizes down to one code unit and its terminator.
Each truncated part fills its buffer with every whole code unit that fits before the terminator (a
character split between two parts where the room ends inside it: a UTF-16 surrogate pair, a UTF-8
sequence) and writes nothing after the terminator; the parts join to the value; a truncated part
tells the bytes still to come or SQL_NO_TOTAL, the last part its own length, and a call after it
SQL_NO_DATA. Two rows whose values have the same length but other characters, and two columns of
one row, show that each value is read from its own start. Short values of many rows, read whole,
cut by one character, after a length probe and without an indicator, as SQL_C_CHAR and as
SQL_C_WCHAR, keep the same answers on every row (the seeded result, its values from the stand-in's
tables). Through pyodbc, which takes a truncated part as its buffer less the terminator, text with
characters beyond the basic plane of lengths around its 4096-byte parts comes back exactly, read as
it reads by default and as UTF-8 SQL_C_CHAR; a SQLGetData loop with room for one code unit makes
progress and ends; and a bound column cut by its buffer is filled the same way. A value read as its
default C type fits the column's SQL_DESC_OCTET_LENGTH under unixODBC and iODBC."""
import ctypes
import sys

import vantu_dm as vs
import jobs_routes as j  # noqa: E402  (the seeded values, on the path vantu_dm sets)

# One-, two-, three- and four-byte characters; ten bytes as UTF-8 and as UTF-16.
GROUP = "a\u00e9\u20ac\U0001F600"
OTHER = "\U0001F600\u20ac\u00e9b"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def text_sql(groups, first):
    """A SQLite expression of `groups` copies of GROUP, or of OTHER when `first` is false."""
    chars = "'a' || char(233, 8364, 128512)" if first else "char(128512, 8364, 233) || 'b'"
    return "replace(hex(zeroblob(%d)), '00', %s)" % (groups, chars)


def encoded(text, c_type):
    return text.encode("utf-16-le" if c_type == vs.SQL_C_WCHAR else "utf-8")


def part_bytes(raw, unit):
    """The bytes before the terminator (the values hold no NUL): a value read whole."""
    for at in range(0, len(raw) - unit + 1, unit):
        if raw[at:at + unit] == b"\0" * unit:
            return raw[:at]
    return raw


FILL = b"\xAA"


def read_parts(odbc, column, c_type, size, limit=None):
    """The bytes of the cell read in parts of a buffer of `size` bytes (at most `limit` parts), and
    a description of the first thing wrong with the parts' contents, return codes and lengths."""
    unit = 2 if c_type == vs.SQL_C_WCHAR else 1
    room = (size // unit - 1) * unit  # the whole code units before the terminator
    indicator = vs.SQLLEN()
    data = b""
    told = []  # (bytes received before a truncated part, the length it told)
    while limit is None or len(told) < limit:
        buffer = ctypes.create_string_buffer(FILL * size, size)
        rc = odbc.dm.lib.SQLGetData(odbc.statement.h, column, c_type, buffer, size, ctypes.byref(indicator))
        if rc == vs.SQL_SUCCESS_WITH_INFO:
            raw = buffer.raw
            if raw[room:room + unit] != b"\0" * unit or raw[room + unit:] != FILL * (size - room - unit):
                return data, "the part after %d bytes is not %d bytes and its terminator: %r" % (
                    len(data), room, raw[max(0, room - 8):])
            told.append((len(data), indicator.value))
            data += raw[:room]
            continue
        if rc != vs.SQL_SUCCESS:
            return data, "return code %d after %d bytes %s" % (rc, len(data),
                                                               odbc.dm.diag(vs.SQL_HANDLE_STMT, odbc.statement.h))
        if indicator.value != len(part_bytes(buffer.raw, unit)) or indicator.value > room:
            return data, "the last part told %d" % indicator.value
        data += buffer.raw[:indicator.value]
        rc = odbc.dm.lib.SQLGetData(odbc.statement.h, column, c_type, buffer, size, ctypes.byref(indicator))
        if rc != vs.SQL_NO_DATA:
            return data, "a call after the last part returned %d" % rc
        for before, length in told:
            if length not in (vs.SQL_NO_TOTAL, len(data) - before):
                return data, "a part after %d bytes told %d" % (before, length)
        break
    return data, ""


def long_values(run):
    # 40000 bytes a value, in up to 40000 parts.
    groups = 4000
    value = GROUP * groups
    other = OTHER * groups
    for wide in (0, 1):
        odbc = vs.Odbc(vs.connection_string(run, dsn="vantu", UseWVarChar=wide))
        for c_type in (vs.SQL_C_CHAR, vs.SQL_C_WCHAR):
            for size in ((2, 5, 8, 13, 4096) if c_type == vs.SQL_C_CHAR else (4, 7, 10, 14, 4096)):
                where = "UseWVarChar=%d, C type %d, buffer %d" % (wide, c_type, size)
                odbc.close_cursor_if_open()
                odbc.execute("SELECT %s AS s, %s AS t UNION ALL SELECT %s, %s" % (
                    text_sql(groups, True), text_sql(groups, False), text_sql(groups, False), text_sql(groups, True)))
                check(odbc.fetch(), where + ": no first row")
                # The first column read in part only, then the second one whole.
                data, wrong = read_parts(odbc, 1, c_type, size, limit=3)
                check(not wrong and encoded(value, c_type).startswith(data), where + ": first column " + wrong)
                data, wrong = read_parts(odbc, 2, c_type, size)
                check(not wrong and data == encoded(other, c_type), where + ": second column " + wrong)
                check(odbc.fetch(), where + ": no second row")
                data, wrong = read_parts(odbc, 1, c_type, size)
                check(not wrong and data == encoded(other, c_type), where + ": second row " + wrong)
        odbc.close()


def get_data(odbc, column, c_type, buffer, size, indicator):
    """SQLGetData's return code, and the SQLSTATE of its first record after an error."""
    rc = odbc.dm.lib.SQLGetData(odbc.statement.h, column, c_type, buffer, size,
                                None if indicator is None else ctypes.byref(indicator))
    states = odbc.dm.diag(vs.SQL_HANDLE_STMT, odbc.statement.h) if rc in (vs.SQL_ERROR, vs.SQL_SUCCESS_WITH_INFO) else []
    return rc, (states[0][0] if states else "")


def short_values(run):
    seed, rows = 7, 240
    values = j.seeded_values(seed)
    odbc = vs.Odbc(vs.connection_string(run, dsn="vantu", RowsFetchedPerBlock=50, **vs.PAGE_ROAD))
    odbc.execute("SELECT * FROM generated.rows_%d_seed_%d" % (rows, seed))
    indicator = vs.SQLLEN()
    for row in range(rows):
        check(odbc.fetch(), "row %d is missing" % row)
        where = "row %d" % row
        number = ctypes.c_longlong()
        rc, _ = get_data(odbc, 1, vs.SQL_C_SBIGINT, ctypes.byref(number), 8, indicator)
        check(rc == vs.SQL_SUCCESS and number.value == row and indicator.value == 8, where + ": id %d" % number.value)
        rc, _ = get_data(odbc, 1, vs.SQL_C_SBIGINT, ctypes.byref(number), 8, indicator)
        check(rc == vs.SQL_NO_DATA, where + ": the id again returned %d" % rc)
        flag = ctypes.c_ubyte()
        expected_flag = values[3][row % j.SEEDED_SIZES[3]]
        rc, state = get_data(odbc, 5, vs.SQL_C_BIT, ctypes.byref(flag), 1, None)
        check((rc, state) == ((vs.SQL_ERROR, "22002") if expected_flag is None else (vs.SQL_SUCCESS, "")) and
              (expected_flag is None or flag.value == int(expected_flag)), where + ": flag %d %s" % (rc, state))

        # Each way of reading the text in turn, as SQL_C_CHAR and as SQL_C_WCHAR.
        text = values[2][row % j.SEEDED_SIZES[2]]
        c_type, unit = ((vs.SQL_C_CHAR, 1), (vs.SQL_C_WCHAR, 2))[(row // 4) % 2]
        data = None if text is None else encoded(text, c_type)
        mode = row % 4
        size = {0: len(data or b"") + unit, 1: max(unit, len(data or b"")), 2: 0, 3: 64}[mode]
        buffer = ctypes.create_string_buffer(max(size, unit))
        rc, state = get_data(odbc, 4, c_type, buffer, size, None if mode == 3 else indicator)
        where += " (C type %d, text %r, buffer %d)" % (c_type, text, size)
        if mode == 3:
            check((rc, state) == ((vs.SQL_ERROR, "22002") if data is None else (vs.SQL_SUCCESS, "")) and
                  (data is None or part_bytes(buffer.raw, unit) == data),
                  where + ": without an indicator %d %s" % (rc, state))
            continue
        if data is None:
            check(rc == vs.SQL_SUCCESS and indicator.value == vs.SQL_NULL_DATA, where + ": NULL %d" % rc)
        elif mode == 2:
            # A length probe, then the value from its start.
            check(rc == vs.SQL_SUCCESS_WITH_INFO and indicator.value in (len(data), vs.SQL_NO_TOTAL),
                  where + ": probe %d %d" % (rc, indicator.value))
            buffer = ctypes.create_string_buffer(128)
            rc, _ = get_data(odbc, 4, c_type, buffer, 128, indicator)
            check(rc == vs.SQL_SUCCESS and buffer.raw[:indicator.value] == data and indicator.value == len(data),
                  where + ": after the probe %d %r" % (rc, buffer.raw[:max(0, indicator.value)]))
        elif mode == 1 and data:
            # One character short: the terminator takes its place; the full length or no total is told.
            check((rc, state) == (vs.SQL_SUCCESS_WITH_INFO, "01004") and
                  indicator.value in (len(data), vs.SQL_NO_TOTAL) and
                  buffer.raw[:len(data) - unit] == data[:-unit], where + ": cut %d %s %d" % (rc, state, indicator.value))
            rest = ctypes.create_string_buffer(64)
            rc, _ = get_data(odbc, 4, c_type, rest, 64, indicator)
            check(rc == vs.SQL_SUCCESS and rest.raw[:unit] == data[-unit:] and indicator.value == unit,
                  where + ": the rest %d %r" % (rc, rest.raw[:unit]))
        else:
            check(rc == vs.SQL_SUCCESS and buffer.raw[:len(data)] == data and indicator.value == len(data) and
                  buffer.raw[len(data):len(data) + unit] == b"\0" * unit,
                  where + ": whole %d %r %d" % (rc, buffer.raw, indicator.value))
        rc, _ = get_data(odbc, 4, c_type, buffer, max(size, unit), indicator)
        check(rc == vs.SQL_NO_DATA, where + ": the text again returned %d" % rc)
    check(not odbc.fetch(), "a row after the last")
    odbc.close()


EMOJI = "\U0001F600"


def pyodbc_texts(run):
    """Texts beyond the basic plane through pyodbc, which reads long text in parts of 4096 bytes
    and takes a truncated part as the buffer less its terminator: as it reads by default and as
    UTF-8 SQL_C_CHAR, from columns described narrow and wide, each text comes back exactly."""
    import pyodbc
    pyodbc.pooling = False
    texts = [EMOJI * 2000, EMOJI * 4000 + "z"]
    # A pair across the end of a part of UTF-16 (2047 units before the terminator, the second part
    # ends after 4094) or of UTF-8 (4095 bytes), or one unit or byte either side of it.
    for prefix in list(range(2044, 2049)) + list(range(4090, 4097)):
        texts.append("a" * prefix + EMOJI * 2 + "z")
    # Mixed text (5 UTF-16 units and 10 UTF-8 bytes a group) of lengths around one and two parts.
    for groups in (409, 410, 818, 819):
        for tail in ("", "x", EMOJI, "\u20ac" + EMOJI):
            texts.append(GROUP * groups + tail)
    for wide in (0, 1):
        for narrow in (False, True):
            where = "pyodbc, UseWVarChar=%d%s" % (wide, ", SQL_C_CHAR" if narrow else "")
            connection = pyodbc.connect(vs.connection_string(run, dsn="vantu", UseWVarChar=wide), autocommit=True)
            if narrow:
                connection.setdecoding(pyodbc.SQL_CHAR, encoding="utf-8", ctype=pyodbc.SQL_CHAR)
                connection.setdecoding(pyodbc.SQL_WCHAR, encoding="utf-8", ctype=pyodbc.SQL_CHAR)
            cursor = connection.cursor()
            for text in texts:
                try:
                    got = cursor.execute("SELECT ? AS v", text).fetchone()[0]
                except (pyodbc.Error, UnicodeDecodeError) as e:
                    check(False, "%s, %d characters: %s" % (where, len(text), e))
                    continue
                first = next((i for i in range(min(len(got), len(text))) if got[i] != text[i]), None)
                check(got == text, "%s: %d characters came back as %d, first difference at %s" % (
                    where, len(text), len(got), first))
            connection.close()


def one_unit_parts(run):
    """A buffer with room for one code unit and its terminator: every SQLGetData call gives one unit
    (half of a surrogate pair, one byte of a UTF-8 sequence) and the loop ends with the value."""
    text = EMOJI * 5 + "a\u00e9" + EMOJI
    for wide in (0, 1):
        odbc = vs.Odbc(vs.connection_string(run, dsn="vantu", UseWVarChar=wide))
        for c_type, size in ((vs.SQL_C_WCHAR, 4), (vs.SQL_C_CHAR, 2)):
            where = "UseWVarChar=%d, C type %d, buffer %d" % (wide, c_type, size)
            expected = encoded(text, c_type)
            unit = size // 2
            odbc.close_cursor_if_open()
            odbc.execute("SELECT '%s' AS v" % text)
            check(odbc.fetch(), where + ": no row")
            indicator = vs.SQLLEN()
            data = b""
            rc = vs.SQL_SUCCESS_WITH_INFO
            calls = 0
            while rc == vs.SQL_SUCCESS_WITH_INFO and calls <= len(expected):
                buffer = ctypes.create_string_buffer(FILL * size, size)
                rc = odbc.dm.lib.SQLGetData(odbc.statement.h, 1, c_type, buffer, size, ctypes.byref(indicator))
                calls += 1
                if rc in (vs.SQL_SUCCESS, vs.SQL_SUCCESS_WITH_INFO):
                    if buffer.raw[unit:] != b"\0" * unit or indicator.value not in (
                            vs.SQL_NO_TOTAL, len(expected) - len(data)):
                        check(False, "%s: call %d wrote %r, told %d" % (where, calls, buffer.raw, indicator.value))
                        break
                    data += buffer.raw[:unit]
            check(rc == vs.SQL_SUCCESS and calls * unit == len(expected) and data == expected,
                  "%s: %d calls ended with %d and %r" % (where, calls, rc, data))
            rc = odbc.dm.lib.SQLGetData(odbc.statement.h, 1, c_type, buffer, size, ctypes.byref(indicator))
            check(rc == vs.SQL_NO_DATA, where + ": a call after the last part returned %d" % rc)
        odbc.close()


def bound_parts(run):
    """A bound column cut by its buffer holds every whole code unit that fits before the
    terminator, nothing after it, and tells the value's whole length or SQL_NO_TOTAL. Each buffer
    ends inside a character."""
    text = EMOJI * 2000 + "z"
    for wide in (0, 1):
        odbc = vs.Odbc(vs.connection_string(run, dsn="vantu", UseWVarChar=wide))
        for c_type, size in ((vs.SQL_C_WCHAR, 4096), (vs.SQL_C_WCHAR, 8), (vs.SQL_C_WCHAR, 4),
                             (vs.SQL_C_CHAR, 4096), (vs.SQL_C_CHAR, 7), (vs.SQL_C_CHAR, 2)):
            where = "bound, UseWVarChar=%d, C type %d, buffer %d" % (wide, c_type, size)
            expected = encoded(text, c_type)
            unit = 2 if c_type == vs.SQL_C_WCHAR else 1
            room = size - unit
            odbc.close_cursor_if_open()
            odbc.execute("SELECT '%s' AS v" % text)
            buffer = ctypes.create_string_buffer(FILL * size, size)
            indicator = vs.SQLLEN()
            odbc.statement.call("SQLBindCol", 1, c_type, buffer, size, ctypes.byref(indicator))
            rc = odbc.dm.lib.SQLFetch(odbc.statement.h)
            check(rc == vs.SQL_SUCCESS_WITH_INFO and buffer.raw == expected[:room] + b"\0" * unit and
                  indicator.value in (len(expected), vs.SQL_NO_TOTAL),
                  "%s: %d, %r, told %d" % (where, rc, buffer.raw[-8:], indicator.value))
            odbc.dm.lib.SQLFreeStmt(odbc.statement.h, 2)  # SQL_UNBIND
        odbc.close()


def default_type_in_octet_length(run):
    """A value within the column's size, read as its default C type into a buffer of the column's
    SQL_DESC_OCTET_LENGTH, comes whole through unixODBC (UTF-16 SQLWCHAR) and iODBC (UTF-32), as
    SQL_VARCHAR and as SQL_WVARCHAR."""
    text = "a\u00e9\u20ac" * 3000
    managers = (("unixODBC", None, "utf-16-le", vs.connection_string(run, dsn="vantu")),
                ("iODBC", "libiodbc.so.2", "utf-32-le", vs.connection_string(run, driver=sys.argv[1])))
    for manager, library, wide_encoding, connection in managers:
        for wide in (0, 1):
            where = "%s, UseWVarChar=%d" % (manager, wide)
            odbc = vs.Odbc(connection + ";UseWVarChar=%d" % wide, library)
            odbc.execute("SELECT '%s' AS v" % text)
            octets = vs.SQLLEN()
            odbc.statement.call("SQLColAttribute", 1, 1013, None, 0, None, ctypes.byref(octets))
            buffer = ctypes.create_string_buffer(octets.value)
            indicator = vs.SQLLEN()
            odbc.fetch()
            rc = odbc.dm.lib.SQLGetData(odbc.statement.h, 1, 99, buffer, octets.value, ctypes.byref(indicator))
            got = buffer.raw[:max(indicator.value, 0)].decode(wide_encoding if wide else "utf-8", "replace")
            check(rc == vs.SQL_SUCCESS and got == text,
                  "%s: %d characters in %d octets: %d, told %d" % (where, len(text), octets.value, rc, indicator.value))
            odbc.close()


def main():
    vs.main([long_values, short_values, pyodbc_texts, one_unit_parts, bound_parts, default_type_in_octet_length],
            check, failures)


if __name__ == "__main__":
    main()
