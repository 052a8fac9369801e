/*
 * Queues converted values per parameter in one byte buffer and replays them in the order they were
 * added. An entry is a marker byte, followed for non-null values by the bytes, with a 4-byte
 * length in front when the parameter has no fixed length. AddConvertedValue and the append method
 * write at the end of the buffer, while GetNextConvertedValue and SkipNextConvertedValue advance a
 * separate read index. Entries stay in the buffer after being read.
 */
#include "DataProcessing/PreConvertedPushedParameterData.h"

#include "Descriptor/AppDescriptor.h"
#include "Descriptor/DescriptorContext.h"
#include "Descriptor/ImplParamDescriptor.h"
#include "Support/OrvexAbort.h"
#include "Support/OrvexThrow.h"
#include "Support/TypedDataWrapper/SqlData.h"
#include "Support/TypedDataWrapper/SqlTypeMetadata.h"

#include <sqlext.h>

#include <cstring>

using namespace Orvex::ODBC;
using namespace Orvex::Support;

namespace {

const std::uint32_t LENGTH_SIZE = static_cast<std::uint32_t>(sizeof(std::uint32_t));

// Copies byte by byte because the length follows a one-byte marker and may be unaligned.
std::uint32_t ReadLength(const std::vector<unsigned char>& in_data, std::uint32_t in_offset)
{
    std::uint32_t length = 0;
    std::memcpy(&length, in_data.data() + in_offset, LENGTH_SIZE);
    return length;
}

} // namespace

// Length 0 means that entries carry their own length. For other types it stays unset until the
// first non-null value supplies it.
PreConvertedPushedParameterData::Context::Context(const SqlTypeMetadata& in_sqlType) :
    ReadIndex(0),
    LastAddedValueIndex(0)
{
    if (in_sqlType.IsBinaryType() || in_sqlType.IsAnyCharacterType())
    {
        Length = 0;
    }
}

PreConvertedPushedParameterData::PreConvertedPushedParameterData(DescriptorContext& in_context, std::uint16_t in_numParams) :
    m_convertedParamData(in_numParams)
{
    ImplParamDescriptor& ipd = in_context.GetIPD();
    AppDescriptor& apd = in_context.GetAPD();
    for (std::uint16_t n = 1; n <= in_numParams; ++n)
    {
        ImplParamDescriptorRecord* ipdRecord = ipd.GetRecord(n);
        std::int16_t type = ipdRecord->GetParameterType();
        // Parameters that bring no input value, and those the context does not select below, keep
        // an empty slot, which is how IsPreConvertedPushedParam tells them apart.
        if ((SQL_PARAM_INPUT != type) && (SQL_PARAM_INPUT_OUTPUT != type))
        {
            continue;
        }
        AppDescriptorRecord* apdRecord = apd.GetRecord(n);
        if (in_context.ShouldQELHandlePushedParamsFor(*ipdRecord->GetMetadata(), *apdRecord))
        {
            m_convertedParamData[n - 1].emplace(*ipdRecord->GetMetadata());
        }
    }
}

// Parameter numbers start at 1; 0 or a number above the parameter count fails an assertion instead
// of returning false.
bool PreConvertedPushedParameterData::IsPreConvertedPushedParam(std::uint16_t in_param) const
{
    ORVEX_ASSERT_THROW(in_param);
    ORVEX_ASSERT_THROW(in_param <= m_convertedParamData.size());
    return m_convertedParamData[in_param - 1].has_value();
}

PreConvertedPushedParameterData::Context& PreConvertedPushedParameterData::GetContextChecked(std::uint16_t in_param)
{
    ORVEX_ASSERT_THROW(IsPreConvertedPushedParam(in_param));
    return *m_convertedParamData[in_param - 1];
}

const PreConvertedPushedParameterData::Context* PreConvertedPushedParameterData::GetContext(std::uint16_t in_param) const
{
    return IsPreConvertedPushedParam(in_param) ? &*m_convertedParamData[in_param - 1] : nullptr;
}

void PreConvertedPushedParameterData::AddConvertedValue(std::uint16_t in_param, const SqlData* in_data)
{
    Context& ctxt = GetContextChecked(in_param);
    // Taken before anything is appended, so it is the offset of this entry's marker.
    std::uint32_t markerIndex = static_cast<std::uint32_t>(ctxt.Data.size());
    if (nullptr == in_data)
    {
        ctxt.Data.push_back(Context::DEFAULT_VALUE);
    }
    else if (in_data->IsNull())
    {
        ctxt.Data.push_back(Context::NULL_VALUE);
    }
    else
    {
        std::uint32_t length = in_data->GetLength();
        if (!ctxt.Length.has_value())
        {
            ctxt.Length = length;
        }
        // Once a fixed length is set, later non-null values must match it, because their entries
        // hold no length to read back.
        ORVEX_ASSERT_THROW(!*ctxt.Length || (in_data->GetLength() == *ctxt.Length));
        ctxt.Data.push_back(Context::NON_NULL_VALUE);
        // A 3-byte text value takes 1 + 4 + 3 = 8 bytes, a fixed 4-byte value 1 + 4 = 5.
        if (0 == *ctxt.Length)
        {
            const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&length);
            ctxt.Data.insert(ctxt.Data.end(), bytes, bytes + LENGTH_SIZE);
        }
        const unsigned char* value = const_cast<SqlData*>(in_data)->GetBuffer();
        if (length > 0)
        {
            ctxt.Data.insert(ctxt.Data.end(), value, value + length);
        }
    }
    ctxt.LastAddedValueIndex = markerIndex;
}

