// The namespace under which the catalog engine's classes log.
#pragma once

namespace Orvex {
namespace Vantu {
namespace MetadataEngine {
namespace V1 {

constexpr const char* METADATA_LOG_NAMESPACE = "Orvex::Vantu::MetadataEngine::V1";

} // namespace V1
} // namespace MetadataEngine
} // namespace Vantu
} // namespace Orvex
