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

IWStreamConverterFactory::~IWStreamConverterFactory()
{
}

}}
