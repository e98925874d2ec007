// A CSV recording as tarvo-cli import and the window's import take it, with
// arbitrary contents: it is refused with a message, or it gives three
// channels of finite counts of the span's length within the collector's
// range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "analysis/import/Import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const tarvo::import::ImportResult r = tarvo::import::ImportCsvText(text, {});
    if (!r.ok) {
        if (r.error.empty() || !r.z.empty()) std::abort();
        return 0;
    }
    const auto n = static_cast<std::size_t>(r.report.samples);
    if (n == 0 || r.z.size() != n || r.x.size() != n || r.y.size() != n) std::abort();
    for (std::size_t k = 0; k < n; ++k) {
        if (!std::isfinite(r.z[k]) || !std::isfinite(r.x[k]) || !std::isfinite(r.y[k])) std::abort();
        if (r.z[k] < -tarvo::import::kRestZ || r.z[k] > tarvo::import::kMaxZ - tarvo::import::kRestZ)
            std::abort();
        if (std::fabs(r.x[k]) > tarvo::import::kRestXY || std::fabs(r.y[k]) > tarvo::import::kRestXY)
            std::abort();
    }
    return 0;
}
