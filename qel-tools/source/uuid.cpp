// Process-unique identifiers.
#include <atomic>
#include <cstring>

#include "orvextools/buf.h"
#include "orvextools/tools.h"

namespace Orvex {

namespace {

double StartTime() {
    static const double s_start = tick();
    return s_start;
}

// Taken when the library is loaded.
const double s_loadTime = StartTime();

std::atomic<uint64_t> s_sequence{0};

}  // namespace

void uuid_gen(UUID* out_uuid) {
    double start = StartTime();
    double seq = static_cast<double>(s_sequence.fetch_add(1) + 1);
    memcpy(out_uuid->bytes, &start, sizeof start);
    memcpy(out_uuid->bytes + 8, &seq, sizeof seq);
}

}  // namespace Orvex
