#include "VJobsConstants.h"

namespace Orvex {
namespace VantuAPIConstants {

const std::string CV_ERRMSG_NOT_FOUND_TABLE = "Not found: Table";
const std::string CV_ERRMSG_NOT_FOUND_DATASET = "Not found: Dataset";
const std::string CV_ERRMSG_INVALID = "invalid";
const std::string CV_ERRMSG_QUOTA_EXCEEDED = "quotaExceeded";
const std::string CV_ERRMSG_RATE_EXCEEDED = "rateLimitExceeded";
const std::string CV_JOB_DML_STATS = "dmlStats";
const std::string CV_JOB_DML_DELETED = "deletedRowCount";
const std::string CV_JOB_DML_INSERTED = "insertedRowCount";
const std::string CV_JOB_DML_UPDATED = "updatedRowCount";

} // namespace VantuAPIConstants
} // namespace Orvex
