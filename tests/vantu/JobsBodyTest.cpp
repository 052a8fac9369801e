// The compact JSON of the job request bodies: members in setter order, replacement in place, text
// escaping, null parameter values, and ownership of the lists handed back to the caller.
#include "Support/AutoPtr.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobState.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsInsertRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VJobsQueryRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryParameter.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryParameterArrayValues.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryParameterStructValues.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryParameterType.h"
#include "Source/VantuAPI/CorvantaApi/V3/Jobs/VQueryParameterValue.h"

#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <functional>
#include <stdexcept>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::CorvantaApi::V3;
using Orvex::Support::AutoPtr;

namespace {

// The object's own rapidjson value is streamed through a plain Writer, which adds no spaces or
// line breaks, so the tests can compare whole strings exactly.
template <typename T>
std::string Text(T& in_object)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    in_object.GetRequestValue().Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Unlike Text, the body writes itself here. The text is returned by value because the lambdas
// below build their body as a local that is gone once they return.
std::string BodyText(VRequestBodyDocument& in_body)
{
    std::string text;
    in_body.WriteTo(text);
    return text;
}

// One positional scalar parameter, built bottom-up as the request builders do.
AutoPtr<VQueryParameter> Scalar(const std::string& in_type, const std::string* in_value)
{
    // Type and value are completed before they go to the parameter. The named pointers are not
    // used again after the setters, which may change what they hold.
    AutoPtr<VQueryParameter> parameter(new VQueryParameter());
    AutoPtr<VQueryParameterType> type(new VQueryParameterType());
    type->SetType(in_type);
    parameter->SetType(type);
    AutoPtr<VQueryParameterValue> value(new VQueryParameterValue());
    // The argument is a pointer so that two cases stay apart: a null pointer passes on an empty
    // AutoPtr, written as "value":null, while a pointer to an empty string gives "value":"".
    value->SetValue(in_value ? AutoPtr<std::string>(new std::string(*in_value)) : AutoPtr<std::string>());
    parameter->SetValue(value);
    return parameter;
}

struct BodyCase
{
    const char* m_name;
    // std::function holds capturing and captureless lambdas alike, and the body is not built until
    // the loop calls it.
    std::function<std::string()> m_build;
    const char* m_expected;
};

} // namespace

