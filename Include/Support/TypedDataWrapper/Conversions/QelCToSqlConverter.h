// The single-value C-to-SQL converter: one class per functor F. Convert checks the two holders,
// passes a NULL source through, sizes the target, runs the functor with a listener of its own,
// settles the lengths from the produced length and returns the functor's last posted result. The
// raw-byte functors (TDW_C_BINARY) are not called: the converter copies their bytes itself.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_QELCTOSQLCONVERTER_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_QELCTOSQLCONVERTER_H

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "Support/NumberCast.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlBinaryFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/CToSqlFunctor.h"
#include "Support/TypedDataWrapper/ConversionResult.h"
#include "Support/TypedDataWrapper/ICToSqlConverter.h"
#include "Support/TypedDataWrapper/SingleRowConversionListener.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/TDWTime.h"

namespace Orvex { namespace Support { namespace Impl {

// The place that the assertion and cast reports of Convert name.
constexpr const char* QEL_CTOSQL_CONVERTER_FILE = "./TypedDataWrapper/Conversions/QelCToSqlConverter";
constexpr int QEL_CTOSQL_LENGTH_CHECK_LINE = 67;

// Raises the assertion error of a broken precondition of Convert.
[[noreturn]] void ThrowQelCToSqlConverterAssertion(int in_line, const char* in_condition);

// The source length as the signed 32-bit count of the conversion layer; a negative one ends the
// process with the cast report, one beyond 32 bits fails an assertion.
std::int32_t CheckCToSqlSourceLength(SQLLEN in_length);

// Whether the raw image of a fixed-length SQL value keeps the invariants its value type relies on:
// the flag byte of an interval or a GUID 0 or 1; an exact number with at most its fourteen words
// in use (the top one not zero, those above it zero), a sign of +1 or -1 and no invalid mark.
bool IsSoundCToSqlRawImage(TDWType in_sqlType, const unsigned char* in_image);

template <class F, class = void>
struct IsCToSqlRawCopy : std::false_type {};
template <class F>
struct IsCToSqlRawCopy<F, typename std::enable_if<F::RAW_COPY>::type> : std::true_type {};

}}} // namespace Orvex::Support::Impl

namespace Orvex { namespace Support {

template <class F>
class QelCToSqlConverter final : public ICToSqlConverter
{
public:
    // The functor is built in place from the builder's arguments.
    template <class... Args>
    explicit QelCToSqlConverter(Args&&... in_args) : m_functor(std::forward<Args>(in_args)...)
    {
    }

    AutoPtr<ConversionResult> Convert(SqlCData& in_source, SqlData& in_target) override
    {
        if (nullptr == in_source.GetMetadata())
        {
            Impl::ThrowQelCToSqlConverterAssertion(51, "in_source.GetMetadata()");
        }
        if (nullptr == in_target.GetMetadata())
        {
            Impl::ThrowQelCToSqlConverterAssertion(52, "in_target.GetMetadata()");
        }
        if (!(in_source.IsNull() || (nullptr != in_source.GetBufferAtOffset())))
        {
            Impl::ThrowQelCToSqlConverterAssertion(53, "in_source.IsNull() || in_source.GetBufferAtOffset()");
        }
        if (nullptr == in_target.GetBuffer())
        {
            Impl::ThrowQelCToSqlConverterAssertion(54, "in_target.GetBuffer()");
        }
        if (in_source.IsNull())
        {
            in_target.SetNull(true);
            return AutoPtr<ConversionResult>();
        }
        in_target.SetNull(false);
        const std::int32_t sourceLength = Impl::CheckCToSqlSourceLength(in_source.GetSourceLength());
        const unsigned char* source = in_source.GetBufferAtOffset();

        if constexpr (Impl::IsCToSqlRawCopy<F>::value)
        {
            return CopyRaw(source, sourceLength, in_target);
        }
        else
        {
            const std::uint32_t targetLength =
                static_cast<std::uint32_t>(CToSqlMaxTargetSize(m_functor, sourceLength));
            in_target.SetLength(targetLength);
            std::int32_t length = static_cast<std::int32_t>(in_target.GetLength());
            SingleRowConversionListener listener;
            unsigned char* destination = in_target.GetBuffer();
            CToSqlCallFunctor(m_functor, source, sourceLength, destination, length, listener);
            const std::int32_t produced = CToSqlNormalizeLength(length);
            in_target.SetConvertedLength(static_cast<std::uint32_t>(produced));
            if (static_cast<std::uint32_t>(produced) < targetLength)
            {
                in_target.SetLength(static_cast<std::uint32_t>(produced));
            }
            return listener.TakeResult();
        }
    }

