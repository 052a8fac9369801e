// The serialization options a read session asks for, and the test that a session's reply took them.
#pragma once

namespace yondar {
namespace cloud {
namespace corvanta {
namespace storage {
namespace v1 {
class AvroSerializationOptions;
class ReadSession;
} // namespace v1
} // namespace storage
} // namespace corvanta
} // namespace cloud
} // namespace yondar

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {

class VReadOptions
{
public:
    bool GetEnablePicosecondsPrecision() const { return m_enablePicosecondsPrecision; }
    void SetEnablePicosecondsPrecision(bool in_enable) { m_enablePicosecondsPrecision = in_enable; }
    bool GetEnableDisplayNameAttribute() const { return m_enableDisplayNameAttribute; }
    void SetEnableDisplayNameAttribute(bool in_enable) { m_enableDisplayNameAttribute = in_enable; }

    // The display-name flag always; the picosecond precision only when asked for. Nothing for null.
    void ApplyToAvroSerializationOptions(yondar::cloud::corvanta::storage::v1::AvroSerializationOptions* io_options) const;

    // Whether the session's reply carries the options that were asked for.
    bool ValidateReadSession(const yondar::cloud::corvanta::storage::v1::ReadSession& in_session) const;

private:
    bool m_enablePicosecondsPrecision = false;
    bool m_enableDisplayNameAttribute = true;
};

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
