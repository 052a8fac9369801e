// Makes the block cipher of the encrypted swap files.
#ifndef ORVEX_SUPPORT_BLOCKENCRYPTIONFACTORY_H
#define ORVEX_SUPPORT_BLOCKENCRYPTIONFACTORY_H

#include "Support/AutoPtr.h"
#include "Support/IBlockEncryption.h"

namespace Orvex { namespace Support {

class ILogger;

class BlockEncryptionFactory
{
public:
    // A new AES-256-GCM cipher with a fresh random key; errors of its creation pass on.
    static AutoPtr<IBlockEncryption> CreateDefaultBlockEncryption(ILogger* in_logger);
};

}}

#endif
