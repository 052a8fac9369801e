/*
 * Pins down how a conversion outcome is described, copied, reported and collected. Most checks
 * hand a ConversionResult to a recording listener and flatten what comes back, a post or an
 * exception, into one line of text that is compared with a literal. Other tests look at the shared
 * instances and their copies, at a subclass that does its own reporting, and at the two listeners
 * that store results. Check takes the column before the row, whereas listeners and exceptions take
 * the row first, so the expected texts use different numbers for the two wherever a swap has to
 * show.
 */
#include "Support/ErrorException.h"
#include "Support/InvalidArgumentException.h"
#include "Support/SupportException.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ConversionUtilities.h"
#include "Support/TypedDataWrapper/MultiRowsConversionListener.h"
#include "Support/TypedDataWrapper/SingleRowConversionListener.h"

#include "ConversionTestSupport.h"
#include "TypedDataTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Orvex::Support;
using ConversionTest::Posted;
using ConversionTest::RecordingWarningListener;

namespace
{
    // These short names keep the table rows below readable; both stand for enumerations whose
    // INVALID value means that no specifier applies to the result.
    typedef TypeConversionOverflowSpecifier Overflow;
    typedef TypeConversionFractionalTruncationSpecifier Fraction;

    std::string Key(const ConversionResult& in_result)
    {
        return in_result.GetMessageKey().GetAsUTF8();
    }

    // Runs Check and describes the outcome: "W <state> <key> r<row> c<col>" for a posted
    // warning, "E ..." for a posted error, "T ..." for a thrown ErrorException.
    std::string Outcome(const ConversionResult& in_result, std::int32_t in_column, std::int32_t in_row, bool in_throw)
    {
        // A fresh listener for each call means that the post count below belongs to this one
        // Check.
        RecordingWarningListener listener;
        try
        {
            // The returned flag is kept so that it can be compared with the kind of post. An
            // exception other than ErrorException is not caught here and fails the calling test.
            const bool isError = in_result.Check(listener, in_column, in_row, in_throw);
            // Exactly one post is expected when Check returns. With none, the text becomes "posts:
            // 0", which matches no expected outcome and shows the count in the failure message.
            // The test also protects the index 0 below.
            if (listener.m_posts.size() != 1)
            {
                return "posts: " + std::to_string(listener.m_posts.size());
            }
            const Posted& p = listener.m_posts[0];
            // Check must return true for an error and false for a warning. A listener entry of
            // kind "W" with a true answer, for instance, ends here instead of yielding a normal
            // text.
            if (isError != (p.kind == "E"))
            {
                return "answer disagrees with the post";
            }
            // The component and the native code are left out of the text, so tests that care about
            // them read m_posts directly.
            std::string text = p.kind + " " + p.sqlState + " " + p.keyOrText;
            for (const std::string& param : p.params)
            {
                text += " [" + param + "]";
            }
            return text + " r" + std::to_string(p.row) + " c" + std::to_string(p.column);
        }
        catch (const ErrorException& e)
        {
            // An outcome is either posted or thrown. Doing both would report the same problem
            // twice, so it gets its own text.
            if (!listener.m_posts.empty())
            {
                return "thrown after a post";
            }
            // Both branches give a character pointer, and the string copies it within the same
            // statement. This matters for the second branch, where the SQLState is a temporary
            // that is gone once the statement ends.
            const std::string state = e.HasCustomState() ? e.GetCustomState().c_str() : SQLState(e.GetStateKey()).c_str();
            // The layout matches the posted form apart from the leading letter, so a table row can
            // state both outcomes side by side.
            std::string text = "T " + state + " " + e.GetMessageKeyOrText().GetAsUTF8();
            for (const orvex_wstring& param : e.GetMessageParams())
            {
                text += " [" + param.GetAsUTF8() + "]";
            }
            return text + " r" + std::to_string(e.GetRowNumber()) + " c" + std::to_string(e.GetColumnNumber());
        }
    }

    // Returns the message of the runtime_error that Check raises for a result it cannot handle, so
    // that callers can search it for a fragment. If Check returns normally, the fixed text makes
    // that search fail.
    std::string AssertionText(const ConversionResult& in_result)
    {
        RecordingWarningListener listener;
        try
        {
            in_result.Check(listener, 1, 1, false);
        }
        catch (const std::runtime_error& e)
        {
            return e.what();
        }
        return "nothing raised";
    }

