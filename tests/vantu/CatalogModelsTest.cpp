// The catalog's JSON models, their validation errors, the byte-wise order of the references, and the
// paths, query parameters and bodies of the catalog requests.
#include "RestTestSupport.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/ConflictingJsonFieldsError.h"
#include "Source/VantuAPI/CorvantaApi/V3/Common/MissingRequiredMutuallyExclusiveFieldsError.h"
#include "Source/VantuAPI/CorvantaApi/V3/Datasets/DatasetsList.h"
#include "Source/VantuAPI/CorvantaApi/V3/Datasets/VDatasetsInsertRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Datasets/VDatasetsListRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Datasets/VDatasetsListResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/PrimaryKey.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/PrivacyPolicy.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/StandardSqlDataType.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/StandardSqlStructType.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableConstraints.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableReference.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/TableSchema.h"
#include "Source/VantuAPI/CorvantaApi/V3/Models/ViewDefinition.h"
#include "Source/VantuAPI/CorvantaApi/V3/Projects/ProjectsList.h"
#include "Source/VantuAPI/CorvantaApi/V3/Projects/VProjectsListRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Projects/VProjectsListResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Routines/RoutineReference.h"
#include "Source/VantuAPI/CorvantaApi/V3/Routines/RoutinesList.h"
#include "Source/VantuAPI/CorvantaApi/V3/Routines/VRoutinesListRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Tables/TablesList.h"
#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTablesGetRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTableStruct.h"
#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTablesGetResponse.h"
#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTablesListRequest.h"
#include "Source/VantuAPI/CorvantaApi/V3/Tables/VTablesListResponse.h"
#include "DSI/DSIResultSetColumns.h"
#include "Source/VantuAPI/Exceptions/VInvalidProjectIdException.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Orvex::Vantu;
using namespace Orvex::Vantu::CorvantaApi;
using namespace Orvex::Vantu::CorvantaApi::V3;
using Orvex::Support::AutoPtr;
using Orvex::Support::ErrorException;
using RestTest::Stringify;