TEST(JobsBody, GoldenTexts)
{
    // The parameters case captures these two strings by reference, so they have to live in the
    // same scope as the table and its loop.
    const std::string abc = "abc";
    const std::string empty;
    const BodyCase cases[] = {
        {"empty query body", [] { VJobsQueryRequestBody b; return BodyText(b); }, "{}"},
        {"empty insert body owns unwritten defaults", [] { VJobsInsertRequestBody b; return BodyText(b); }, "{}"},
        {"chained setters in call order",
         [] {
             VJobsQueryRequestBody b;
             // 4294967295 is 2^32 - 1, the largest unsigned 32-bit value. Sent through a signed
             // 32-bit integer it would come out as -1.
             b.SetQuery("SELECT 1")->SetUseLegacySql(false)->SetTimeoutMs(10000)->SetMaxResults(4294967295u);
             return BodyText(b);
         },
         R"({"query":"SELECT 1","useLegacySql":false,"timeoutMs":10000,"maxResults":4294967295})"},
        {"second call replaces in place",
         [] {
             VJobsQueryRequestBody b;
             // The third call finds "query" already present and changes its value where it stands,
             // so it remains ahead of "dryRun" instead of moving to the end.
             b.SetQuery("a")->SetDryRun(true)->SetQuery("b");
             return BodyText(b);
         },
         R"({"query":"b","dryRun":true})"},
        {"escaping and UTF-8 byte for byte",
         [] {
             VJobsQueryRequestBody b;
             b.SetQuery(std::string("q\"\\\n\t\x01 \xc3\xa9"));
             return BodyText(b);
         },
         "{\"query\":\"q\\\"\\\\\\n\\t\\u0001 \xc3\xa9\"}"},
        {"empty text is written",
         [] { VJobsQueryRequestBody b; b.SetLocation(""); return BodyText(b); }, R"({"location":""})"},
        {"format option replaced as a whole",
         [] {
             VJobsQueryRequestBody b;
             // The second call does not merge: the object with timestampOutputFormat is dropped
             // and {"k":"v"} takes its place. The member keeps its position before "query", which
             // was set in between.
             b.SetFormatOptions("timestampOutputFormat", "ISO8601_STRING")->SetQuery("x")->SetFormatOptions("k", "v");
             return BodyText(b);
         },
         R"({"formatOptions":{"k":"v"},"query":"x"})"},
        {"default dataset",
         [] {
             VJobsQueryRequestBody b;
             AutoPtr<VDatasetReference> ds(new VDatasetReference("p1", "d1"));
             b.SetDefaultDataset(ds);
             return BodyText(b);
         },
         R"({"defaultDataset":{"projectId":"p1","datasetId":"d1"}})"},
        {"parameters: NULL, empty text, order, no name",
         [&] {
             VJobsQueryRequestBody b;
             AutoPtr<VQueryParameters> list(new VQueryParameters());
             AutoPtr<VQueryParameter> p1 = Scalar("STRING", nullptr);
             AutoPtr<VQueryParameter> p2 = Scalar("STRING", &empty);
             // The value is not checked against the declared type, so "abc" is written under INT64
             // as it is.
             AutoPtr<VQueryParameter> p3 = Scalar("INT64", &abc);
             list->AddParameter(p1)->AddParameter(p2)->AddParameter(p3);
             // The mode is set first and therefore written first. The list follows with its
             // parameters in the order they were added.
             b.SetParameterMode("POSITIONAL")->SetQueryParameters(list);
             return BodyText(b);
         },
         R"({"parameterMode":"POSITIONAL","queryParameters":[)"
         R"({"parameterType":{"type":"STRING"},"parameterValue":{"value":null}},)"
         R"({"parameterType":{"type":"STRING"},"parameterValue":{"value":""}},)"
         R"({"parameterType":{"type":"INT64"},"parameterValue":{"value":"abc"}}]})"},
        {"session property and empty list",
         [] {
             VJobsQueryRequestBody b;
             AutoPtr<VQueryProperties> props(new VQueryProperties());
             AutoPtr<VQueryProperty> session(new VQueryProperty("session_id", "s-1"));
             props->AddQueryProperty(session);
             b.SetQueryProperties(props);
             // A list that was set but holds nothing is written as [], whereas a body whose list
             // was never set has no such member, as the first row shows.
             AutoPtr<VQueryParameters> none(new VQueryParameters());
             b.SetQueryParameters(none);
             return BodyText(b);
         },
         R"({"connectionProperties":[{"key":"session_id","value":"s-1"}],"queryParameters":[]})"},
        {"complete jobs.insert body",
         [] {
             VJobsInsertRequestBody b;
             AutoPtr<VJobReference> ref(new VJobReference());
             ref->SetProjectId("p")->SetJobId("j1")->SetLocation("US");
             b.SetJobReference(ref);
             AutoPtr<VJobConfigurationQuery> q(new VJobConfigurationQuery());
             AutoPtr<VTableReference> table(new VTableReference());
             // The table id is set before the project on purpose of the expected text, where
             // tableId comes first: nested objects follow setter order too.
             table->SetTableId("t")->SetProjectId("p")->SetDatasetId("d");
             // An empty key name does not suppress the member; it is written as "kmsKeyName":"".
             AutoPtr<VEncryptionConfiguration> kms(new VEncryptionConfiguration(""));
             q->SetQuery("SELECT 1")->SetUseLegacySql(false)->SetAllowLargeResults(true)->SetDestinationTable(table);
             q->SetDestinationEncryptionConfig(kms)->SetWriteDisposition("WRITE_TRUNCATE");
             AutoPtr<VJobConfiguration> config(new VJobConfiguration());
             // An explicit false is written as "dryRun":false. Setting the query config afterwards
             // places "query" behind it inside "configuration".
             config->SetDryRun(false)->SetQueryConfig(q);
             b.SetJobConfiguration(config);
             return BodyText(b);
         },
         R"({"jobReference":{"projectId":"p","jobId":"j1","location":"US"},"configuration":{"dryRun":false,)"
         R"("query":{"query":"SELECT 1","useLegacySql":false,"allowLargeResults":true,)"
         R"("destinationTable":{"tableId":"t","projectId":"p","datasetId":"d"},)"
         R"("destinationEncryptionConfiguration":{"kmsKeyName":""},"writeDisposition":"WRITE_TRUNCATE"}}})"},
    };
    for (const BodyCase& c : cases)
    {
        // A const char* compared with a std::string is compared by content. EXPECT lets the
        // remaining rows run after a mismatch, and the name tells which row failed.
        EXPECT_EQ(c.m_expected, c.m_build()) << c.m_name;
    }
}

