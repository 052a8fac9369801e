// The single-value SQL-to-C converter: runs one functor for one value, passing SQL NULL through,
// taking the capacity from the target's C description, and returning the functor's last posted
// result.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_QELSQLTOCCONVERTER_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_CONVERSIONS_QELSQLTOCCONVERTER_H

#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "Support/OrvexAbort.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFunctor.h"
#include "Support/TypedDataWrapper/ISqlToCConverter.h"
#include "Support/TypedDataWrapper/SingleRowConversionListener.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlRunCell.h"

namespace Orvex { namespace Support { namespace Impl {

// Raises the assertion error of a broken precondition of Convert.
[[noreturn]] void ThrowQelSqlToCConverterAssertion(int in_line, const char* in_condition);

// Notes that a conversion of a run's cell posted an outcome.
class RunCellListener final : public IConversionListener
{
public:
    void Post(const ConversionResult&) override { m_posted = true; }

    // Post only ever sets this, so ConvertRun must clear it before each cell, or one posted
    // outcome would mark the cells after it too.
    bool m_posted = false;
};

// Whether the functor converts a run's cell from its text (SqlRunCell::m_text) through
// ConvertText, as it converts the value (which it is given too).
template <class F, class = void>
struct TakesCellText : std::false_type
{
};

// Chosen only when F has a TAKES_CELL_TEXT constant that is true; when it is absent or false,
// substitution fails quietly and the primary template answers false.
template <class F>
struct TakesCellText<F, std::enable_if_t<F::TAKES_CELL_TEXT>> : std::true_type
{
};

}}} // namespace Orvex::Support::Impl

template <class F>
class QelSqlToCConverter final : public Orvex::Support::ISqlToCConverter
{
public:
    explicit QelSqlToCConverter(F&& in_functor) : m_functor(std::move(in_functor)) {}

    // A NULL source sets the target's NULL flag and returns an empty pointer before any length is
    // set, so the functor never sees NULL.
    Orvex::Support::AutoPtr<Orvex::Support::ConversionResult> Convert(
        Orvex::Support::SqlData& in_source,
        Orvex::Support::SqlCData& in_target) override
    {
        using namespace Orvex::Support;
        // A target without a valid buffer is accepted and the functor then gets a null
        // destination; only a buffer that claims to be valid yet is null fails.
        if (in_target.IsBufferValid() && (nullptr == in_target.GetBufferAtOffset()))
        {
            Impl::ThrowQelSqlToCConverterAssertion(33, "!in_target.IsBufferValid() || in_target.GetBufferAtOffset()");
        }
        if (nullptr == in_source.GetMetadata())
        {
            Impl::ThrowQelSqlToCConverterAssertion(36, "in_source.GetMetadata()");
        }
        const SqlCTypeMetadata* targetMeta = in_target.GetMetadata();
        if (nullptr == targetMeta)
        {
            Impl::ThrowQelSqlToCConverterAssertion(37, "targetMeta");
        }
        if (in_source.IsNull())
        {
            in_target.SetNull(true);
            return AutoPtr<ConversionResult>();
        }
        // Clears a flag that an earlier NULL value may have left in the same target.
        in_target.SetNull(false);
        // Goes into the functor as the capacity and is reported after the call as the produced
        // length.
        std::int32_t length = Impl::GetTargetCapacity(*targetMeta);
        SingleRowConversionListener listener;
        unsigned char* destination = in_target.IsBufferValid() ? in_target.GetBufferAtOffset() : nullptr;
        const std::uint32_t sourceLength = in_source.GetLength();
        // The functor takes a signed length: 2147483648 would turn negative in the cast below.
        if (sourceLength > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        {
            Impl::ThrowQelSqlToCConverterAssertion(38, "in_source.GetLength() <= INT32_MAX");
        }
        const unsigned char* source = in_source.GetBuffer();
        m_functor(source, static_cast<std::int32_t>(sourceLength), destination, length, listener);
        in_target.SetProducedLength(length);
        return listener.TakeResult();
    }

    // Converts the cells in order with one functor and one capacity. A posted outcome does not
    // stop the run: it is recorded in the cell's m_alone, and the result itself is dropped,
    // whereas Convert returns it.
    bool ConvertRun(const Orvex::Support::SqlCTypeMetadata& in_target, Orvex::Support::SqlRunCell* io_cells,
        std::uint32_t in_count) override
    {
        using namespace Orvex::Support;
        const std::int32_t capacity = Impl::GetTargetCapacity(in_target);
        Impl::RunCellListener listener;
        for (std::uint32_t i = 0; i < in_count; ++i)
        {
            SqlRunCell& cell = io_cells[i];
            // Restarted for each cell because the call may change it: with a capacity of 10 and a
            // first cell producing 3, the second would otherwise be offered only 3.
            std::int32_t length = capacity;
            listener.m_posted = false;
            if constexpr (Impl::TakesCellText<F>::value)
            {
                // Tested before m_alone and m_value, so a cell with text is converted even if
                // already marked, and its mark is overwritten.
                if (nullptr != cell.m_text)
                {
                    m_functor.ConvertText(cell.m_text, cell.m_textLength, cell.m_value, cell.m_target, length, listener);
                    cell.m_produced = length;
                    cell.m_alone = listener.m_posted;
                    continue;
                }
            }
            // Such cells keep their m_produced and m_alone as they came in.
            if (cell.m_alone || (nullptr == cell.m_value))
            {
                continue;
            }
            m_functor(cell.m_value, cell.m_length, cell.m_target, length, listener);
            cell.m_produced = length;
            cell.m_alone = listener.m_posted;
        }
        // Also true for an empty run or one with marked cells, so the outcome has to be read cell
        // by cell.
        return true;
    }

    const F& GetFunctor() const { return m_functor; }

private:
    F m_functor;
};

#endif
