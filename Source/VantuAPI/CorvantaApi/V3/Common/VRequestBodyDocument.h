// The root of a request body: a JSON document and the buffer its compact text is written into.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VRequestBodyObject.h"

#include <rapidjson/stringbuffer.h>

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VRequestBodyDocument : public VRequestBodyObject<VJsonDocument>
{
public:
    VRequestBodyDocument();
    ~VRequestBodyDocument() override;

    // Writes the document as compact JSON into the own buffer and assigns the text to out_text.
    void WriteTo(std::string& out_text);

private:
    rapidjson::GenericStringBuffer<rapidjson::UTF8<char>, rapidjson::CrtAllocator> m_buffer;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
