#include "Support/IWStreamConverter.h"
#include "Support/IWStreamConverterFactory.h"

namespace Orvex { namespace Support {

IWStreamConverter::~IWStreamConverter()
{
}

bool IWStreamConverter::HasUnflushedData() const
{
    return false;
}

std::int32_t IWStreamConverter::ConvertWhole(const void*, std::int32_t, void*, std::int32_t)
{
    return -1;
}

IWStreamConverterFactory::~IWStreamConverterFactory()
{
}

}}
