// Helpers shared by the typed-data tests.
#ifndef ORVEX_TESTS_TYPEDDATATESTSUPPORT_H
#define ORVEX_TESTS_TYPEDDATATESTSUPPORT_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/ErrorException.h"
#include "Support/SingletonWrapperT.h"
#include "Support/TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlDataTypeUtilities.h"
#include "Support/TypedDataWrapper/TypeMetadata.h"

namespace TypedDataTest
{
    inline std::string Utf8(const Orvex::Support::orvex_wstring& in_text)
    {
        return in_text.GetAsUTF8();
    }

    // The kind flags as letters: A approximate, B binary, C character, D datetime, E exact,
    // I integer, V interval, L LOB, T time, W wide character.
    inline std::string Flags(const Orvex::Support::TypeMetadata& in_metadata)
    {
        std::string flags;
        if (in_metadata.IsApproximateNumericType()) flags += 'A';
        if (in_metadata.IsBinaryType()) flags += 'B';
        if (in_metadata.IsCharacterType()) flags += 'C';
        if (in_metadata.IsDatetimeType()) flags += 'D';
        if (in_metadata.IsExactNumericType()) flags += 'E';
        if (in_metadata.IsIntegerType()) flags += 'I';
        if (in_metadata.IsIntervalType()) flags += 'V';
        if (in_metadata.IsLOBType()) flags += 'L';
        if (in_metadata.IsTimeType()) flags += 'T';
        if (in_metadata.IsWideCharacterType()) flags += 'W';
        return flags;
    }

    // Expects in_call to raise E with message key in_key and exactly the parameters in_params;
    // a parameter "*" matches any text (a line number).
    template <class E, class F>
    ::testing::AssertionResult Raises(F in_call, const std::string& in_key, const std::vector<std::string>& in_params)
    {
        try
        {
            in_call();
        }
        catch (const E& e)
        {
            const std::string key = Utf8(e.GetLocalizableDiagnostic().GetMessageKey());
            std::vector<std::string> params;
            for (const Orvex::Support::orvex_wstring& param : e.GetMessageParams())
            {
                params.push_back(Utf8(param));
            }
            bool same = (key == in_key) && (params.size() == in_params.size());
            for (std::size_t i = 0; same && i < params.size(); ++i)
            {
                same = ("*" == in_params[i]) || (params[i] == in_params[i]);
            }
            if (same)
            {
                return ::testing::AssertionSuccess();
            }
            ::testing::AssertionResult failure = ::testing::AssertionFailure();
            failure << "raised key " << key << " with";
            for (const std::string& param : params)
            {
                failure << " [" << param << "]";
            }
            return failure;
        }
        catch (const std::exception& e)
        {
            return ::testing::AssertionFailure() << "raised another exception: " << e.what();
        }
        return ::testing::AssertionFailure() << "nothing raised";
    }

    // Registers the process-wide type utilities and C description factory for one test.
    class ProcessWideTypeServices : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            using namespace Orvex::Support;
            SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(new SqlDataTypeUtilities());
            SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(new SqlCDataTypeUtilities());
            SingletonWrapperT<SqlCTypeMetadataFactory>::SetInstance(new SqlCTypeMetadataFactory());
        }

        void TearDown() override
        {
            using namespace Orvex::Support;
            SingletonWrapperT<SqlCTypeMetadataFactory>::DestroyInstance();
            SingletonWrapperT<SqlCDataTypeUtilities>::DestroyInstance();
            SingletonWrapperT<SqlDataTypeUtilities>::DestroyInstance();
        }
    };
}

#endif