TEST(JobsBody, ValueObjects)
{
    VQueryParameterType type;
    EXPECT_EQ("{}", Text(type)) << "an owned empty struct-type list is not written";

    VQueryParameterStructValues fields;
    AutoPtr<VQueryParameterValue> a(new VQueryParameterValue());
    a->SetValue(AutoPtr<std::string>(new std::string("1")));
    AutoPtr<VQueryParameterValue> b(new VQueryParameterValue());
    b->SetValue(AutoPtr<std::string>(new std::string("2")));
    AutoPtr<VQueryParameterValue> again(new VQueryParameterValue());
    again->SetValue(AutoPtr<std::string>(new std::string("3")));
    {
        // The name is altered and then destroyed at the end of this block, yet the key must still
        // read "x" below. AddStructValue therefore has to keep its own copy of the characters, not
        // a reference to them.
        std::string name = "x";
        fields.AddStructValue(name, a);
        name = "changed after the call";
    }
    // Adding "x" a second time replaces its value: "1" gives way to "3", and the member stays in
    // front of "b".
    fields.AddStructValue("b", b)->AddStructValue("x", again);
    EXPECT_EQ(R"({"x":{"value":"3"},"b":{"value":"2"}})", Text(fields));

    VQueryParameterValue value;
    value.SetValue(AutoPtr<std::string>(new std::string("t")))->SetValue(AutoPtr<std::string>());
    EXPECT_EQ(R"({"value":null})", Text(value)) << "a value first set to a text and then to none is null";

    VJobReference source;
    source.SetJobId("j");
    VJobReference target;
    // Only jobId was set in the source, but the assigned copy writes three members, with empty
    // texts for the other two and in the order jobId, location, projectId.
    target = source;
    EXPECT_EQ(R"({"jobId":"j","location":"","projectId":""})", Text(target));
    // Assigning the object to itself through a second name must keep the id. An assignment that
    // cleared its target before reading the source would lose it.
    const VJobReference& same = target;
    target = same;
    EXPECT_EQ("j", target.GetJobId());
}

TEST(JobsBody, SetQueryParametersTwiceHandsTheFirstListBack)
{
    VJobsQueryRequestBody body;
    const std::string one = "1";
    AutoPtr<VQueryParameters> first(new VQueryParameters());
    AutoPtr<VQueryParameter> p = Scalar("INT64", &one);
    first->AddParameter(p);
    // The raw addresses are noted before the calls, because SetQueryParameters changes what the
    // caller's pointer holds.
    VQueryParameters* const firstRaw = first.Get();
    body.SetQueryParameters(first);
    AutoPtr<VQueryParameters> second(new VQueryParameters());
    VQueryParameters* const secondRaw = second.Get();
    // The setter exchanges the two lists: the body now holds the second one, and the variable
    // named second holds the first. The caller's pointer then releases the first list at the end
    // of its scope.
    body.SetQueryParameters(second);
    EXPECT_EQ(firstRaw, second.Get());
    EXPECT_EQ(secondRaw, body.GetQueryParameters());
    EXPECT_EQ(R"({"queryParameters":[]})", BodyText(body));
}

TEST(JobsBody, RequestsWriteTheirBodyOnceAndNameTheirResource)
{
    VJobsQueryRequest query(nullptr, "my-proj");
    query.GetRequestBody().SetQuery("SELECT 1");
    EXPECT_EQ(R"({"query":"SELECT 1"})", query.GetBody());
    // The first GetBody call fixed the text, so changes to the request body have to be made before
    // it.
    query.GetRequestBody().SetQuery("changed");
    EXPECT_EQ(R"({"query":"SELECT 1"})", query.GetBody()) << "a change after the first write does not reach the text";
    EXPECT_EQ("corvanta/v2/projects/my-proj/queries", query.GetEndpoint());

    // The slashes and the question mark are percent-encoded, so the id stays one path segment. Its
    // dots can remain, as the segment does not consist of dots alone.
    VJobsInsertRequest insert(nullptr, "a/../b?c");
    EXPECT_EQ("{}", insert.GetBody());
    EXPECT_EQ("corvanta/v2/projects/a%2F..%2Fb%3Fc/jobs", insert.GetEndpoint()) << "ids never change the target";
    // An id of just ".." would be a dot segment, and path normalisation would turn
    // projects/../jobs into jobs. Here the dots themselves are encoded.
    VJobsInsertRequest dots(nullptr, "..");
    EXPECT_EQ("corvanta/v2/projects/%2E%2E/jobs", dots.GetEndpoint());
    const auto& params = insert.GetParameters().GetParameterList();
    // ASSERT ends the test on a wrong size, before params[0] could read past the end of the list.
    ASSERT_EQ(1u, params.size());
    EXPECT_EQ("prettyPrint", params[0].first);
    EXPECT_EQ("false", params[0].second);
}

TEST(JobsBody, JobStateNames)
{
    EXPECT_EQ("DONE", VJobState(JOB_STATE_DONE).ToString());
    EXPECT_EQ("RUNNING", VJobState(JOB_STATE_RUNNING).ToString());
    std::string text;
    VJobState(JOB_STATE_PENDING).ToString(text);
    EXPECT_EQ("PENDING", text);
    // The constructor accepts a value without a name; the error comes when the name is asked for,
    // from both forms of ToString.
    const VJobState bad(static_cast<JobStateEnum>(3));
    EXPECT_THROW(bad.ToString(), std::out_of_range);
    EXPECT_THROW(bad.ToString(text), std::out_of_range);
}
