// The connection's factory of column-at-a-time SQL-to-C converters: a multi-part factory that
// sends each request by its source SQL type to one of two range factories (TDW_SQL_CHAR to
// TDW_SQL_FLOAT, TDW_SQL_DOUBLE to TDW_SQL_CUSTOM), each holding a table of builder functions by
// source and target type. The cells of the tables are the pairs of SqlToCBulkConverterCells.h;
// each builder makes a SqlToCBulkConverter around the pair's SQL-to-C functor, constructed as the
// per-value table's builder constructs it, with the connection as the source of the formatting
// flags. The character-to-character cells choose their functor by the two encodings, as the
// per-value table does.
#pragma once

#include "DSI/IConnection.h"
#include "DSI/ISqlToCBulkConverterFactory.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFamily.h"
#include "Support/TypedDataWrapper/ConversionFunctors/SqlToCFunctor.h"
#include "Support/TypedDataWrapper/SqlToCBulkConverter.h"
#include "Support/TypedDataWrapper/SqlToCBulkConverterCells.h"
#include "Support/TypedDataWrapper/TypedDataWrapperDefns.h"

#include <array>
#include <cstddef>
#include <utility>

namespace Orvex {
namespace DSI {

namespace Impl {

// The functor class of a pair.
struct DSISqlToCBulkConverterFunctorMap
{
    template <Support::TDWType S, Support::TDWType C>
    using Functor = Support::SqlToCFunctor<S, C>;
};

// The converter class around a functor.
struct DSISqlToCBulkConverterWrapperMap
{
    template <class F>
    using Wrapper = Support::SqlToCBulkConverter<F, false>;
};

typedef Support::AutoPtr<Support::ISqlToCBulkConverter> (*SqlToCBulkBuilderFunc)(
    IConnection& in_connection,
    const Support::SqlTypeMetadata& in_sqlMetadata,
    const Support::SqlCTypeMetadata& in_cMetadata);

// Makes the converters of the character-to-character cells of source type S: around the functor
// the encodings chose (Make), and around a fast pair's functor (Create).
template <Support::TDWType S, class WrapperMap>
struct CreateOptimizedSqlToCEncodingBulkConverter
{
    typedef Support::AutoPtr<Support::ISqlToCBulkConverter> Result;

    template <class F, typename... Args>
    Result Make(Args&&... in_args)
    {
        return Result(new typename WrapperMap::template Wrapper<F>(std::forward<Args>(in_args)...));
    }

    template <Support::EncodingType SourceEnc, Support::EncodingType TargetEnc>
    Result Create(IConnection&, const Support::SqlTypeMetadata& in_sqlMetadata,
        const Support::SqlCTypeMetadata& in_cMetadata)
    {
        return Make<Support::OptimizedSqlToCEncodingConverter<SourceEnc, TargetEnc>>(in_sqlMetadata, in_cMetadata);
    }
};

// The builder of the pair (S, C). The first argument is true in every instance.
template <bool Generated, Support::TDWType S, Support::TDWType C, class FunctorMap, class WrapperMap,
    template <int> class IdentFunctor, class GenericFunctor>
struct SqlToCBulkBuilderFuncGenerator
{
    static_assert(Support::SqlToCBulkConverterCells::CELLS.Contains(S, C), "the pair has no bulk converter");

    static Support::AutoPtr<Support::ISqlToCBulkConverter> Builder(
        IConnection& in_connection,
        const Support::SqlTypeMetadata& in_sqlMetadata,
        const Support::SqlCTypeMetadata& in_cMetadata)
    {
        if constexpr (Support::SqlToCFamily::CHAR_TO_CHAR == Support::SqlToCFamilyOf(S, C))
        {
            return Support::ChooseSqlToCCharConverter<IdentFunctor, GenericFunctor>(in_sqlMetadata, in_cMetadata,
                CreateOptimizedSqlToCEncodingBulkConverter<S, WrapperMap>(), in_connection, in_sqlMetadata,
                in_cMetadata);
        }
        else
        {
            return Support::AutoPtr<Support::ISqlToCBulkConverter>(
                new typename WrapperMap::template Wrapper<typename FunctorMap::template Functor<S, C>>(
                    in_sqlMetadata, in_cMetadata, &in_connection));
        }
    }
};

// The builders of the system's factory.
struct DefaultSqlToCBulkBuilderFuncGenerator
{
    template <Support::TDWType S, Support::TDWType C>
    using Generator = SqlToCBulkBuilderFuncGenerator<true, S, C, DSISqlToCBulkConverterFunctorMap,
        DSISqlToCBulkConverterWrapperMap, Support::CharToCharIdentEncCvtFunctor, Support::CharToFromWCharCvtFunctor>;
};

} // namespace Impl

// The factory of one range of source SQL types, StartSqlType to LastSqlType.
template <class Gen, Support::TDWType StartSqlType, Support::TDWType LastSqlType>
class DSISqlToCBulkConverterFactoryForSqlRange : public ISqlToCBulkConverterFactory
{
public:
    static constexpr Support::TDWType START = StartSqlType;
    static constexpr Support::TDWType LAST = LastSqlType;
    static constexpr std::size_t ROWS = static_cast<std::size_t>(LastSqlType - StartSqlType + 1);
    // One row per source type of the range, one column per type value.
    typedef std::array<std::array<Impl::SqlToCBulkBuilderFunc, Support::TDW_TYPE_COUNT>, ROWS> BuilderTable;