    const F& GetFunctor() const { return m_functor; }
    F& GetFunctor() { return m_functor; }

private:
    // TDW_C_BINARY: the exact image of a fixed-length value, or the bytes of a character or
    // binary value up to the byte length.
    AutoPtr<ConversionResult> CopyRaw(const unsigned char* in_source, std::int32_t in_sourceLength, SqlData& io_target)
    {
        constexpr TDWType sqlType = CToSqlFunctorPair<F>::SQL_TYPE;
        if constexpr (F::VARIABLE_TARGET)
        {
            std::uint32_t targetLength = static_cast<std::uint32_t>(in_sourceLength);
            const std::uint64_t limit = m_functor.GetLengthLimit();
            if ((0 != limit) && (limit < targetLength))
            {
                targetLength = static_cast<std::uint32_t>(limit);
            }
            m_functor.SetMaxSize(targetLength);
            io_target.SetLength(targetLength);
            const std::int32_t room = static_cast<std::int32_t>(io_target.GetLength());
            unsigned char* destination = io_target.GetBuffer();
            AutoPtr<ConversionResult> result;
            std::int32_t produced = in_sourceLength;
            if (room >= in_sourceLength)
            {
                if (0 < in_sourceLength)
                {
                    std::memcpy(destination, in_source, static_cast<std::size_t>(in_sourceLength));
                }
            }
            else
            {
                produced = room;
                result = ConversionResult::MAKE_STRING_TRUNCATION_ERR().Clone();
            }
            produced = CToSqlNormalizeLength(produced);
            io_target.SetConvertedLength(static_cast<std::uint32_t>(produced));
            if (static_cast<std::uint32_t>(produced) < targetLength)
            {
                io_target.SetLength(static_cast<std::uint32_t>(produced));
            }
            return result;
        }
        else
        {
            constexpr std::int32_t size = CToSqlFixedTargetSize(sqlType);
            static_assert(0 < size, "a fixed-length SQL type");
            io_target.SetLength(static_cast<std::uint32_t>(size));
            unsigned char* destination = io_target.GetBuffer();
            AutoPtr<ConversionResult> result;
            // An image of another size, or one whose words or flags its value type cannot hold
            // (reading it would go past the value or load a flag that is no bool), is refused.
            if ((CToSqlRawImageSize(sqlType) != in_sourceLength) || !Impl::IsSoundCToSqlRawImage(sqlType, in_source))
            {
                result = ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(TypeConversionOverflowSpecifier::INVALID).Clone();
            }
            else if constexpr (TDW_SQL_TYPE_TIME == sqlType)
            {
                // Packed: hour, minute, second, then the fraction at byte 6.
                TDWTime* time = reinterpret_cast<TDWTime*>(destination);
                std::memcpy(&time->Hour, in_source, sizeof(time->Hour));
                std::memcpy(&time->Minute, in_source + 2, sizeof(time->Minute));
                std::memcpy(&time->Second, in_source + 4, sizeof(time->Second));
                std::memcpy(&time->Fraction, in_source + 6, sizeof(time->Fraction));
            }
            else
            {
                std::memcpy(destination, in_source, static_cast<std::size_t>(size));
            }
            io_target.SetConvertedLength(static_cast<std::uint32_t>(size));
            return result;
        }
    }

    F m_functor;
};

}} // namespace Orvex::Support

#endif
