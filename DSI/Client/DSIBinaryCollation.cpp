#include "DSI/DSIBinaryCollation.h"

#include "DSI/DSIBinaryCollator.h"
#include "DSI/DSIBinaryHasherWithRightTrimmer.h"
#include "DSI/DSIBinaryLikeMatcher.h"
#include "DSI/DSIBinarySortKeyGetter.h"

using namespace Orvex::Support;

namespace Orvex {
namespace DSI {

const TDWGuid DSIBinaryCollation::s_typeID("2AD49772-9E07-4671-8B5E-957A00EA36C7", true);

bool DSIBinaryCollation::IsEqual(const ICollation& in_other) const
{
    return in_other.GetTypeID() == s_typeID;
}

const orvex_wstring& DSIBinaryCollation::GetCollationName() const
{
    static const orvex_wstring s_name("BINARY");
    return s_name;
}

const TDWGuid& DSIBinaryCollation::GetTypeID() const
{
    return s_typeID;
}

AutoPtr<ICollator> DSIBinaryCollation::CreateCollator(EncodingType in_encoding) const
{
    return AutoPtr<ICollator>(new DSIBinaryCollator(in_encoding));
}

AutoPtr<ILikeMatcher> DSIBinaryCollation::CreateLikeMatcher(
    const unsigned char* in_pattern,
    std::uint32_t in_patternLength,
    const unsigned char* in_escape,
    std::uint32_t in_escapeLength,
    EncodingType in_encoding) const
{
    return AutoPtr<ILikeMatcher>(
        new DSIBinaryLikeMatcher(in_pattern, in_patternLength, in_escape, in_escapeLength, in_encoding));
}

AutoPtr<IHasher> DSIBinaryCollation::CreateHasher(EncodingType in_encoding) const
{
    return AutoPtr<IHasher>(new DSIBinaryHasherWithRightTrimmer(in_encoding));
}

AutoPtr<ISortKeyGetter> DSIBinaryCollation::CreateSortKeyGetter(EncodingType) const
{
    return AutoPtr<ISortKeyGetter>(new DSIBinarySortKeyGetter());
}

bool DSIBinaryCollation::CanConstructOriginalKey(IConnection&, IColumn&) const
{
    return true;
}

} // namespace DSI
} // namespace Orvex