    // One row of the shared-instance table: a shared result, a function producing a copy of it,
    // and the field values expected of it.
    struct SharedCase
    {
        const char* name;
        // A reference, not a copy, so that the address of the shared object itself can be compared
        // with that of the copy.
        const ConversionResult& shared;
        // The pointer type takes no arguments, which is why factories that need a specifier are
        // wrapped in the small functions below.
        AutoPtr<ConversionResult> (*copier)();
        // Null means that no key is expected by name; the comparison is then skipped, as for the
        // retrieval error.
        const char* key;
        TypeConversionState state;
        std::int32_t component;
        bool preformatted;
        Overflow overflow;
        Fraction fraction;
    };

    // Fills the copier column for a shared result tested without a copying function. The loop
    // recognises it by its address and skips the copy checks, so the empty pointer is not
    // dereferenced.
    AutoPtr<ConversionResult> NoCopier()
    {
        return AutoPtr<ConversionResult>();
    }
    // Each wrapper fixes one specifier, giving the copying function the signature that the table
    // stores.
    AutoPtr<ConversionResult> NoorTooLarge() { return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(Overflow::TOO_LARGE); }
    AutoPtr<ConversionResult> NoorTooSmall() { return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(Overflow::TOO_SMALL); }
    AutoPtr<ConversionResult> NoorInvalid() { return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(Overflow::INVALID); }
    AutoPtr<ConversionResult> FtUp() { return ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(Fraction::ROUNDED_UP); }
    AutoPtr<ConversionResult> FtDown() { return ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(Fraction::ROUNDED_DOWN); }
    AutoPtr<ConversionResult> FtInvalid() { return ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(Fraction::INVALID); }
    AutoPtr<ConversionResult> IfoTooLarge() { return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(Overflow::TOO_LARGE); }
    AutoPtr<ConversionResult> IfoTooSmall() { return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(Overflow::TOO_SMALL); }
    AutoPtr<ConversionResult> IfoInvalid() { return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(Overflow::INVALID); }
}