namespace {

// The check is EXPECT and not ASSERT because ASSERT returns without a value, which a function
// returning a document cannot do. Malformed text is therefore reported with its wording, and the
// caller still goes on with whatever the parser left in the document.
VJsonDocument JsonOf(const std::string& in_text)
{
    VJsonDocument doc;
    doc.Parse(in_text.c_str());
    EXPECT_FALSE(doc.HasParseError()) << in_text;
    return doc;
}

// Round trip through a fresh model: parse, write, turn into text. Callers compare the result
// character by character, so the order of members and the choice between a number and a quoted
// number are part of what is tested. An exception is not caught here; refusals belong in
// ParsedOutcome or WrittenOutcome.
template <class Model>
std::string WrittenBack(const std::string& in_text)
{
    Model model;
    // The document is a temporary that is gone once this statement ends, before ToJson runs. A
    // model that kept pointers into it instead of its own copies would write from freed memory.
    model.ParseJson(JsonOf(in_text));
    return Stringify(model.ToJson());
}

// "ok", the missing names of a missing-field error, "conflict:"/"runtime:"/"invalid:" and a text.
std::string JsonOutcome(const std::function<void()>& in_call)
{
    // The std::runtime_error clause has to stay last: ConflictingJsonFieldsError converts to it,
    // so an earlier clause would turn "conflict:" into "runtime:". An exception that matches no
    // clause leaves this function and fails the test.
    try
    {
        in_call();
        return "ok";
    }
    catch (const MissingRequiredMutuallyExclusiveFieldsError& e)
    {
        // A prefix of its own keeps "one of the two is needed" apart from "all of these are
        // needed": "one of:inlineCode, resourceUri" against "missing:projectId, datasetId".
        return "one of:" + std::string(e.what());
    }
    catch (const MissingRequiredJsonFieldsException& e)
    {
        return "missing:" + std::string(e.what());
    }
    catch (const InvalidJsonException& e)
    {
        // GetReason gives the bare reason, while what() puts "Invalid JSON: " in front of it, so
        // the expected texts can leave that prefix out.
        return "invalid:" + e.GetReason();
    }
    catch (const ConflictingJsonFieldsError& e)
    {
        return "conflict:" + std::string(e.what());
    }
    catch (const std::runtime_error& e)
    {
        return "runtime:" + std::string(e.what());
    }
}

// Stops after the parse, so a rule that is checked only when writing shows up as "ok" here.
// Comparing it with WrittenOutcome on the same JSON tells which of the two steps refuses.
template <class Model>
std::string ParsedOutcome(const std::string& in_text)
{
    return JsonOutcome([&] {
        Model model;
        model.ParseJson(JsonOf(in_text));
    });
}

// Parse and write share one guard, so the outcome alone does not say which step threw.
// RoutinesList shows the difference: "{}" is "ok" when parsed and a "runtime:" error when written.
template <class Model>
std::string WrittenOutcome(const std::string& in_text)
{
    return JsonOutcome([&] {
        Model model;
        model.ParseJson(JsonOf(in_text));
        // The written value is dropped on purpose; only whether writing throws matters here.
        model.ToJson();
    });
}

// The diagnostic a translatable error stands for: "<SQLSTATE> <key>: <parameters>".
std::string DiagnosticOf(const Orvex::DriverSupport::ITranslatableException& in_error)
{
    // The translation is delivered as a thrown ErrorException, so catching it is the only way to
    // look at the state, key and parameters.
    try
    {
        in_error.ThrowAsErrorException();
    }
    catch (const ErrorException& e)
    {
        // For the two missing ids of the first test this builds "HY000
        // MissingRequiredJsonFieldsError:" and the loop then appends " projectId, datasetId",
        // which is a single parameter already joined with commas.
        std::string text = std::string(Orvex::Support::GetSQLStateText(e.GetStateKey())) + " " +
            e.GetMessageKeyOrText().GetAsUTF8() + ":";
        for (const auto& parameter : e.GetMessageParams())
        {
            text += " " + parameter.GetAsUTF8();
        }
        // Checked here so that every error passed through this helper is also held to the same
        // component id, without each test repeating it.
        EXPECT_EQ(100, e.GetComponentId());
        return text;
    }
    // Reached only if the translation returned without throwing. The text equals none of the
    // expected diagnostics, so the calling comparison fails visibly.
    return "no error";
}

TEST(CatalogModels, ValidationErrorsCarryTheirTextKeyAndState)
{
    MissingRequiredJsonFieldsException missing(std::vector<std::string>{"projectId", "datasetId"});
    // This state does not show in the translated error, which is still expected as HY000 below.
    // The InvalidJsonException at the end gets the same state through its constructor and does
    // translate to 28000.
    missing.SetDiagnosticState(Orvex::Support::DIAG_INVALID_AUTH_SPEC);
    EXPECT_STREQ("projectId, datasetId", missing.what());
    EXPECT_EQ("JSON is missing fields.", missing.GetReason());
    EXPECT_EQ("HY000 MissingRequiredJsonFieldsError: projectId, datasetId", DiagnosticOf(missing));

    const MissingRequiredMutuallyExclusiveFieldsError none({"inlineCode", "resourceUri"});
    EXPECT_EQ("HY000 MissingRequiredMutuallyExclusiveFieldsError: inlineCode, resourceUri", DiagnosticOf(none));

    // The message quotes each key and adds a full stop after the given resolution, which already
    // has one; that is why the expected text ends in two.
    const ConflictingJsonFieldsError both({"a", "b"}, "Pick one value from the conflicting keys.");
    const std::string conflict = "Conflicting fields: { \"a\", \"b\" }. Suggested resolution: Pick one value from "
                                 "the conflicting keys..";
    EXPECT_EQ(conflict, both.what());
    EXPECT_EQ("HY000 ConflictingJsonFieldsError: " + conflict, DiagnosticOf(both));

    const InvalidJsonException invalid("A plaintext file format must have a type of 'text'.",
                                       Orvex::Support::DIAG_INVALID_AUTH_SPEC);
    EXPECT_EQ("Invalid JSON: A plaintext file format must have a type of 'text'.", std::string(invalid.what()));
    EXPECT_EQ("28000 InvalidJsonException: A plaintext file format must have a type of 'text'.", DiagnosticOf(invalid));
    // Each is a runtime error too, carrying the same text.
    const std::runtime_error& asRuntime = both;
    EXPECT_EQ(conflict, asRuntime.what());
}

TEST(CatalogModels, ReferencesReportTheMissingIdsOfTheirWholeChain)
{
    // std::function gives the parse and write helpers of different models one type, so a single
    // table can mix them. All missing ids are reported at once, in the order project, dataset,
    // table, whatever the JSON holds. The "[]" row shows that a reference model reads an array as
    // having no members, which gives a missing field and not a type error.
    const struct
    {
        std::function<std::string(const std::string&)> m_parse;
        std::string m_json;
        std::string m_outcome;
    } cases[] = {
        {ParsedOutcome<TableReference>, R"({"tableId": "t"})", "missing:projectId, datasetId"},
        {ParsedOutcome<TableReference>, "{}", "missing:projectId, datasetId, tableId"},
        {ParsedOutcome<TableReference>, R"({"projectId": "p", "datasetId": "d"})", "missing:tableId"},
        {ParsedOutcome<DatasetReference>, R"({"datasetId": "d"})", "missing:projectId"},
        {ParsedOutcome<ProjectReference>, "[]", "missing:projectId"},
        {ParsedOutcome<RoutineReference>, R"({"projectId": "p"})", "missing:datasetId, routineId"},
        {ParsedOutcome<TableReference>, R"({"projectId": 7, "datasetId": "d", "tableId": "t"})",
         "invalid:JSON key `projectId` must be a string."},
        // Empty ids pass the parse (keys only) and fail the write.
        {WrittenOutcome<TableReference>, R"({"projectId": "", "datasetId": "d", "tableId": ""})",
         "missing:projectId, tableId"},
    };
    for (const auto& c : cases)
    {
        // The JSON is streamed into the message because the loop shares one line number among all
        // the cases.
        EXPECT_EQ(c.m_outcome, c.m_parse(c.m_json)) << c.m_json;
    }
    EXPECT_EQ(R"({"projectId":"p","datasetId":"d","tableId":"t"})",
              WrittenBack<TableReference>(R"({"location": "EU", "tableId": "t", "datasetId": "d", "projectId": "p"})"));
    // One dot anywhere in the dataset id is enough, including as the first or last character. An
    // id without a dot, and the empty id of a default reference, answer false.
    for (const char* id : {".d", "d.e", "d."})
    {
        EXPECT_TRUE(DatasetReference("p", id).IsPcntDataset()) << id;
    }
    EXPECT_FALSE(DatasetReference("p", "d").IsPcntDataset());
    EXPECT_FALSE(DatasetReference().IsPcntDataset());
}

TEST(CatalogModels, ReferencesOrderByteWise)
{
    // Digits are compared as characters: '1' sorts before '2', so "t10" comes before "t2" with no
    // regard to the numbers they spell.
    EXPECT_LT(TableReference("p", "d", "t10"), TableReference("p", "d", "t2"));
    // Case counts, and capitals come first because 'P' is 0x50 and 'p' is 0x70. Names that differ
    // only in case are therefore distinct keys.
    EXPECT_LT(ProjectReference("Proj"), ProjectReference("proj"));
    EXPECT_LT(ProjectReference("p"), ProjectReference("pa"));
    // UTF-8 bytes above 127 order after ASCII ones: unsigned.
    EXPECT_LT(DatasetReference("p", "z"), DatasetReference("p", "\xc3\xa9"));
    // The outer id decides before the inner one: project "a" beats "b" although dataset "z" would
    // sort after "a". The next line shows the same for dataset before table.
    EXPECT_LT(DatasetReference("a", "z"), DatasetReference("b", "a"));
    EXPECT_LT(TableReference("p", "a", "z"), TableReference("p", "b", "a"));

    DatasetReference parsed;
    parsed.ParseJson(JsonOf(R"({"projectId": "p", "datasetId": "d.x"})"));
    const DatasetReference built("p", "d.x");
    const DatasetReference copied(built);
    // The set recognises duplicates through the ordering alone, so a reference that was parsed,
    // one that was built and a copy must compare as equivalent. Those three collapse into one
    // entry, and "d", a prefix of "d.x", comes first, leaving two.
    const std::set<DatasetReference> set{parsed, built, copied, DatasetReference("p", "d")};
    EXPECT_EQ(2u, set.size());
    EXPECT_EQ("d", set.begin()->m_datasetId);
}

// A table resource with every nested model, written back in each model's own member order.
TEST(CatalogModels, TableWritesBackItsNestedModels)
{
    // Picked for its edge values: numRows is 2^64-1 and threshold 2^63-1, both too large to
    // survive a trip through a double; label "b" appears twice; scale is a bare number;
    // useLegacySql is a string; and "unknown" is a member the model does not have.
    const std::string table = R"({"kind": "k", "tableReference": {"projectId": "p", "datasetId": "d", "tableId": "t"},
        "numRows": "18446744073709551615", "type": "VIEW", "labels": {"b": "1", "a": "2", "b": "3"}, "unknown": [1],
        "schema": {"fields": [{"type": "RECORD", "name": "r", "fields": [{"name": "x", "type": "INT64",
            "precision": "10"}, {"name": "y", "type": "NUMERIC", "scale": 2}], "policyTags": {"names": ["t1"]}}]},
        "tableConstraints": {"primaryKey": {"columns": ["a", "b"]}, "foreignKeys": [{"referencedTable":
            {"projectId": "p", "datasetId": "e", "tableId": "u"}, "columnReferences": [{"referencingColumn": "a",
            "referencedColumn": "c"}]}, {"name": "fk", "referencedTable": {"projectId": "p", "datasetId": "e",
            "tableId": "u"}, "columnReferences": [{"referencedColumn": "d", "referencingColumn": "b"}]}]},
        "view": {"query": "SELECT 1", "useLegacySql": "true", "userDefinedFunctionResources": [{"inlineCode": "f"},
            {"resourceUri": "u"}], "privacyPolicy": {"aggregationThresholdPolicy": {"threshold":
            "9223372036854775807", "privacyUnitColumns": ["a"]}}}})";
    // The unknown member is gone, labels are sorted by key with the later "b" winning, and scale 2
    // comes back as "2". The string "true" for useLegacySql reads as false and is written as a
    // JSON boolean. Column references put referencedColumn first although the input has both
    // orders.
    EXPECT_EQ(std::string(R"({"kind":"k","tableReference":{"projectId":"p","datasetId":"d","tableId":"t"},)") +
                  R"("type":"VIEW","numRows":"18446744073709551615","schema":{"fields":[{"name":"r","type":"RECORD",)" +
                  R"("fields":[{"name":"x","type":"INT64","precision":"10"},{"name":"y","type":"NUMERIC","scale":"2"}],)" +
                  R"("policyTags":{"names":["t1"]}}]},"tableConstraints":{"primaryKey":{"columns":["a","b"]},)" +
                  R"("foreignKeys":[{"referencedTable":{"projectId":"p","datasetId":"e","tableId":"u"},)" +
                  R"("columnReferences":[{"referencedColumn":"c","referencingColumn":"a"}]},{"name":"fk",)" +
                  R"("referencedTable":{"projectId":"p","datasetId":"e","tableId":"u"},"columnReferences":)" +
                  R"([{"referencedColumn":"d","referencingColumn":"b"}]}]},"labels":{"a":"2","b":"3"},)" +
                  R"("view":{"query":"SELECT 1","useLegacySql":false,"userDefinedFunctionResources":)" +
                  R"([{"inlineCode":"f"},{"resourceUri":"u"}],"privacyPolicy":{"aggregationThresholdPolicy":)" +
                  R"({"privacyUnitColumns":["a"],"threshold":"9223372036854775807"}}}})",
              WrittenBack<Table>(table));

    // A second object replaces what it names and keeps the nested models it does not name.
    Table model;
    model.ParseJson(JsonOf(table));
    // Holding the pointer lets the later comparison prove identity: the second parse has to leave
    // this very schema object in place, not build an equal one.
    const std::shared_ptr<TableSchema> schema = model.m_schema;
    // The second object still carries a tableReference because Table refuses to parse without one.
    // Its new project "q" must replace the old "p".
    model.ParseJson(JsonOf(R"({"tableReference": {"projectId": "q", "datasetId": "d", "tableId": "t"}})"));
    EXPECT_EQ("q", model.m_tableReference->m_projectId);
    EXPECT_EQ(schema, model.m_schema);
    // Two and not three, since the repeated "b" was merged by the first parse; the second object
    // names no labels and leaves both entries alone.
    EXPECT_EQ(2u, model.m_labels.size());
}

