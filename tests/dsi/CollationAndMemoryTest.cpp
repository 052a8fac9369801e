// The identity of the byte-wise collation and the memory-strategy check.
#include "DSI/DSIBinaryCollation.h"
#include "DSI/MemoryManager.h"
#include "Support/SharedPtr.h"

#include <gtest/gtest.h>

using namespace Orvex::DSI;
using namespace Orvex::Support;

namespace {

// A collation that names itself not and makes no workers.
class UnnamedCollation : public ICollation
{
public:
    bool IsEqual(const ICollation& in_other) const override { return this == &in_other; }
    const TDWGuid& GetTypeID() const override { return m_typeID; }
    AutoPtr<ICollator> CreateCollator(EncodingType) const override { return AutoPtr<ICollator>(); }
    AutoPtr<ILikeMatcher> CreateLikeMatcher(
        const unsigned char*, std::uint32_t, const unsigned char*, std::uint32_t, EncodingType) const override
    {
        return AutoPtr<ILikeMatcher>();
    }
    AutoPtr<IHasher> CreateHasher(EncodingType) const override { return AutoPtr<IHasher>(); }

private:
    const TDWGuid m_typeID{ "6B3B1E70-0000-4000-8000-000000000002", true };
};

} // namespace

TEST(DSIBinaryCollation, NameAndEquality)
{
    SharedPtr<ICollation> first(new DSIBinaryCollation());
    SharedPtr<ICollation> second(new DSIBinaryCollation());
    SharedPtr<ICollation> unnamed(new UnnamedCollation());

    EXPECT_EQ("BINARY", first->GetCollationName().GetAsUTF8());
    EXPECT_TRUE(first->IsEqual(*second));
    EXPECT_FALSE(first->IsEqual(*unnamed));
    EXPECT_FALSE(unnamed->IsEqual(*first));
    EXPECT_TRUE(unnamed->GetCollationName().IsEmpty());
    EXPECT_TRUE(unnamed->CreateSortKeyGetter(ENC_UTF8).IsNull());
}

TEST(MemoryManagerStrategy, OnlyOneToThreeAreValid)
{
    for (std::uint16_t strategy : { 0, 4, 65535 })
    {
        EXPECT_FALSE(MemoryManager::IsValidMemoryStrategy(strategy)) << strategy;
    }
    for (std::uint16_t strategy : { 1, 2, 3 })
    {
        EXPECT_TRUE(MemoryManager::IsValidMemoryStrategy(strategy)) << strategy;
    }
}
