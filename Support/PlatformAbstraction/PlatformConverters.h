// How the platform object makes, hands out and frees the process's converters (internal).
#ifndef ORVEX_SUPPORT_PLATFORMCONVERTERS_H
#define ORVEX_SUPPORT_PLATFORMCONVERTERS_H

// Bridge until the converter classes are part of the support library: without their headers the
// platform holds no converters and the wide string keeps converting on its own.
#if __has_include("Support/WideStringConverter.h") && __has_include("Support/WideStreamConverterFactory.h") && \
    __has_include("Support/ODBCStringConverter.h")
#define ORVEX_PLATFORM_HAS_CONVERTERS 1
#include "Support/ODBCStringConverter.h"
#include "Support/WideStreamConverterFactory.h"
#include "Support/WideStringConverter.h"
#else
#define ORVEX_PLATFORM_HAS_CONVERTERS 0
#endif

namespace Orvex { namespace Support {

class IODBCStringConverter;
class IWStringConverter;
class ODBCStringConverter;
class WideStreamConverterFactory;
class WideStringConverter;

namespace PlatformConverters {

#if ORVEX_PLATFORM_HAS_CONVERTERS
inline WideStringConverter* CreateWideStringConverter() { return new WideStringConverter(); }
inline WideStreamConverterFactory* CreateStreamConverterFactory(bool in_useFast) { return new WideStreamConverterFactory(in_useFast); }
inline ODBCStringConverter* CreateODBCStringConverter() { return new ODBCStringConverter(); }
inline IWStringConverter* AsInterface(WideStringConverter* in_converter) { return in_converter; }
inline IODBCStringConverter* AsInterface(ODBCStringConverter* in_converter) { return in_converter; }
inline void Delete(WideStringConverter* in_converter) { delete in_converter; }
inline void Delete(WideStreamConverterFactory* in_factory) { delete in_factory; }
inline void Delete(ODBCStringConverter* in_converter) { delete in_converter; }
#else
inline WideStringConverter* CreateWideStringConverter() { return nullptr; }
inline WideStreamConverterFactory* CreateStreamConverterFactory(bool) { return nullptr; }
inline ODBCStringConverter* CreateODBCStringConverter() { return nullptr; }
inline IWStringConverter* AsInterface(WideStringConverter*) { return nullptr; }
inline IODBCStringConverter* AsInterface(ODBCStringConverter*) { return nullptr; }
inline void Delete(WideStringConverter*) {}
inline void Delete(WideStreamConverterFactory*) {}
inline void Delete(ODBCStringConverter*) {}
#endif

}

}}

#endif