TEST(ConversionResultShared, EveryInstanceHasItsKeyStateAndSpecifier)
{
    typedef ConversionResult R;
    // Most rows expect no specifier, and these two constants keep them short. A row for a numeric
    // or interval overflow changes the first, and a row for a fractional truncation changes the
    // second.
    const Overflow oI = Overflow::INVALID;
    const Fraction fI = Fraction::INVALID;
    const SharedCase cases[] = {
        {"LOGIC_ERROR", R::MAKE_LOGIC_ERROR(), &R::LOGIC_ERROR_CONV_RESULT, "ConvLogicError", CONV_LOGIC_ERROR, 3, false, oI, fI},
        {"INVALID_DATETIME_FORMAT", R::MAKE_INVALID_DATETIME_FORMAT(), &R::INVALID_DATETIME_FORMAT_CONV_RESULT,
            "InvalidDatetimeFormat", CONV_INVALID_DATETIME_FORMAT, 3, false, oI, fI},
        {"INVALID_DATETIME_VALUE", R::MAKE_INVALID_DATETIME_VALUE(), &R::INVALID_DATETIME_VALUE_CONV_RESULT,
            "InvalidDatetimeValue", CONV_INVALID_DATETIME_VALUE, 3, false, oI, fI},
        {"DATETIME_FIELD_OVERFLOW", R::MAKE_DATETIME_FIELD_OVERFLOW(), &R::DATETIME_FIELD_OVERFLOW_CONV_RESULT,
            "DatetimeFieldOverflow", CONV_DATETIME_FIELD_OVERFLOW, 3, false, oI, fI},
        {"INVALID_DATA", R::MAKE_INVALID_DATA(), &R::INVALID_DATA_CONV_RESULT, "ConvInvalidData", CONV_INVALID_DATA, 3,
            false, oI, fI},
        {"STRING_TRUNCATION", R::MAKE_STRING_TRUNCATION(), &R::STRING_TRUNCATION_CONV_RESULT, "StrRightTrunc",
            CONV_STRING_TRUNCATION, 3, false, oI, fI},
        {"STRING_TRUNCATION_ERR", R::MAKE_STRING_TRUNCATION_ERR(), &R::STRING_TRUNCATION_ERR_CONV_RESULT,
            "StrRightTruncErr", CONV_STRING_TRUNCATION_ERR, 3, false, oI, fI},
        {"INVALID_LEADING_PRECISION", R::MAKE_INVALID_LEADING_PRECISION(), &R::INVALID_LEADING_PRECISION_CONV_RESULT,
            "InvalidLeadingPrecision", CONV_INTERVAL_FIELD_OVERFLOW, 3, false, oI, fI},
        {"INVALID_FRACTIONAL_PRECISION", R::MAKE_INVALID_FRACTIONAL_PRECISION(), &NoCopier,
            "InvalidFractionalPrecision", CONV_INTERVAL_FIELD_OVERFLOW, 3, false, oI, fI},
        {"INVALID_CHAR_VAL_FOR_CAST_RES", R::MAKE_INVALID_CHAR_VAL_FOR_CAST(), &R::INVALID_CHAR_VAL_FOR_CAST,
            "InvalidCharValForCast", CONV_INVALID_CHAR_VAL_FOR_CAST, 3, false, oI, fI},
        {"OUT_OF_MEMORY", R::MAKE_OUT_OF_MEMORY(), &R::OUT_OF_MEMORY_CONV_RESULT, "OutOfMemoryError",
            CONV_OUT_OF_MEMORY, 3, false, oI, fI},
        {"INVALID_MULTI_FIELD_INTERVAL_CONVERSION_RES", R::MAKE_INVALID_MULTI_FIELD_INTERVAL_CONVERSION(),
            &R::INVALID_MULTI_FIELD_INTERVAL_CONVERSION, "InvalidMultiFieldIntervalConversion",
            CONV_INVALID_MULTI_FIELD_INTERVAL_CONVERSION, 3, false, oI, fI},
        {"RETRIEVAL_ERROR", R::MAKE_RETRIEVAL_ERROR(), &R::RETRIEVAL_ERROR_CONV_RESULT, nullptr, CONV_RETRIEVAL_ERROR,
            2, false, oI, fI},
        {"INDICATOR_VAR_NOT_SUPPLIED", R::MAKE_INDICATOR_VAR_NOT_SUPPLIED(), &R::INDICATOR_VAR_NOT_SUPPLIED_CONV_RESULT,
            "NullIndPtrNotSupplied", CONV_INDICATOR_VAR_NOT_SUPPLIED, 1, true, oI, fI},
        {"NUMERIC_OUT_OF_RANGE_TOO_LARGE", R::MAKE_NUMERIC_OUT_OF_RANGE(Overflow::TOO_LARGE), &NoorTooLarge,
            "NumericValOutOfRange", CONV_NUMERIC_OUT_OF_RANGE, 3, false, Overflow::TOO_LARGE, fI},
        {"NUMERIC_OUT_OF_RANGE_TOO_SMALL", R::MAKE_NUMERIC_OUT_OF_RANGE(Overflow::TOO_SMALL), &NoorTooSmall,
            "NumericValOutOfRange", CONV_NUMERIC_OUT_OF_RANGE, 3, false, Overflow::TOO_SMALL, fI},
        {"NUMERIC_OUT_OF_RANGE_INVALID", R::MAKE_NUMERIC_OUT_OF_RANGE(Overflow::INVALID), &NoorInvalid,
            "NumericValOutOfRange", CONV_NUMERIC_OUT_OF_RANGE, 3, false, oI, fI},
        {"FRACTIONAL_TRUNCATION_ROUNDED_UP", R::MAKE_FRACTIONAL_TRUNCATION(Fraction::ROUNDED_UP), &FtUp,
            "FractionalTrunc", CONV_FRACTIONAL_TRUNCATION, 3, false, oI, Fraction::ROUNDED_UP},
        {"FRACTIONAL_TRUNCATION_ROUNDED_DOWN", R::MAKE_FRACTIONAL_TRUNCATION(Fraction::ROUNDED_DOWN), &FtDown,
            "FractionalTrunc", CONV_FRACTIONAL_TRUNCATION, 3, false, oI, Fraction::ROUNDED_DOWN},
        {"FRACTIONAL_TRUNCATION_INVALID", R::MAKE_FRACTIONAL_TRUNCATION(Fraction::INVALID), &FtInvalid,
            "FractionalTrunc", CONV_FRACTIONAL_TRUNCATION, 3, false, oI, fI},
        {"INTERVAL_FIELD_OVERFLOW_TOO_LARGE", R::MAKE_INTERVAL_FIELD_OVERFLOW(Overflow::TOO_LARGE), &IfoTooLarge,
            "IntervalFieldOverflow", CONV_INTERVAL_FIELD_OVERFLOW, 3, false, Overflow::TOO_LARGE, fI},
        {"INTERVAL_FIELD_OVERFLOW_TOO_SMALL", R::MAKE_INTERVAL_FIELD_OVERFLOW(Overflow::TOO_SMALL), &IfoTooSmall,
            "IntervalFieldOverflow", CONV_INTERVAL_FIELD_OVERFLOW, 3, false, Overflow::TOO_SMALL, fI},
        {"INTERVAL_FIELD_OVERFLOW_INVALID", R::MAKE_INTERVAL_FIELD_OVERFLOW(Overflow::INVALID), &IfoInvalid,
            "IntervalFieldOverflow", CONV_INTERVAL_FIELD_OVERFLOW, 3, false, oI, fI},
    };
    for (const SharedCase& c : cases)
    {
        // The rows share the same assertions, so the trace is what tells which row failed.
        SCOPED_TRACE(c.name);
        const ConversionResult& r = c.shared;
        if (nullptr != c.key)
        {
            // One side is a std::string, so this compares the characters and not the pointers.
            EXPECT_EQ(c.key, Key(r));
        }
        EXPECT_EQ(c.state, r.GetConversionState());
        EXPECT_EQ(c.component, r.GetComponentId());
        EXPECT_EQ(c.preformatted, r.IsPreformatted());
        EXPECT_EQ(c.overflow, r.GetOverflowSpecifier());
        EXPECT_EQ(c.fraction, r.GetFractionalTruncationSpecifier());
        // None of the shared results carries a custom SQLSTATE or an extra value; those come from
        // the constructor that takes an SQLState, tested further down.
        EXPECT_FALSE(r.GetCustomSQLState().IsSet());
        EXPECT_EQ(0u, r.GetExtraValue());

        // The copier hands out a new object equal to the shared one.
        AutoPtr<ConversionResult> copy = c.copier();
        if (&NoCopier != c.copier)
        {
            // A fatal assertion, because the lines below dereference the copy. An empty copy ends
            // the whole test, leaving later rows unchecked.
            ASSERT_TRUE(copy);
            // Different addresses prove that the caller received an object of its own and not a
            // pointer to the shared one.
            EXPECT_NE(&r, copy.Get());
            // This also covers the retrieval error, whose key is not named in the table: whatever
            // it is, the copy must have the same.
            EXPECT_EQ(Key(r), Key(*copy));
            EXPECT_EQ(r.GetConversionState(), copy->GetConversionState());
            EXPECT_EQ(r.GetOverflowSpecifier(), copy->GetOverflowSpecifier());
            EXPECT_EQ(r.GetFractionalTruncationSpecifier(), copy->GetFractionalTruncationSpecifier());
        }
    }
    // Shared means one object for every call.
    EXPECT_EQ(&ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(Overflow::TOO_SMALL),
        &ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(Overflow::TOO_SMALL));
    // Comparing addresses is enough here: two calls that each built a result would give different
    // objects.
    EXPECT_EQ(&ConversionResult::MAKE_STRING_TRUNCATION(), &ConversionResult::MAKE_STRING_TRUNCATION());
}

