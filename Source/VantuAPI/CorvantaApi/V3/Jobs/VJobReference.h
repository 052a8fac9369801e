// A job named by project, job id and location; also the "jobReference" member of a jobs.insert body.
#pragma once

#include "Source/VantuAPI/CorvantaApi/V3/Common/VRequestBodyObject.h"

#include <string>

namespace Orvex {
namespace Vantu {
namespace CorvantaApi {
namespace V3 {

class VJobReference : public VRequestBodyObject<VJsonValue>
{
public:
    VJobReference();
    ~VJobReference() override;

    // Copies and moves carry the three texts and rebuild the members.
    VJobReference(const VJobReference& in_other);
    VJobReference(VJobReference&& io_other);

    // Through SetJobId, SetLocation and SetProjectId, so all three members exist afterwards.
    VJobReference& operator=(const VJobReference& in_other);
    VJobReference& operator=(VJobReference&& io_other);

    VJobReference* SetJobId(std::string in_jobId);
    VJobReference* SetLocation(std::string in_location);
    VJobReference* SetProjectId(std::string in_projectId);

    const std::string& GetJobId() const { return m_jobId; }
    const std::string& GetLocation() const { return m_location; }
    const std::string& GetProjectId() const { return m_projectId; }

private:
    std::string m_jobId;
    std::string m_location;
    std::string m_projectId;
};

} // namespace V3
} // namespace CorvantaApi
} // namespace Vantu
} // namespace Orvex