TEST(CatalogModels, TableModelsRefuseWhatTheyLack)
{
    // A bare member without braces, so each case can wrap it as "{" + ref + ", more}" and add only
    // the part being tested.
    const std::string ref = R"("tableReference": {"projectId": "p", "datasetId": "d", "tableId": "t"})";
    // A missing tableReference is a plain runtime error, while other absent members are listed by
    // name. An error from a nested model comes out unchanged, without a path: a bad foreign key
    // inside TableConstraints reports just "projectId, datasetId". UserDefinedFunctionResource
    // takes exactly one of its two members, and when writing an empty string counts as absent.
    const struct
    {
        std::function<std::string(const std::string&)> m_call;
        std::string m_json;
        std::string m_outcome;
    } cases[] = {
        {ParsedOutcome<Table>, R"({"schema": {"fields": []}})", "runtime:JSON key `tableReference` must be present."},
        {ParsedOutcome<Table>, "{" + ref + R"(, "schema": {"fields": [{"mode": "REQUIRED"}]}})", "missing:name, type"},
        {ParsedOutcome<Table>, "{" + ref + R"(, "numRows": 5})", "ok"},
        {ParsedOutcome<Table>, "{" + ref + R"(, "numRows": true})", "invalid:JSON key `numRows` must be a string or "
                                                                   "an integer."},
        {WrittenOutcome<Table>, "{" + ref + R"(, "schema": {"fields": []}})", "missing:fields"},
        {ParsedOutcome<TableFieldSchema>, R"({"name": "n", "type": "T", "policyTags": {}})", "missing:names"},
        {WrittenOutcome<PrimaryKey>, R"({"columns": []})", "missing:columns"},
        {ParsedOutcome<ForeignKey>, R"({"name": "fk"})", "missing:referencedTable, columnReferences"},
        {WrittenOutcome<ForeignKey>, R"({"referencedTable": {"projectId": "p", "datasetId": "d", "tableId": "t"},
            "columnReferences": []})", "missing:columnReferences"},
        {ParsedOutcome<ColumnReference>, "{}", "missing:referencedColumn, referencingColumn"},
        {ParsedOutcome<ViewDefinition>, R"({"useLegacySql": true})", "missing:query"},
        {ParsedOutcome<UserDefinedFunctionResource>, "{}", "one of:inlineCode, resourceUri"},
        {ParsedOutcome<UserDefinedFunctionResource>, R"({"inlineCode": "a", "resourceUri": "b"})",
         "conflict:Conflicting fields: { \"inlineCode\", \"resourceUri\" }. Suggested resolution: Pick one value "
         "from the conflicting keys.."},
        {WrittenOutcome<UserDefinedFunctionResource>, R"({"resourceUri": ""})", "one of:inlineCode, resourceUri"},
        {ParsedOutcome<TableConstraints>, R"({"foreignKeys": [{"referencedTable": {"tableId": "t"},
            "columnReferences": []}]})", "missing:projectId, datasetId"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.m_outcome, c.m_call(c.m_json)) << c.m_json;
    }
    // A row count given as the number 5 is written as the string "5", and an empty label map is
    // left out altogether.
    EXPECT_EQ(R"({"tableReference":{"projectId":"p","datasetId":"d","tableId":"t"},"numRows":"5"})",
              WrittenBack<Table>("{" + ref + R"(, "numRows": 5, "labels": {}})"));
    // The number 1 is not taken as true either. The flag is written even when it is false, so a
    // view's text always states its dialect.
    EXPECT_EQ(R"({"query":"q","useLegacySql":false})", WrittenBack<ViewDefinition>(R"({"query": "q", "useLegacySql": 1})"));
    // Neither this model nor TableConstraints has a mandatory member, so an empty object parses
    // and is written back empty.
    EXPECT_EQ("{}", WrittenBack<PrivacyPolicy>("{}"));
    EXPECT_EQ("{}", WrittenBack<TableConstraints>("{}"));
    // A default-constructed Table has no reference to write. The refusal is worded differently
    // from the parse error for the same gap, so the text tells which step raised it.
    Table empty;
    EXPECT_EQ("runtime:Table reference is required by a Table model.", JsonOutcome([&] { empty.ToJson(); }));
}

