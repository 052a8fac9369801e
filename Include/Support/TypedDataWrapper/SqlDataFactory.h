// Makes SQL value holders, choosing the shape from the type description; a driver substitutes
// its own holders through the virtual hooks.
#ifndef ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLDATAFACTORY_H
#define ORVEX_SUPPORT_TYPEDDATAWRAPPER_SQLDATAFACTORY_H

#include "Support/AutoArrayPtr.h"
#include "Support/AutoPtr.h"
#include "Support/TypedDataWrapper/SqlData.h"

namespace Orvex { namespace Support {

class SqlTypeMetadata;
class SqlVarLengthOwnedType;

class SqlDataFactory
{
public:
    // The side of a pass-through holder that binds it to its target.
    class WrappedSqlDataSetter
    {
    public:
        // Binds the wrapper to the target holder until Finalize.
        virtual void SetWrappedSqlData(SqlData& io_target) = 0;
        // Hands the produced value and NULL flag to the target and unbinds; fatal when unbound.
        virtual void Finalize() = 0;

    protected:
        ~WrappedSqlDataSetter() {}

        static AutoArrayPtr<unsigned char>& GetOwnedBuffer(SqlVarLengthOwnedType& io_holder)
        {
            return SqlDataFactory::GetOwnedBuffer(io_holder);
        }
        static void UpdateBufferInUse(SqlVarLengthOwnedType& io_holder)
        {
            SqlDataFactory::UpdateBufferInUse(io_holder);
        }
    };

    SqlDataFactory();
    SqlDataFactory(const SqlDataFactory&) = delete;
    SqlDataFactory& operator=(const SqlDataFactory&) = delete;
    virtual ~SqlDataFactory();

    // Whether the driver supplies its own holder for the type.
    virtual bool OverridesStandardType(const SqlTypeMetadata& in_metadata);
    // The driver's holder for the type; the base gives none.
    virtual AutoPtr<SqlData> CreateNewCustomSqlData(const SqlTypeMetadata& in_metadata);

    // A new holder owned by the caller; the description must outlive it. SupportException
    // "SQLTDWTypeNotSupported" for TDW_SQL_NOTYPE and TDW_SQL_CUSTOM.
    AutoPtr<SqlData> CreateNewSqlData(const SqlTypeMetadata& in_metadata);

    // For a source type whose values can be produced straight into a holder of the target type:
    // the wrapper's holder side in out_wrapper and its setter side as the result (not owned).
    // Null, with out_wrapper empty, when no wrapper applies.
    WrappedSqlDataSetter* CreateWrapperForStandardEquivalentTypes(
        const SqlTypeMetadata& in_sourceMetadata,
        const SqlTypeMetadata& in_targetMetadata,
        AutoPtr<SqlData>& out_wrapper);

private:
    static AutoArrayPtr<unsigned char>& GetOwnedBuffer(SqlVarLengthOwnedType& io_holder);
    static void UpdateBufferInUse(SqlVarLengthOwnedType& io_holder);
};

}} // namespace Orvex::Support

#endif