// Grows the last entry in place, so it must be a non-null value with its own length. All pieces
// must be appended before the entry is read: otherwise the read index would already stand at its
// old end and take value bytes for a marker.
void PreConvertedPushedParameterData::AppendDataToPreviouslyAddedConvertedValue(std::uint16_t in_param, const SqlData& in_data)
{
    Context& ctxt = GetContextChecked(in_param);
    ORVEX_ASSERT_THROW(ctxt.Length.has_value());
    ORVEX_ASSERT_THROW(!*ctxt.Length);
    ORVEX_ASSERT_THROW(ctxt.LastAddedValueIndex + LENGTH_SIZE < ctxt.Data.size());
    ORVEX_ASSERT_THROW(Context::NON_NULL_VALUE == ctxt.Data[ctxt.LastAddedValueIndex]);
    std::uint32_t length = ReadLength(ctxt.Data, ctxt.LastAddedValueIndex + 1);
    // Shows that the entry ends the buffer, so bytes added at the end belong to it.
    ORVEX_ASSERT_THROW(ctxt.LastAddedValueIndex + 1 + LENGTH_SIZE + length == ctxt.Data.size());
    std::uint32_t pieceLength = in_data.GetLength();
    const unsigned char* piece = const_cast<SqlData&>(in_data).GetBuffer();
    if (pieceLength > 0)
    {
        ctxt.Data.insert(ctxt.Data.end(), piece, piece + pieceLength);
    }
    length += pieceLength;
    // The stored length must grow with the data: appending 2 bytes to a 3-byte value rewrites it
    // from 3 to 5.
    std::memcpy(ctxt.Data.data() + ctxt.LastAddedValueIndex + 1, &length, LENGTH_SIZE);
}

// Finds the next marker and checks that the entry lies inside the buffer. It relies on in_index
// being the offset of a marker.
std::uint32_t PreConvertedPushedParameterData::EntryEnd(const Context& in_ctxt, std::uint32_t in_index)
{
    ORVEX_ASSERT_THROW(in_index < in_ctxt.Data.size());
    unsigned char marker = in_ctxt.Data[in_index];
    std::uint32_t index = in_index + 1;
    switch (marker)
    {
        case Context::NULL_VALUE:
        case Context::DEFAULT_VALUE:
            return index;
        case Context::NON_NULL_VALUE:
        {
            ORVEX_ASSERT_THROW(in_ctxt.Length.has_value());
            std::uint32_t length = *in_ctxt.Length;
            if (0 == length)
            {
                ORVEX_ASSERT_THROW(index + LENGTH_SIZE <= in_ctxt.Data.size());
                length = ReadLength(in_ctxt.Data, index);
                index += LENGTH_SIZE;
            }
            ORVEX_ASSERT_THROW(index + length <= in_ctxt.Data.size());
            return index + length;
        }
        default:
            ORVEX_THROW_ASSERTION("Invalid enum value %lld", static_cast<long long>(marker));
    }
}

bool PreConvertedPushedParameterData::GetNextConvertedValue(std::uint16_t in_param, SqlData& out_data)
{
    Context& ctxt = GetContextChecked(in_param);
    std::uint32_t start = ctxt.ReadIndex;
    try
    {
        ORVEX_ASSERT_THROW(ctxt.ReadIndex < ctxt.Data.size());
        unsigned char marker = ctxt.Data[ctxt.ReadIndex];
        // Computed before the value is copied, so a truncated entry or a missing length throws
        // before its bytes are used.
        std::uint32_t end = EntryEnd(ctxt, ctxt.ReadIndex);
        bool result = true;
        if (Context::NULL_VALUE == marker)
        {
            out_data.SetNull(true);
        }
        else if (Context::DEFAULT_VALUE == marker)
        {
            // A default value leaves out_data untouched; the false result is the caller's only
            // sign of it.
            result = false;
        }
        else
        {
            out_data.SetNull(false);
            std::uint32_t index = ctxt.ReadIndex + 1;
            std::uint32_t length = *ctxt.Length;
            if (0 == length)
            {
                length = ReadLength(ctxt.Data, index);
                index += LENGTH_SIZE;
            }
            out_data.SetLength(length);
            // The holder may offer less room than was asked for, and the copy must not run past
            // it.
            if (length > out_data.GetLength())
            {
                ORVEX_THROW_ASSERTION("in_destSize = %zu < %zu = in_size_toCopy",
                    static_cast<std::size_t>(out_data.GetLength()), static_cast<std::size_t>(length));
            }
            if (length > 0)
            {
                std::memcpy(out_data.GetBuffer(), ctxt.Data.data() + index, length);
            }
        }
        ctxt.ReadIndex = end;
        return result;
    }
    catch (...)
    {
        // After a failure the read index is on the same entry, so a later call reads it again.
        ctxt.ReadIndex = start;
        ORVEX_RETHROW;
    }
}

void PreConvertedPushedParameterData::SkipNextConvertedValue(std::uint16_t in_param)
{
    Context& ctxt = GetContextChecked(in_param);
    ctxt.ReadIndex = EntryEnd(ctxt, ctxt.ReadIndex);
}

// Tells whether everything added has been read, not whether the buffers hold bytes. Parameters
// without a slot do not count.
bool PreConvertedPushedParameterData::IsEmpty() const
{
    for (const std::optional<Context>& ctxt : m_convertedParamData)
    {
        if (ctxt.has_value() && (ctxt->ReadIndex < ctxt->Data.size()))
        {
            return false;
        }
    }
    return true;
}
