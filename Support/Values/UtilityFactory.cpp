/*
 * Makes the support library's factory and utility objects, each Create call returning a new one
 * that the caller owns through the AutoPtr. Nothing is cached, so two calls give two separate
 * objects. The factory also remembers one connection, null until AssociateConnection is called.
 */
#include "Support/UtilityFactory.h"

#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlConverterFactory.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "Support/orvex_wstring.h"

namespace Orvex { namespace Support {

UtilityFactory::UtilityFactory() : m_connection(nullptr) {}

UtilityFactory::~UtilityFactory() {}

AutoPtr<SqlConverterFactory> UtilityFactory::CreateSqlConverterFactory()
{
    return AutoPtr<SqlConverterFactory>(new SqlConverterFactory());
}

AutoPtr<SqlDataFactory> UtilityFactory::CreateSqlDataFactory()
{
    return AutoPtr<SqlDataFactory>(new SqlDataFactory());
}

AutoPtr<SqlDataTypeUtilities> UtilityFactory::CreateSqlDataTypeUtilities()
{
    return AutoPtr<SqlDataTypeUtilities>(new SqlDataTypeUtilities());
}

// The two static encodings are read at the time of the call, so they must be set before it for a
// new value to count.
AutoPtr<SqlTypeMetadataFactory> UtilityFactory::CreateSqlTypeMetadataFactory()
{
    return CreateSqlTypeMetadataFactory(orvex_wstring::s_databaseCharEncoding, orvex_wstring::s_databaseWCharEncoding);
}

AutoPtr<SqlTypeMetadataFactory> UtilityFactory::CreateSqlTypeMetadataFactory(
    EncodingType in_charEncoding,
    EncodingType in_wcharEncoding)
{
    return AutoPtr<SqlTypeMetadataFactory>(new SqlTypeMetadataFactory(in_charEncoding, in_wcharEncoding));
}

AutoPtr<SqlCDataTypeUtilities> UtilityFactory::CreateSqlCDataTypeUtilities()
{
    return AutoPtr<SqlCDataTypeUtilities>(new SqlCDataTypeUtilities());
}

AutoPtr<SqlCTypeMetadataFactory> UtilityFactory::CreateSqlCTypeMetadataFactory()
{
    return AutoPtr<SqlCTypeMetadataFactory>(new SqlCTypeMetadataFactory());
}

// Keeps only the address and takes no ownership, so the connection must outlive any use of
// m_connection. A second call replaces the first.
void UtilityFactory::AssociateConnection(DSI::IConnection& in_connection)
{
    m_connection = &in_connection;
}

}}
