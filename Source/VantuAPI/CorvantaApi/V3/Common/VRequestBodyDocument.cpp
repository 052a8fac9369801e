#include "VRequestBodyDocument.h"

#include <rapidjson/writer.h>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

namespace {
const std::size_t INITIAL_BUFFER_CAPACITY = 256;
}

VRequestBodyDocument::VRequestBodyDocument() : m_buffer(nullptr, INITIAL_BUFFER_CAPACITY)
{
}

VRequestBodyDocument::~VRequestBodyDocument()
{
}

void VRequestBodyDocument::WriteTo(std::string& out_text)
{
    m_buffer.Clear();
    rapidjson::Writer<rapidjson::GenericStringBuffer<rapidjson::UTF8<char>, rapidjson::CrtAllocator>,
        rapidjson::UTF8<char>, rapidjson::UTF8<char>, rapidjson::CrtAllocator>
        writer(m_buffer);
    m_value.Accept(writer);
    out_text.assign(m_buffer.GetString(), m_buffer.GetSize());
}

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