TEST(CatalogModels, StandardSqlTypes)
{
    EXPECT_EQ(R"({"typeKind":"INT64"})", WrittenBack<StandardSqlDataType>(R"({"typeKind": "INT64"})"));
    EXPECT_EQ(R"({"typeKind":"ARRAY","arrayElementType":{"typeKind":"STRING"}})",
              WrittenBack<StandardSqlDataType>(R"({"typeKind": "ARRAY", "arrayElementType": {"typeKind": "STRING"}})"));
    // The first field's name "a" does not come back: the written fields carry their type alone.
    EXPECT_EQ(R"({"typeKind":"STRUCT","structType":{"fields":[{"type":{"typeKind":"BOOL"}},{"type":{"typeKind":"DATE"}}]}})",
              WrittenBack<StandardSqlDataType>(R"({"typeKind": "STRUCT", "structType": {"fields": [{"name": "a",
                  "type": {"typeKind": "BOOL"}}, {"type": {"typeKind": "DATE"}}]}})"));
    // Both nested objects are empty and would be refused for their own missing members, so getting
    // the conflict shows that the two keys are checked before either value is read.
    EXPECT_EQ("conflict:Conflicting fields: { \"arrayElementType\", \"structType\" }. Suggested resolution: Specify "
              "only one of the conflicting data types..",
              ParsedOutcome<StandardSqlDataType>(R"({"typeKind": "X", "arrayElementType": {}, "structType": {}})"));
    // The same two keys without typeKind give the missing field and not the conflict, so typeKind
    // is checked first.
    EXPECT_EQ("missing:typeKind", ParsedOutcome<StandardSqlDataType>(R"({"arrayElementType": {}, "structType": {}})"));
    EXPECT_EQ("missing:fields", WrittenOutcome<StandardSqlStructType>(R"({"fields": []})"));
    EXPECT_EQ("missing:type", ParsedOutcome<StandardSqlField>(R"({"name": "a"})"));

    // An array type parsed into a model that held a struct type drops the struct type.
    StandardSqlDataType type;
    // The same model object is parsed twice to expose state left over from the first call. Unlike
    // Table, which keeps nested models a later object does not name, this model must not end up
    // holding both kinds.
    type.ParseJson(JsonOf(R"({"typeKind": "STRUCT", "structType": {"fields": [{"type": {"typeKind": "BOOL"}}]}})"));
    type.ParseJson(JsonOf(R"({"typeKind": "ARRAY", "arrayElementType": {"typeKind": "STRING"}})"));
    EXPECT_FALSE(type.m_structType);
    EXPECT_EQ("STRING", type.m_arrayElementType->m_typeKind);
}

