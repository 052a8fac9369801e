// Error-message texts and answer members that the job responses look for; compared byte for byte.
#pragma once

#include <string>

namespace Orvex {
namespace VantuAPIConstants {

extern const std::string CV_ERRMSG_NOT_FOUND_TABLE;   // "Not found: Table"
extern const std::string CV_ERRMSG_NOT_FOUND_DATASET; // "Not found: Dataset"
extern const std::string CV_ERRMSG_INVALID;           // "invalid"
extern const std::string CV_ERRMSG_QUOTA_EXCEEDED;    // "quotaExceeded"
extern const std::string CV_ERRMSG_RATE_EXCEEDED;     // "rateLimitExceeded"
extern const std::string CV_JOB_DML_STATS;            // "dmlStats"
extern const std::string CV_JOB_DML_DELETED;          // "deletedRowCount"
extern const std::string CV_JOB_DML_INSERTED;         // "insertedRowCount"
extern const std::string CV_JOB_DML_UPDATED;          // "updatedRowCount"

} // namespace VantuAPIConstants
} // namespace Orvex
