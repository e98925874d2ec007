// The .lif reader on arbitrary bytes. Whatever it accepts must write back to
// bytes that read again to the same bytes (our writer is canonical), so a
// reader that misplaces a field shows up as well as one that crashes; and
// reading may never take more memory than four times the input and 64 MB.
#include <sanitizer/allocator_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/LifArchive.h"

namespace {

// Memory the reader may take for a file: four times its size and 64 MB. The
// allocator's hooks keep the peak of what is live while a file is decoded.
constexpr std::size_t kAllowance = std::size_t{64} << 20;
std::size_t g_live = 0;
std::size_t g_peak = 0;
bool g_measuring = false;

void OnMalloc(const volatile void*, std::size_t size) {
    if (!g_measuring) return;
    g_live += size;
    if (g_live > g_peak) g_peak = g_live;
}

void OnFree(const volatile void* p) {
    if (!g_measuring || !p) return;
    const std::size_t size = __sanitizer_get_allocated_size(const_cast<const void*>(p));
    g_live = size < g_live ? g_live - size : 0;
}

const bool g_hooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;

// Decodes with the memory it takes measured; aborts beyond the bound.
tarvo::LifStatus MeasuredDecode(std::string_view bytes, tarvo::CTestDataList& list, int& count) {
    g_live = g_peak = 0;
    g_measuring = true;
    const tarvo::LifStatus status = tarvo::DecodeLif(bytes, list, count);
    g_measuring = false;
    if (g_hooked && g_peak > 4 * bytes.size() + kAllowance) std::abort();
    return status;
}

// Every record carries a fixed block of 80,000 x 3 doubles (1.92 MB), far
// beyond what a mutated input reaches. The five bytes A5 'S' 'M' 'P' k stand
// for that block of zero bytes, k - 128 bytes longer or shorter, so that the
// fields around the blocks are what gets mutated. At most four per input.
constexpr char kMarker[] = "\xA5SMP";
constexpr std::size_t kBlock = static_cast<std::size_t>(tarvo::kSampleCapacity) * 3 * sizeof(double);

std::string Expand(std::string_view in) {
    std::string out;
    int blocks = 0;
    for (std::size_t i = 0; i < in.size();) {
        if (blocks < 4 && i + 5 <= in.size() && in.compare(i, 4, kMarker) == 0) {
            const int delta = static_cast<unsigned char>(in[i + 4]) - 128;
            out.append(kBlock + delta, '\0');
            ++blocks;
            i += 5;
        } else {
            out.push_back(in[i++]);
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvo;
    CTestDataList list;
    int count = -1;
    const std::string expanded = Expand(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string_view bytes(expanded);
    if (MeasuredDecode(bytes, list, count) != LifStatus::Ok) {
        // A failed read leaves list and count untouched.
        if (!list.empty() || count != -1) std::abort();
        return 0;
    }
    const std::string once = EncodeLif(list, count);
    CTestDataList again;
    int againCount = 0;
    if (DecodeLif(once, again, againCount) != LifStatus::Ok) std::abort();
    if (againCount != count || again.size() != list.size()) std::abort();
    if (EncodeLif(again, againCount) != once) std::abort();
    return 0;
}