TEST(CatalogModels, ListPages)
{
    // A total is written even when the answer had none, as 0. DatasetsList below has no such
    // member, so its empty page is "{}".
    EXPECT_EQ(R"({"totalItems":0})", WrittenBack<ProjectsList>("{}"));
    ProjectsList projects;
    // Numbers and strings cross over here: totalItems arrives as "7" and is kept and written as
    // the number 7, while numericId arrives as 12 and is kept and written as the string "12".
    projects.ParseJson(JsonOf(R"({"totalItems": "7", "nextPageToken": "t", "projects": [{"id": "a", "numericId": 12},
        {"projectReference": {"projectId": "b"}, "friendlyName": "B"}]})"));
    EXPECT_EQ(7, projects.m_totalItems);
    // A project entry may lack its reference, and the pointer is then null, so code reading a page
    // has to test it. A reference that is present but empty is refused, as the last projects check
    // shows.
    EXPECT_FALSE(projects.m_projects[0].m_projectReference);
    EXPECT_EQ("12", projects.m_projects[0].m_numericId);
    EXPECT_EQ(R"({"totalItems":7,"nextPageToken":"t","projects":[{"id":"a","numericId":"12"},)"
              R"({"projectReference":{"projectId":"b"},"friendlyName":"B"}]})",
              Stringify(projects.ToJson()));
    EXPECT_EQ("missing:projectId", ParsedOutcome<ProjectsList>(R"({"projects": [{"projectReference": {}}]})"));

    EXPECT_EQ(R"({"datasets":[{"location":"US","datasetReference":{"projectId":"p","datasetId":"d"},)"
              R"("labels":{"a":"1","b":"2"}}]})",
              WrittenBack<DatasetsList>(R"({"datasets": [{"datasetReference": {"projectId": "p", "datasetId": "d"},
                  "labels": {"b": "2", "a": "1"}, "location": "US"}]})"));
    EXPECT_EQ("missing:datasetId",
              ParsedOutcome<DatasetsList>(R"({"datasets": [{"datasetReference": {"projectId": "p"}}]})"));
    // A dataset entry, unlike a project entry, must have its reference. The combined id "p:d" is
    // not split to fill the gap, and both ids are reported as missing.
    EXPECT_EQ("missing:projectId, datasetId", ParsedOutcome<DatasetsList>(R"({"datasets": [{"id": "p:d"}]})"));
    EXPECT_EQ("{}", WrittenBack<DatasetsList>("{}"));

    TablesList tables;
    // The listed view has no query, which ViewDefinition would refuse, so a list entry's view
    // follows looser rules than that of a full table. The entry also carries a schema to show that
    // it is dropped.
    tables.ParseJson(JsonOf(R"({"totalItems": 2, "tables": [{"tableReference": {"projectId": "p", "datasetId": "d",
        "tableId": "v"}, "type": "VIEW", "view": {"useLegacySql": "true"}, "schema": {"fields": []}}]})"));
    EXPECT_FALSE(tables.m_tables[0].m_view->m_useLegacySql);
    // The list entry leaves its schema pointer null even though the JSON had one, and the text
    // written below has no schema either.
    EXPECT_FALSE(tables.m_tables[0].m_schema);
    EXPECT_EQ(R"({"totalItems":2,"tables":[{"tableReference":{"projectId":"p","datasetId":"d","tableId":"v"},)"
              R"("type":"VIEW","view":{"useLegacySql":false}}]})",
              Stringify(tables.ToJson()));
    EXPECT_EQ(R"({"totalItems":0})", WrittenBack<TablesList>("{}"));
    EXPECT_EQ("runtime:JSON key `tableReference` must be present.",
              ParsedOutcome<TablesList>(R"({"tables": [{"type": "TABLE"}]})"));
    // TablesList has its own Table type, separate from the full resource, and it needs a reference
    // for writing just the same.
    TablesList::Table noReference;
    EXPECT_EQ("runtime:Table reference is required by a Table model.", JsonOutcome([&] { noReference.ToJson(); }));
}