// The specifier is a plain number underneath, so a cast can produce a value with no shared result
// behind it. Such a value must raise an exception that names the offending parameter.
TEST(ConversionResultShared, SpecifierOutsideTheEnumerationIsAnInvalidArgument)
{
    EXPECT_TRUE(TypedDataTest::Raises<InvalidArgumentException>(
        [] { ConversionResult::MAKE_FRACTIONAL_TRUNCATION(static_cast<Fraction>(3)); },
        "InvalidArgumentParam", {"in_fractionalTruncationInfo", "TypedDataWrapper/ConversionResult", "*"}));
    EXPECT_TRUE(TypedDataTest::Raises<InvalidArgumentException>(
        [] { ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(static_cast<Overflow>(3)); }, "InvalidArgumentParam",
        {"in_overflowInfo", "TypedDataWrapper/ConversionResult", "*"}));
    // This case uses the copying function and a negative value, so the check is exercised in both
    // families of functions and at both ends of the range.
    EXPECT_TRUE(TypedDataTest::Raises<InvalidArgumentException>(
        [] { ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(static_cast<Overflow>(-1)); },
        "InvalidArgumentParam", {"in_overflowInfo", "TypedDataWrapper/ConversionResult", "*"}));
}

TEST(ConversionResultCheck, EachStateIsPostedOrThrownWithItsSqlState)
{
    // Expected texts for one state, first with the throw flag off, then with it on. For the two
    // warning states both texts are the same, because the flag does not affect warnings.
    struct Case
    {
        TypeConversionState state;
        const char* posted;
        const char* thrown;
    };
    // Column 4, row 7: listeners and exceptions take the row first.
    const Case cases[] = {
        {CONV_LOGIC_ERROR, "E HY000 k r7 c4", "T HY000 k r7 c4"},
        {CONV_INVALID_DATETIME_FORMAT, "E 22007 k r7 c4", "T 22007 k r7 c4"},
        {CONV_INVALID_DATETIME_VALUE, "E 22007 k r7 c4", "T 22007 k r7 c4"},
        {CONV_DATETIME_FIELD_OVERFLOW, "E 22008 k r7 c4", "T 22008 k r7 c4"},
        {CONV_INVALID_DATA, "E HY000 k r7 c4", "T HY000 k r7 c4"},
        {CONV_NUMERIC_OUT_OF_RANGE, "E 22003 k [4] [7] r7 c4", "T 22003 k [4] [7] r7 c4"},
        {CONV_INVALID_MULTI_FIELD_INTERVAL_CONVERSION, "E 07006 k r7 c4", "T 07006 k r7 c4"},
        {CONV_STRING_TRUNCATION, "W 01004 k r7 c4", "W 01004 k r7 c4"},
        {CONV_STRING_TRUNCATION_ERR, "E 22001 k r7 c4", "T 22001 k r7 c4"},
        {CONV_FRACTIONAL_TRUNCATION, "W 01S07 k r7 c4", "W 01S07 k r7 c4"},
        {CONV_INTERVAL_FIELD_OVERFLOW, "E 22015 k r7 c4", "T 22015 k r7 c4"},
        {CONV_INVALID_CHAR_VAL_FOR_CAST, "E 22018 k r7 c4", "T 22018 k r7 c4"},
        {CONV_OUT_OF_MEMORY, "E HY013 k r7 c4", "T HY013 k r7 c4"},
        {CONV_INDICATOR_VAR_NOT_SUPPLIED, "E 22002 k r7 c4", "T 22002 k r7 c4"},
    };
    // Retrieval errors, custom states and custom checks are not in the table, since they do not
    // follow its post-or-throw pattern with a fixed SQLSTATE; they have their own tests.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.state);
        // The neutral key "k" shows that the SQLSTATE follows from the state alone. It also shows
        // that CONV_NUMERIC_OUT_OF_RANGE adds its two parameters, column then row, whatever the
        // key: column 4 and row 7 give "[4] [7]" before "r7 c4".
        const ConversionResult result(orvex_wstring("k"), false, 3, c.state);
        EXPECT_EQ(c.posted, Outcome(result, 4, 7, false));
        EXPECT_EQ(c.thrown, Outcome(result, 4, 7, true));
    }
}

