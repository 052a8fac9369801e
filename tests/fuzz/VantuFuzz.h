// What the fuzz targets over the warehouse driver's readers share: the process-wide set-up the
// type holders need, and the one kind of failure outside input may cause.
#ifndef ORVEX_TESTS_FUZZ_VANTUFUZZ_H
#define ORVEX_TESTS_FUZZ_VANTUFUZZ_H

#include "DriverSupport/Core/ITranslatableException.h"
#include "Support/ErrorException.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/orvex_wstring.h"

#include <cstdio>
#include <exception>
#include <string>

namespace VantuFuzz
{
    // Once per process: the type questions the holders ask, the text encodings.
    inline void SetUp()
    {
        static const bool s_done = [] {
            Orvex::Support::orvex_wstring::InitializeAppCharEncoding();
            Orvex::Support::SingletonWrapperT<Orvex::Support::SqlDataTypeUtilities>::SetInstance(
                new Orvex::Support::SqlDataTypeUtilities());
            return true;
        }();
        (void)s_done;
    }

    // Runs the reader: true when it refused the input with an error the driver reports as a
    // diagnostic (an ErrorException, or one that translates into one). Any other exception leaves
    // the target, and the fuzzer reports it.
    template <class Reader>
    bool Refused(Reader&& in_reader)
    {
        try
        {
            in_reader();
            return false;
        }
        catch (const Orvex::Support::ErrorException&)
        {
            return true;
        }
        catch (const Orvex::DriverSupport::ITranslatableException&)
        {
            return true;
        }
    }

    // The same for readers that also refuse with standard exceptions (the port of a URI, the time
    // of an expiry), which the call boundary reports as general errors.
    template <class Reader>
    bool Raised(Reader&& in_reader)
    {
        try
        {
            return Refused(in_reader);
        }
        catch (const std::exception&)
        {
            return true;
        }
    }

    // A broken property: what differs goes to the log of the crash.
    [[noreturn]] inline void Fail(const std::string& in_what)
    {
        std::fprintf(stderr, "fuzz target: %s\n", in_what.c_str());
        __builtin_trap();
    }
}

#endif