TEST(CatalogModels, RoutinePages)
{
    const std::string reference = R"("routineReference": {"projectId": "p", "datasetId": "d", "routineId": "r"})";
    // A completely empty object is accepted as a page without routines, but one that has a page
    // token must also have the routines key. An argument needs a dataType unless its kind is
    // ANY_TYPE; a missing kind is treated like FIXED_TYPE, and the error then names both
    // argumentKind and dataType.
    const struct
    {
        std::string m_json;
        std::string m_outcome;
    } cases[] = {
        {"{}", "ok"},
        {R"({"nextPageToken": "t"})", "runtime:JSON key `routines` is required."},
        {R"({"routines": [{"routineType": "PROCEDURE"}]})", "missing:routineReference"},
        {R"({"routines": [{"routineReference": {"projectId": "p"}, "routineType": "PROCEDURE"}]})",
         "missing:datasetId, routineId"},
        {R"({"routines": [{)" + reference + R"(, "routineType": "P", "arguments": [{"argumentKind": "ANY_TYPE"}]}]})",
         "ok"},
        {R"({"routines": [{)" + reference + R"(, "routineType": "P", "arguments": [{"argumentKind": "FIXED_TYPE"}]}]})",
         "missing:argumentKind, dataType"},
        {R"({"routines": [{)" + reference + R"(, "routineType": "P", "arguments": [{"name": "a"}]}]})",
         "missing:argumentKind, dataType"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.m_outcome, ParsedOutcome<RoutinesList>(c.m_json)) << c.m_json;
    }
    // The first argument gives only a dataType, and writing supplies "FIXED_TYPE" as its kind. The
    // second has only its kind and gains nothing. The page token moves behind the routines.
    EXPECT_EQ(R"({"routines":[{"routineReference":{"projectId":"p","datasetId":"d.e","routineId":"r"},)"
              R"("routineType":"PROCEDURE","language":"SQL","arguments":[{"dataType":{"typeKind":"INT64"},"name":"x",)"
              R"("argumentKind":"FIXED_TYPE","mode":"IN"},{"argumentKind":"ANY_TYPE"}]}],"nextPageToken":"n"})",
              WrittenBack<RoutinesList>(R"({"nextPageToken": "n", "routines": [{"routineType": "PROCEDURE",
                  "routineReference": {"projectId": "p", "datasetId": "d.e", "routineId": "r"}, "language": "SQL",
                  "arguments": [{"name": "x", "mode": "IN", "dataType": {"typeKind": "INT64"}},
                  {"argumentKind": "ANY_TYPE"}]}]})"));
    RoutinesList list;
    list.ParseJson(JsonOf(R"({"routines": [{)" + reference + R"(, "routineType": "P"}]})"));
    EXPECT_FALSE(list.m_routines[0].m_routineReference->IsPcntDataset());
    // Writing is stricter than parsing: "{}" is "ok" in the table above, yet the resulting list
    // without routines cannot be written.
    EXPECT_EQ("runtime:JSON key `routines` is required.", WrittenOutcome<RoutinesList>("{}"));
}