TEST(ConversionResultCheck, WarningsReachTheListenerAndAreNeverThrown)
{
    RecordingWarningListener listener;
    // The throw flag is on, yet the call must return false and leave a post behind.
    EXPECT_FALSE(ConversionResult::MAKE_STRING_TRUNCATION().Check(listener, 2, 3, true));
    EXPECT_FALSE(
        ConversionResult::MAKE_FRACTIONAL_TRUNCATION(Fraction::ROUNDED_DOWN).Check(listener, 2, 3, true));
    // Fatal, since the lines below index both entries. Posts are kept in call order, so entry 0 is
    // the string truncation and entry 1 the fractional one.
    ASSERT_EQ(2u, listener.m_posts.size());
    EXPECT_EQ("01004", listener.m_posts[0].sqlState);
    EXPECT_EQ(3, listener.m_posts[0].component);
    EXPECT_EQ("StrRightTrunc", listener.m_posts[0].keyOrText);
    EXPECT_EQ("01S07", listener.m_posts[1].sqlState);

    // The unsafe check throws errors and posts warnings.
    EXPECT_FALSE(ConversionUtilities::CheckConversionResultUnsafe(
        &listener, &ConversionResult::MAKE_STRING_TRUNCATION(), 0, 0));
    // The error leaves as an exception and adds no post. The count therefore goes from two to
    // three through the truncation warning just before, and stays there.
    EXPECT_THROW(ConversionUtilities::CheckConversionResultUnsafe(
                     &listener, &ConversionResult::MAKE_STRING_TRUNCATION_ERR(), 0, 0),
        ErrorException);
    EXPECT_EQ(3u, listener.m_posts.size());
    // A missing listener is refused even though the result is a mere warning, as there would be
    // nowhere to post it.
    EXPECT_THROW(ConversionUtilities::CheckConversionResultUnsafe(
                     nullptr, &ConversionResult::MAKE_STRING_TRUNCATION(), 0, 0),
        std::runtime_error);
    // A null result is refused too; it is not taken to mean success.
    EXPECT_THROW(ConversionUtilities::CheckConversionResultUnsafe(&listener, nullptr, 0, 0), std::runtime_error);
}

