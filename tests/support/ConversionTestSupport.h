// A warning listener that records every post, for the conversion-framework tests.
#ifndef ORVEX_TESTS_CONVERSIONTESTSUPPORT_H
#define ORVEX_TESTS_CONVERSIONTESTSUPPORT_H

#include <cstdint>
#include <string>
#include <vector>

#include "Support/AutoPtr.h"
#include "Support/IWarningListener.h"
#include "Support/SQLState.h"
#include "Support/TypedDataWrapper/SqlCData.h"
#include "Support/TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlDataFactory.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"
#include "Support/TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "TypedDataTestSupport.h"

namespace ConversionTest
{
    // One post: "W" warning or "E" error, the SQLSTATE, the component (-1 for a preformatted
    // text), the key or text, the parameters, the row, the column and the native code.
    struct Posted
    {
        // Besides "W" and "E" this can be "W?" or "E?", for posts that were given a whole
        // exception.
        std::string kind;
        // Empty when the SQLState passed in was not set.
        std::string sqlState;
        std::int32_t component;
        std::string keyOrText;
        // Kept in the order they were posted; empty for the overloads without parameters.
        std::vector<std::string> params;
        std::int32_t row;
        std::int32_t column;
        // Zero for posts that carry a key, since those overloads have no native code to pass.
        std::int32_t native;
    };

    // Funnels the overloads of the listener interface into one list, so a test can examine a post
    // without knowing which overload was called. Keyed and preformatted posts differ in the
    // component and native code, and predefined states are turned into their SQLSTATE text.
    class RecordingWarningListener : public Orvex::Support::IWarningListener
    {
    public:
        typedef Orvex::Support::orvex_wstring wstr;
        typedef std::vector<wstr> Params;
        typedef Orvex::Support::DiagState DiagState;
        typedef Orvex::Support::SQLState SQLState;

        // Public so that tests can index it. Entries are in call order and are not cleared by the
        // listener, so counts add up over its lifetime.
        std::vector<Posted> m_posts;

        // Returns a reference to the stored string, so a later SetLocale changes what the caller
        // sees.
        const std::string& GetLocale() const override { return m_locale; }
        void SetLocale(const std::string& in_locale) override { m_locale = in_locale; }

        // Converting the state here lets a predefined state and a custom SQLState be compared as
        // the same kind of text.
        void PostError(DiagState in_s, std::int32_t in_c, const wstr& in_k, const Params& in_p, std::int32_t in_r,
            std::int32_t in_col) override
        {
            Add("E", SQLState(in_s), in_c, in_k, in_p, in_r, in_col, 0);
        }
        void PostError(DiagState in_s, std::int32_t in_c, const wstr& in_k, std::int32_t in_r, std::int32_t in_col)
            override
        {
            Add("E", SQLState(in_s), in_c, in_k, Params(), in_r, in_col, 0);
        }
        void PostError(const SQLState& in_s, std::int32_t in_c, const wstr& in_k, const Params& in_p,
            std::int32_t in_r, std::int32_t in_col) override
        {
            Add("E", in_s, in_c, in_k, in_p, in_r, in_col, 0);
        }
        void PostError(const SQLState& in_s, std::int32_t in_c, const wstr& in_k, std::int32_t in_r,
            std::int32_t in_col) override
        {
            Add("E", in_s, in_c, in_k, Params(), in_r, in_col, 0);
        }
        // The exception's content is not recorded. The distinct kind keeps such a post from
        // passing for an ordinary "E" in a comparison.
        void PostError(const Orvex::Support::ErrorException&) override { Add("E?", SQLState(), 0, wstr(""), {}, 0, 0, 0); }
        // The number passed is the native code, so it goes into the last argument, and -1 fills
        // the component that a preformatted text does not have.
        void PostPreformattedError(DiagState in_s, std::int32_t in_n, const wstr& in_t, std::int32_t in_r,
            std::int32_t in_col) override
        {
            Add("E", SQLState(in_s), -1, in_t, Params(), in_r, in_col, in_n);
        }
        void PostPreformattedError(const SQLState& in_s, std::int32_t in_n, const wstr& in_t, std::int32_t in_r,
            std::int32_t in_col) override
        {
            Add("E", in_s, -1, in_t, Params(), in_r, in_col, in_n);
        }
        void PostPreformattedWarning(DiagState in_s, std::int32_t in_n, const wstr& in_t, std::int32_t in_r,
            std::int32_t in_col) override
        {
            Add("W", SQLState(in_s), -1, in_t, Params(), in_r, in_col, in_n);
        }
        void PostPreformattedWarning(const SQLState& in_s, std::int32_t in_n, const wstr& in_t, std::int32_t in_r,
            std::int32_t in_col) override
        {
            Add("W", in_s, -1, in_t, Params(), in_r, in_col, in_n);
        }
        void PostWarning(DiagState in_s, std::int32_t in_c, const wstr& in_k, std::int32_t in_r, std::int32_t in_col)
            override
        {
            Add("W", SQLState(in_s), in_c, in_k, Params(), in_r, in_col, 0);
        }
        void PostWarning(const SQLState& in_s, std::int32_t in_c, const wstr& in_k, std::int32_t in_r,
            std::int32_t in_col) override
        {
            Add("W", in_s, in_c, in_k, Params(), in_r, in_col, 0);
        }
        void PostWarning(DiagState in_s, std::int32_t in_c, const wstr& in_k, const Params& in_p, std::int32_t in_r,
            std::int32_t in_col) override
        {
            Add("W", SQLState(in_s), in_c, in_k, in_p, in_r, in_col, 0);
        }
        void PostWarning(const SQLState& in_s, std::int32_t in_c, const wstr& in_k, const Params& in_p,
            std::int32_t in_r, std::int32_t in_col) override
        {
            Add("W", in_s, in_c, in_k, in_p, in_r, in_col, 0);
        }
        // Recorded as "W?" without details, for the same reason as the error overload taking an
        // exception.
        void PostWarning(const Orvex::Support::ErrorException&, DiagState) override
        {
            Add("W?", SQLState(), 0, wstr(""), {}, 0, 0, 0);
        }
        void PostWarning(const Orvex::Support::ErrorException&, const SQLState&) override
        {
            Add("W?", SQLState(), 0, wstr(""), {}, 0, 0, 0);
        }