// Joins the endpoint and the parameters in the order the request holds them, so the expected texts
// also fix that order. Parameter values are shown as stored, without escaping ("filter=type:any"),
// so this is a form for comparison and not the exact text sent. Path escaping is already part of
// the endpoint.
std::string RequestTarget(const VHTTPRequest& in_request)
{
    std::string text;
    for (const auto& parameter : in_request.GetParameters().GetParameterList())
    {
        text += (text.empty() ? "" : "&") + parameter.first + "=" + parameter.second;
    }
    return in_request.GetEndpoint() + "?" + text;
}

TEST(CatalogRequests, PathsAndQueryParameters)
{
    VProjectsListRequest projects(nullptr);
    EXPECT_EQ("corvanta/v2/projects?prettyPrint=false", RequestTarget(projects));
    // For projects, a maximum of 0 and an empty page token both mean "not set" and add no
    // parameter.
    projects.SetMaxResults(0).SetPageToken("");
    EXPECT_EQ("corvanta/v2/projects?prettyPrint=false", RequestTarget(projects));
    // 4000000000 is above 2147483647, the largest signed 32-bit value, so a signed conversion on
    // the way to the text would show up as a negative number.
    projects.SetMaxResults(4000000000u).SetPageToken("t");
    EXPECT_EQ("corvanta/v2/projects?prettyPrint=false&maxResults=4000000000&pageToken=t", RequestTarget(projects));

    // The filter is part of every datasets listing here, although the caller sets only the page
    // size.
    VDatasetsListRequest datasets(nullptr, "p");
    datasets.SetMaxResults(1);
    EXPECT_EQ("corvanta/v2/projects/p/datasets?prettyPrint=false&filter=type:any&maxResults=1", RequestTarget(datasets));
    try
    {
        // The setter has to throw before it stores anything; the check after the handler expects
        // the project to be "p" still. If it does not throw, FAIL ends the test on the next line,
        // since it returns and does not throw.
        datasets.SetProjectId("");
        FAIL() << "an empty project id was taken";
    }
    catch (const Orvex::VantuApiExceptions::CorvantaApi::V3::VInvalidProjectIdException& e)
    {
        // The key is a general one, and the actual sentence travels as its first parameter.
        EXPECT_EQ("VAPIErr", e.GetMessageKeyOrText().GetAsUTF8());
        EXPECT_EQ("Invalid project ID specified.", e.GetMessageParams().at(0).GetAsUTF8());
        EXPECT_STREQ("HY000", Orvex::Support::GetSQLStateText(e.GetStateKey()));
    }
    EXPECT_EQ("p", datasets.GetProjectId());

    VTablesListRequest tables(nullptr, "p", "d");
    // Tables differ from projects: a maximum of 0 is sent as maxResults=0, while the empty page
    // token is still left out.
    tables.SetMaxResults(0).SetPageToken("");
    EXPECT_EQ("corvanta/v2/projects/p/datasets/d/tables?prettyPrint=false&maxResults=0", RequestTarget(tables));

    VRoutinesListRequest routines(nullptr, "p", "d");
    // The routines request caps the page size, so 5000 goes out as maxResults=1000.
    routines.SetMaxResults(5000);
    EXPECT_EQ("corvanta/v2/projects/p/datasets/d/routines?prettyPrint=false&readMask=routineType,language,"
              "arguments&maxResults=1000", RequestTarget(routines));

    // Ids never change the request's target: each is one escaped path segment.
    EXPECT_EQ("corvanta/v2/projects/a%2Fb/datasets/%2E%2E/tables/t%3Fx%23y?prettyPrint=false",
              RequestTarget(VTablesGetRequest(nullptr, "a/b", "..", "t?x#y")));
}