TEST(ConversionResultCheck, SharedResultsPostTheirOwnKeysAndForms)
{
    typedef ConversionResult R;
    // Column 2 and row 0 give the parameters "[2] [Unknown]": a zero is worded as Unknown in the
    // message, while the post itself still carries row 0.
    EXPECT_EQ("E 22003 NumericValOutOfRange [2] [Unknown] r0 c2",
        Outcome(R::MAKE_NUMERIC_OUT_OF_RANGE(Overflow::TOO_SMALL), 2, 0, false));
    // The mirror case, with column 0 and row 9, shows that each number is replaced independently
    // and that the thrown form words them the same way.
    EXPECT_EQ("T 22003 NumericValOutOfRange [Unknown] [9] r9 c0",
        Outcome(R::MAKE_NUMERIC_OUT_OF_RANGE(Overflow::TOO_LARGE), 0, 9, true));
    // Both precision results have the interval overflow state and so share SQLSTATE 22015; the key
    // alone tells them apart.
    EXPECT_EQ("E 22015 InvalidLeadingPrecision r1 c1", Outcome(R::MAKE_INVALID_LEADING_PRECISION(), 1, 1, false));
    EXPECT_EQ("E 22015 InvalidFractionalPrecision r1 c1", Outcome(R::MAKE_INVALID_FRACTIONAL_PRECISION(), 1, 1, false));

    // Preformatted: the text with native error -1.
    RecordingWarningListener listener;
    // Outcome does not show the native code, so this result is checked against the listener's
    // entry directly.
    EXPECT_TRUE(R::MAKE_INDICATOR_VAR_NOT_SUPPLIED().Check(listener, 3, 5, false));
    ASSERT_EQ(1u, listener.m_posts.size());
    EXPECT_EQ("22002", listener.m_posts[0].sqlState);
    // This value is written by the recording listener to mark a preformatted post, whereas the
    // native code below is the one Check passed on.
    EXPECT_EQ(-1, listener.m_posts[0].component);
    EXPECT_EQ(-1, listener.m_posts[0].native);
    EXPECT_EQ("NullIndPtrNotSupplied", listener.m_posts[0].keyOrText);
    try
    {
        // Same result with the throw flag on. Reaching the next line means that Check returned,
        // which counts as a failure.
        R::MAKE_INDICATOR_VAR_NOT_SUPPLIED().Check(listener, 3, 5, true);
        ADD_FAILURE() << "nothing thrown";
    }
    catch (const ErrorException& e)
    {
        EXPECT_TRUE(e.HasPreformattedMessage());
        // The exception carries the predefined state, and the numbers below confirm that column 3
        // and row 5 were not exchanged on the way.
        EXPECT_EQ(DIAG_INDICATOR_VAR_NOT_SUPPLIED, e.GetStateKey());
        EXPECT_EQ(5, e.GetRowNumber());
        EXPECT_EQ(3, e.GetColumnNumber());
    }
}

TEST(ConversionResultCheck, RetrievalErrorIsAlwaysTheDataConversionSupportError)
{
    // The flag must make no difference: with false, where other errors are posted, this one is
    // thrown as well.
    for (bool throwFlag : {false, true})
    {
        RecordingWarningListener listener;
        try
        {
            ConversionResult::MAKE_RETRIEVAL_ERROR().Check(listener, 2, 6, throwFlag);
            ADD_FAILURE() << "nothing thrown";
        }
        catch (const SupportException& e)
        {
            // The thrown key is fixed and replaces the key of the result.
            EXPECT_EQ("DataConvAlgorithmError", e.GetMessageKeyOrText().GetAsUTF8());
            EXPECT_EQ(DIAG_GENERAL_ERROR, e.GetStateKey());
            EXPECT_EQ(6, e.GetRowNumber());
            EXPECT_EQ(2, e.GetColumnNumber());
        }
        // Placed after the handler so that it runs once the exception has been caught, proving
        // that nothing was posted first.
        EXPECT_TRUE(listener.m_posts.empty());
    }
}

TEST(ConversionResultCheck, CustomStatesUseTheirOwnSqlState)
{
    const SQLState state("42XYZ");
    // Passing an SQLState in place of a conversion state makes the result a CONV_CUSTOM_STATE one,
    // which the next line confirms.
    const ConversionResult numeric(orvex_wstring("NumericValOutOfRange"), false, 2, state);
    EXPECT_EQ(CONV_CUSTOM_STATE, numeric.GetConversionState());
    // With a custom state, the key decides on the parameters. This key gets column 3 and row 8 as
    // "[3] [8]"; the result below, equal except for its key, gets none.
    EXPECT_EQ("E 42XYZ NumericValOutOfRange [3] [8] r8 c3", Outcome(numeric, 3, 8, false));
    EXPECT_EQ("T 42XYZ NumericValOutOfRange [3] [8] r8 c3", Outcome(numeric, 3, 8, true));

    const ConversionResult other(orvex_wstring("SomethingElse"), false, 2, state);
    EXPECT_EQ("E 42XYZ SomethingElse r8 c3", Outcome(other, 3, 8, false));
    EXPECT_EQ("T 42XYZ SomethingElse r8 c3", Outcome(other, 3, 8, true));

    RecordingWarningListener listener;
    // The true argument marks the text as preformatted, so it arrives as it stands, with native
    // code -1 and the custom SQLSTATE.
    const ConversionResult text(orvex_wstring("the whole text"), true, 0, state);
    text.Check(listener, 1, 2, false);
    ASSERT_EQ(1u, listener.m_posts.size());
    EXPECT_EQ("42XYZ", listener.m_posts[0].sqlState);
    EXPECT_EQ(-1, listener.m_posts[0].native);
    EXPECT_EQ("the whole text", listener.m_posts[0].keyOrText);
}

