// Writes a product-identity file: enciphers the plain XML read from standard input with the
// library's own identity cipher and writes the result to standard output.
//     ds_did_tool < plain.xml > YondarCorvantaODBC.did
#include "DriverSupport/Product/DriverID.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

int main()
{
    std::ios::sync_with_stdio(false);
    const std::string plain((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    std::string cipher;
    if (!Orvex::DriverSupport::DriverID::Encrypt(plain, cipher))
    {
        std::fprintf(stderr, "the identity cipher failed\n");
        return 1;
    }
    std::cout.write(cipher.data(), static_cast<std::streamsize>(cipher.size()));
    return std::cout.good() ? 0 : 1;
}