TEST(CatalogRequests, DatasetsInsertBodyIsWrittenOnce)
{
    VDatasetsInsertRequest empty(nullptr, "p");
    EXPECT_EQ("{}", empty.GetBody());

    VDatasetsInsertRequest request(nullptr, "p");
    AutoPtr<VDatasetReference> dataset(new VDatasetReference("p", "d"));
    // The setter takes the pointer over and leaves the caller's AutoPtr null, as the next check
    // confirms, so the reference must not be used through "dataset" afterwards.
    request.GetRequestBody().SetDefaultTableExpMs(60).SetDatasetReference(dataset);
    EXPECT_TRUE(dataset.IsNull());
    EXPECT_EQ("corvanta/v2/projects/p/datasets?prettyPrint=false", RequestTarget(request));
    const std::string body = R"({"defaultTableExpirationMs":"60","datasetReference":{"projectId":"p","datasetId":"d"}})";
    EXPECT_EQ(body, request.GetBody());
    // The first GetBody call fixes the text, and the description set here never reaches it.
    // Whatever should be sent must be set before the body is first asked for.
    request.GetRequestBody().SetDescription("later");
    EXPECT_EQ(body, request.GetBody());

    VDatasetsInsertRequest again(nullptr, "p");
    // Setting a member a second time replaces its value in place: friendlyName becomes "b" but
    // stays ahead of description, where it was first added.
    again.GetRequestBody().SetFriendlyName("a").SetDescription("x").SetFriendlyName("b");
    // An empty project id is written as it stands here, whereas the TableReference model refuses
    // to write one.
    AutoPtr<VDatasetReference> blank(new VDatasetReference("", "d"));
    again.GetRequestBody().SetDatasetReference(blank);
    EXPECT_EQ(R"({"friendlyName":"b","description":"x","datasetReference":{"projectId":"","datasetId":"d"}})",
              again.GetBody());
}

TEST(CatalogRequests, TableStructMovesItsColumns)
{
    VTableStruct table("p", "d", "t");
    // A plain pointer kept only for comparing addresses. It shows that the columns object itself
    // changes hands and is not copied; the struct goes on owning it.
    Orvex::DSI::DSIResultSetColumns* const columns = table.m_columns.Get();
    VTableStruct moved(std::move(table));
    EXPECT_EQ("t", moved.m_tableId);
    // The moved-from struct is read on purpose: its id must be empty and its columns pointer null,
    // so nothing is owned twice.
    EXPECT_TRUE(table.m_tableId.empty());
    EXPECT_TRUE(table.m_columns.IsNull());
    EXPECT_EQ(columns, moved.m_columns.Get());
    VTableStruct other("q", "e", "u");
    Orvex::DSI::DSIResultSetColumns* const others = other.m_columns.Get();
    // Assignment behaves differently from construction: the two structs exchange their columns.
    // The target's former columns are then held by "moved" and live as long as it does, instead of
    // being released at once.
    other = std::move(moved);
    EXPECT_EQ("p", other.m_projectId);
    EXPECT_EQ(columns, other.m_columns.Get());
    EXPECT_EQ(others, moved.m_columns.Get());
}


// The answer of a successful list or resource request post-processed as the client does: "ok" with
// its model, or the outcome of its error.
template <class Response, class... Extra>
std::string AnswerOutcome(const std::string& in_body, Extra... in_extra)
{
    // A local subclass lets one helper serve responses built from the connection arguments alone
    // and those that take ids after them. Those arguments are placeholders, because PostProcess is
    // called directly and no request is sent.
    struct Probe : Response
    {
        explicit Probe(Extra... in_more) : Response(nullptr, "https://h", "/e", in_more...) {}
    };
    return JsonOutcome([&] {
        Probe probe(in_extra...);
        probe.GetPayload().m_body = in_body;
        // Marks the body as not parsed yet, so post-processing works from the text just stored.
        // The body, this flag and the 200 status all have to be in place before PostProcess runs.
        probe.GetPayload().m_isParsed = false;
        probe.SetResponseCode(200);
        probe.PostProcess();
        if (!probe.GetModel())
        {
            // Without this, a response that raised no error but produced no model would pass as
            // "ok". It is reported as "runtime:no model" instead.
            throw std::runtime_error("no model");
        }
    });
}

} // namespace

// A list or a resource answered with JSON of another kind than an object is refused, instead of
// read as an object without members: a list of no entries.
TEST(CatalogModels, AnswersThatAreNoObjectAreRefused)
{
    const std::string refused = "invalid:the service's answer is not a JSON object.";
    // Every kind of JSON value other than an object, apart from false. The second array wraps an
    // object with a datasets member, so looking inside the array for a usable object would be
    // caught too.
    for (const char* body : {"[]", "[{\"datasets\": []}]", "\"x\"", "7", "null", "true"})
    {
        SCOPED_TRACE(body);
        EXPECT_EQ(refused, AnswerOutcome<VDatasetsListResponse>(body));
        EXPECT_EQ(refused, AnswerOutcome<VTablesListResponse>(body));
        EXPECT_EQ(refused, AnswerOutcome<VProjectsListResponse>(body));
        // The outer parentheses keep the macro from splitting its arguments at the commas of the
        // template list. The types are spelled out so that the ids are passed as std::string and
        // not deduced as character pointers.
        EXPECT_EQ(refused, (AnswerOutcome<VTablesGetResponse, std::string, std::string, std::string>(body, "p", "d",
                                                                                                 "t")));
    }
    // An empty list is an object of no entries.
    EXPECT_EQ("ok", AnswerOutcome<VDatasetsListResponse>("{\"kind\": \"corvanta#datasetList\"}"));
}

namespace {

} // namespace