namespace
{
    // A result that posts itself.
    class CustomCheckResult : public ConversionResult
    {
    public:
        CustomCheckResult() : ConversionResult(orvex_wstring("custom"), false, 3, CONV_CUSTOM_CHECK) {}
        // The tag selects the base constructor that accepts a custom-check result; the plain base
        // copy constructor would raise. The call counter is not copied, so a copy starts again
        // from zero.
        CustomCheckResult(const CustomCheckResult& in_other) : ConversionResult(in_other, AllowCustomCheck()) {}

        // Copies through this class's own constructor, so the object behind the base pointer still
        // has the CheckCustom below.
        AutoPtr<ConversionResult> Clone() const override { return AutoPtr<ConversionResult>(new CustomCheckResult(*this)); }

        // Mutable because CheckCustom is const but has to count its calls.
        mutable int m_calls = 0;

    protected:
        // Reached through Check of the base class. The throw flag is left unnamed because this
        // override posts in either case.
        bool CheckCustom(IWarningListener& io_listener, std::int32_t in_column, std::int32_t in_row, bool) const override
        {
            ++m_calls;
            // Row and column swap places here, as the listener expects the row first.
            io_listener.PostWarning(DIAG_GENERAL_WARNING, 3, GetMessageKey(), in_row, in_column);
            // False means no error, in agreement with the warning just posted; Outcome would
            // report a mismatch otherwise.
            return false;
        }
    };
}

TEST(ConversionResultCheck, CustomCheckAndTheAssertions)
{
    CustomCheckResult custom;
    // The throw flag is on and the outcome is still a post, so the decision is left to the
    // override.
    EXPECT_EQ("W 01000 custom r2 c1", Outcome(custom, 1, 2, true));
    // Check must call the override once for each check, not once to ask and once to post.
    EXPECT_EQ(1, custom.m_calls);
    // Cloning keeps the subclass; a plain copy would lose CheckCustom and is refused.
    AutoPtr<ConversionResult> clone = custom.Clone();
    EXPECT_EQ("W 01000 custom r2 c1", Outcome(*clone, 1, 2, false));
    try
    {
        // Copying into a plain ConversionResult would keep the CONV_CUSTOM_CHECK state but drop
        // the override that serves it, so the constructor has to raise.
        ConversionResult sliced(custom);
        ADD_FAILURE() << "copied";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string::npos,
            std::string(e.what()).find("Slicing a ConversionResult using CONV_CUSTOM_CHECK. Use "
                                       "ConversionResult(const ConversionResult&, AllowCustomCheck) instead"));
    }

    // Building such a result directly is accepted; the complaint comes when Check falls back to
    // the base CheckCustom.
    const ConversionResult notOverridden(orvex_wstring("k"), false, 3, CONV_CUSTOM_CHECK);
    EXPECT_NE(std::string::npos,
        AssertionText(notOverridden).find(
            "CONV_CUSTOM_CHECK set on a ConversionResult instance which did not override this method."));
    // The number 17 has to stay outside the named states. Should a new state take that value, this
    // case would no longer reach the final fallback.
    const ConversionResult outOfRange(orvex_wstring("k"), false, 3, static_cast<TypeConversionState>(17));
    EXPECT_NE(std::string::npos, AssertionText(outOfRange).find("Should never get here."));
    // A numeric overflow adds column and row parameters to its key, which does not go together
    // with a finished text, so Check asserts.
    const ConversionResult preformattedNumeric(orvex_wstring("k"), true, 3, CONV_NUMERIC_OUT_OF_RANGE);
    EXPECT_NE(std::string::npos, AssertionText(preformattedNumeric).find("!this->isPreformatted"));
}