    // An empty table; the connection is kept, not called.
    explicit DSISqlToCBulkConverterFactoryForSqlRange(IConnection& in_connection) :
        m_connection(in_connection), m_builders{}
    {
    }

    // A C DEFAULT target stands for the source type's default C type. A source type below the
    // range is an assertion failure; a pair without a builder, or a type outside the table, gives
    // no converter.
    Support::AutoPtr<Support::ISqlToCBulkConverter> Create(const Support::SqlTypeMetadata& in_sqlMetadata,
        const Support::SqlCTypeMetadata& in_cMetadata, Support::IWarningListener& in_listener) const override;

    // The row of a source type of the range.
    std::array<Impl::SqlToCBulkBuilderFunc, Support::TDW_TYPE_COUNT>& operator[](std::size_t in_sqlType)
    {
        return m_builders[in_sqlType - StartSqlType];
    }
    const BuilderTable& GetBuilders() const { return m_builders; }

private:
    IConnection& m_connection;
    BuilderTable m_builders;
};

typedef DSISqlToCBulkConverterFactoryForSqlRange<Impl::DefaultSqlToCBulkBuilderFuncGenerator,
    Support::TDW_SQL_CHAR, Support::TDW_SQL_FLOAT>
    DSISqlToCBulkConverterFactory_CharToFloat;
typedef DSISqlToCBulkConverterFactoryForSqlRange<Impl::DefaultSqlToCBulkBuilderFuncGenerator,
    Support::TDW_SQL_DOUBLE, Support::TDW_SQL_CUSTOM>
    DSISqlToCBulkConverterFactory_DoubleToMax;

// The two range factories with their tables filled; the caller owns them.
Support::AutoPtr<DSISqlToCBulkConverterFactory_CharToFloat> InitializeDSIDefaultSqlToCBulkConverterFactory_CharToFloat(
    IConnection& in_connection);
Support::AutoPtr<DSISqlToCBulkConverterFactory_DoubleToMax> InitializeDSIDefaultSqlToCBulkConverterFactory_DoubleToMax(
    IConnection& in_connection);

// The connection's factory: source types up to TDW_SQL_FLOAT go to the character-to-float range,
// the others to the double-to-max range.
template <class Gen>
class DSIMultiPartDefaultSqlToCBulkConverterFactory : public ISqlToCBulkConverterFactory
{
public:
    // Fills the character-to-float table, then the double-to-max one.
    explicit DSIMultiPartDefaultSqlToCBulkConverterFactory(IConnection& in_connection);

    Support::AutoPtr<Support::ISqlToCBulkConverter> Create(const Support::SqlTypeMetadata& in_sqlMetadata,
        const Support::SqlCTypeMetadata& in_cMetadata, Support::IWarningListener& in_listener) const override;

    const DSISqlToCBulkConverterFactory_CharToFloat& GetCharToFloat() const { return *m_charToFloat; }
    const DSISqlToCBulkConverterFactory_DoubleToMax& GetDoubleToMax() const { return *m_doubleToMax; }

private:
    // Destroyed in the reverse order: the double-to-max range first.
    Support::AutoPtr<DSISqlToCBulkConverterFactory_CharToFloat> m_charToFloat;
    Support::AutoPtr<DSISqlToCBulkConverterFactory_DoubleToMax> m_doubleToMax;
};

extern template class DSISqlToCBulkConverterFactoryForSqlRange<Impl::DefaultSqlToCBulkBuilderFuncGenerator,
    Support::TDW_SQL_CHAR, Support::TDW_SQL_FLOAT>;
extern template class DSISqlToCBulkConverterFactoryForSqlRange<Impl::DefaultSqlToCBulkBuilderFuncGenerator,
    Support::TDW_SQL_DOUBLE, Support::TDW_SQL_CUSTOM>;
extern template class DSIMultiPartDefaultSqlToCBulkConverterFactory<Impl::DefaultSqlToCBulkBuilderFuncGenerator>;

} // namespace DSI
} // namespace Orvex