    private:
        // Builds one entry from the arguments of any overload. Strings are copied as UTF-8, so the
        // entry stays valid after the caller's objects are gone.
        void Add(const char* in_kind, const SQLState& in_state, std::int32_t in_component, const wstr& in_key,
            const Params& in_params, std::int32_t in_row, std::int32_t in_column, std::int32_t in_native)
        {
            // The values are matched to the members of Posted by position, so reordering that
            // struct means changing this line. The parameters start empty and are filled below.
            Posted posted{in_kind, in_state.IsSet() ? in_state.c_str() : "", in_component, in_key.GetAsUTF8(), {},
                in_row, in_column, in_native};
            for (const wstr& param : in_params)
            {
                posted.params.push_back(param.GetAsUTF8());
            }
            m_posts.push_back(posted);
        }

        std::string m_locale;
    };

    // A SQL value holder with the description it refers to.
    struct SqlValue
    {
        // Declared before the holder on purpose: members are destroyed in reverse order, so the
        // holder goes first and does not outlive the description it refers to.
        Orvex::Support::AutoPtr<Orvex::Support::SqlTypeMetadata> metadata;
        Orvex::Support::AutoPtr<Orvex::Support::SqlData> data;
    };

    // The process-wide type services, and factories of descriptions and holders: character data
    // in UTF-8, wide character data in UTF-16LE.
    class ConversionFixture : public TypedDataTest::ProcessWideTypeServices
    {
    protected:
        // Creates a value of the given SQL type; the type is signed unless stated otherwise.
        SqlValue MakeSql(std::int16_t in_sqlType, bool in_isUnsigned = false)
        {
            SqlValue value;
            value.metadata = m_sqlMetadataFactory.CreateNewSqlTypeMetadata(in_sqlType, in_isUnsigned);
            // The description must exist by now, as the holder is built from a reference to it. It
            // lives on the heap, so its address stays the same when the pair is returned.
            value.data = m_dataFactory.CreateNewSqlData(*value.metadata);
            return value;
        }

        Orvex::Support::SqlTypeMetadataFactory m_sqlMetadataFactory{Orvex::Support::ENC_UTF8, Orvex::Support::ENC_UTF16_LE};
        Orvex::Support::SqlDataFactory m_dataFactory;
        Orvex::Support::SqlCTypeMetadataFactory m_cMetadataFactory;
        // Shared by all steps of a test that uses the same fixture object, so posts from earlier
        // steps are still in it.
        RecordingWarningListener m_listener;
    };
}

#endif
