/*
 * Writes two flags into the Avro options of a read request and later checks a session's reply
 * against the same two, so the flags must stay unchanged between the two calls.
 */
#include "VReadOptions.h"

#include "storage.pb.h"

namespace Orvex {
namespace Vantu {
namespace HighThroughputAPI {
namespace V2 {

namespace Storage = yondar::cloud::corvanta::storage::v1;

void VReadOptions::ApplyToAvroSerializationOptions(Storage::AvroSerializationOptions* io_options) const
{
    if (nullptr == io_options)
    {
        return;
    }
    io_options->set_enable_display_name_attribute(m_enableDisplayNameAttribute);
    // When this is off, the field keeps whatever value the caller's options already held.
    if (m_enablePicosecondsPrecision)
    {
        io_options->set_picos_timestamp_precision(Storage::TIMESTAMP_PRECISION_PICOS);
    }
}

bool VReadOptions::ValidateReadSession(const Storage::ReadSession& in_session) const
{
    // Presence is tested first because protobuf getters return a default message for an unset
    // field, and its false display-name flag would match a flag turned off here.
    if (!in_session.has_read_options() || !in_session.read_options().has_avro_serialization_options())
    {
        return false;
    }
    const Storage::AvroSerializationOptions& options = in_session.read_options().avro_serialization_options();
    if (options.enable_display_name_attribute() != m_enableDisplayNameAttribute)
    {
        return false;
    }
    // With picoseconds not asked for, a reply with any precision passes.
    return !m_enablePicosecondsPrecision || (Storage::TIMESTAMP_PRECISION_PICOS == options.picos_timestamp_precision());
}

} // namespace V2
} // namespace HighThroughputAPI
} // namespace Vantu
} // namespace Orvex