TEST(ConversionResultCopy, CopiesAndMovesKeepEveryField)
{
    // Uses values that differ from those of a plain shared result, so a field that is not carried
    // over shows up as a wrong value.
    ConversionResult original(orvex_wstring("key"), false, 2, SQLState("HY123"), 42);
    original.SetOverflowSpecifier(Overflow::TOO_SMALL);
    ConversionResult copy(original);
    EXPECT_EQ("key", Key(copy));
    EXPECT_EQ(CONV_CUSTOM_STATE, copy.GetConversionState());
    EXPECT_EQ(SQLState("HY123"), copy.GetCustomSQLState());
    EXPECT_EQ(42u, copy.GetExtraValue());
    EXPECT_EQ(Overflow::TOO_SMALL, copy.GetOverflowSpecifier());
    // The moved-from copy is not read again; the checks concern the new object alone.
    ConversionResult moved(std::move(copy));
    EXPECT_EQ("key", Key(moved));
    EXPECT_EQ(42u, moved.GetExtraValue());
    // Starts with another key and no custom state, so both must be replaced by the assignment for
    // the checks to pass.
    ConversionResult assigned(orvex_wstring("other"), false, 3, CONV_LOGIC_ERROR);
    assigned = moved;
    EXPECT_EQ("key", Key(assigned));
    EXPECT_EQ(SQLState("HY123"), assigned.GetCustomSQLState());
}

TEST(ConversionListeners, SingleRowKeepsACloneOfTheLastResult)
{
    SingleRowConversionListener listener;
    // Null before the first post is how a caller can tell that nothing was reported.
    EXPECT_EQ(nullptr, listener.GetResult());
    listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
    // The second post replaces the first, which is why the invalid-data key is the one expected
    // below.
    listener.Post(ConversionResult::MAKE_INVALID_DATA());
    ASSERT_NE(nullptr, listener.GetResult());
    // The stored object is a clone, so its lifetime and ownership are separate from those of the
    // shared result.
    EXPECT_NE(&ConversionResult::MAKE_INVALID_DATA(), listener.GetResult());
    // Ownership passes to the caller: the result remains usable through the returned pointer while
    // the listener goes back to null.
    AutoPtr<ConversionResult> taken = listener.TakeResult();
    ASSERT_TRUE(taken);
    EXPECT_EQ("ConvInvalidData", Key(*taken));
    EXPECT_EQ(nullptr, listener.GetResult());
}

TEST(ConversionListeners, MultiRowsRecordsEachRowOncePerOutcome)
{
    RecordingWarningListener warnings;
    // The listener refers to this variable and reads it at each post, so it must outlive the
    // listener, and changing it is enough to move on to another row.
    std::uint32_t row = 5;
    // The first argument is a zero-based column index, and the column number reported is one
    // higher: 0 becomes 1.
    MultiRowsConversionListener listener(0, row, warnings);
    EXPECT_EQ(1, listener.GetColumnNumber());
    EXPECT_EQ(&row, &listener.GetRowNumberSource());

    listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
    // A second warning for row 5 adds a post but no second entry to the set of rows.
    listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(Fraction::ROUNDED_UP));
    listener.Post(ConversionResult::MAKE_INVALID_DATA());
    // No call to the listener is needed; the next post is recorded against row 6.
    row = 6;
    listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(Overflow::TOO_LARGE));
    // Row 5 had both warnings and an error, so it appears in both sets. Row 6 had an error alone.
    EXPECT_EQ((std::set<std::uint32_t>{5}), listener.GetRowsWithWarnings());
    EXPECT_EQ((std::set<std::uint32_t>{5, 6}), listener.GetRowsWithErrors());
    // Every outcome is posted, with the row and column numbers, and none is thrown.
    ASSERT_EQ(4u, warnings.m_posts.size());
    EXPECT_EQ("W", warnings.m_posts[0].kind);
    EXPECT_EQ(5, warnings.m_posts[0].row);
    EXPECT_EQ(1, warnings.m_posts[0].column);
    EXPECT_EQ("E", warnings.m_posts[2].kind);
    // The parameters are column 1 and row 6, in that order, which shows that the current value of
    // the counter was used.
    EXPECT_EQ((std::vector<std::string>{"1", "6"}), warnings.m_posts[3].params);

    // Registering another counter copies its value; the listener keeps its own counter.
    std::uint32_t other = 40;
    // After this call row holds 40 and the address is unchanged, so later changes to the other
    // counter do not reach the listener.
    listener.RegisterRowNumberSource(other);
    EXPECT_EQ(40u, row);
    EXPECT_EQ(&row, &listener.GetRowNumberSource());

    // Clears both sets of rows, so the same listener can serve a further batch.
    listener.Reset();
    EXPECT_TRUE(listener.GetRowsWithWarnings().empty());
    EXPECT_TRUE(listener.GetRowsWithErrors().empty());
}
