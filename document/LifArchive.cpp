#include "document/LifArchive.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "document/Gbk.h"

namespace tarvo {

namespace {

// Tags of the object archive.
constexpr uint16_t kNullTag = 0x0000;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kBigObjectTag = 0x7FFF;  // a DWORD number follows
constexpr uint16_t kClassTag = 0x8000;
constexpr uint32_t kBigClassTag = 0x80000000u;
constexpr uint16_t kFirstClassRef = kClassTag | 1;  // the only class is number 1
constexpr uint16_t kMaxClassNameLength = 64;        // names of 64 bytes or more are refused

// String prefixes.
constexpr uint8_t kLongerLength = 0xFF;
constexpr uint16_t kUtf16Marker = 0xFFFE;
constexpr uint16_t kDwordLength = 0xFFFF;

// List count: a WORD up to 65,534, else 0xFFFF and a DWORD.
constexpr uint16_t kDwordCount = 0xFFFF;

// Samples are interleaved Z, X, Y by index.
constexpr size_t kBytesPerIndex = 3 * sizeof(double);

// Bytes up to which a string is read in one piece; longer ones grow as their
// bytes actually arrive, so a lying prefix cannot force a huge allocation.
constexpr size_t kStringChunk = 1 << 20;

bool ReadBytes(LifInput& in, std::string& text, uint64_t length) {
    if (in.Remaining() != LifInput::kUnknownSize && length > in.Remaining()) return false;
    text.clear();
    while (length > 0) {
        size_t take = static_cast<size_t>(std::min<uint64_t>(length, kStringChunk));
        size_t old = text.size();
        text.resize(old + take);
        if (!in.Read(&text[old], take)) return false;
        length -= take;
    }
    return true;
}

// The length that follows a first byte of 0xFF (or, for UTF-16 text, the
// whole second prefix).
bool ReadLength(LifInput& in, uint64_t& length, bool allowMarker, bool& utf16) {
    uint8_t b = 0;
    if (!in.ReadU8(b)) return false;
    if (b < kLongerLength) {
        length = b;
        return true;
    }
    uint16_t w = 0;
    if (!in.ReadU16(w)) return false;
    if (w == kUtf16Marker && allowMarker) {
        utf16 = true;
        return ReadLength(in, length, false, utf16);
    }
    if (w < kDwordLength) {
        length = w;
        return true;
    }
    uint32_t d = 0;
    if (!in.ReadU32(d)) return false;
    length = d;
    return true;
}

// The sample block goes straight between the stream's buffer and the three
// arrays, a whole number of indices at a time.
void WriteSamples(LifOutput& out, const CTestData& r) {
    int i = 0;
    while (i < kSampleCapacity) {
        char* p = nullptr;
        const size_t room = out.Reserve(p, kBytesPerIndex);
        if (room == 0) return;  // the output failed; Flush() reports it
        const int end = std::min(kSampleCapacity, i + static_cast<int>(room / kBytesPerIndex));
        const size_t used = static_cast<size_t>(end - i) * kBytesPerIndex;
        for (; i < end; ++i, p += kBytesPerIndex) {
            StoreDoubleLE(p, r.m_dSampleZ[i]);
            StoreDoubleLE(p + 8, r.m_dSampleX[i]);
            StoreDoubleLE(p + 16, r.m_dSampleY[i]);
        }
        out.Commit(used);
    }
}

bool ReadSamples(LifInput& in, CTestData& r) {
    int i = 0;
    while (i < kSampleCapacity) {
        const char* p = nullptr;
        const size_t available = in.Peek(p);
        if (available < kBytesPerIndex) {
            // An index split across two buffer fills (or the end of the input).
            char one[kBytesPerIndex];
            if (!in.Read(one, kBytesPerIndex)) return false;
            r.m_dSampleZ[i] = LoadDoubleLE(one);
            r.m_dSampleX[i] = LoadDoubleLE(one + 8);
            r.m_dSampleY[i] = LoadDoubleLE(one + 16);
            ++i;
            continue;
        }
        const int end = std::min(kSampleCapacity, i + static_cast<int>(available / kBytesPerIndex));
        in.Skip(static_cast<size_t>(end - i) * kBytesPerIndex);
        for (; i < end; ++i, p += kBytesPerIndex) {
            r.m_dSampleZ[i] = LoadDoubleLE(p);
            r.m_dSampleX[i] = LoadDoubleLE(p + 8);
            r.m_dSampleY[i] = LoadDoubleLE(p + 16);
        }
    }
    return true;
}

// Only index 0 (the three counts); the rest of the block is passed over.
bool ReadSampleCounts(LifInput& in, CTestData& r) {
    char first[kBytesPerIndex];
    if (!in.Read(first, kBytesPerIndex)) return false;
    r.m_dSampleZ[0] = LoadDoubleLE(first);
    r.m_dSampleX[0] = LoadDoubleLE(first + 8);
    r.m_dSampleY[0] = LoadDoubleLE(first + 16);
    return in.Discard(uint64_t{kSampleCapacity - 1} * kBytesPerIndex);
}

// The figures in file order are their declaration order.
void WriteFigures(LifOutput& out, const CTestData& r) {
    for (int i = 0; i < CTestData::kFigureCount; ++i) out.WriteF32(r.Figure(i));
}

bool ReadFigures(LifInput& in, CTestData& r) {
    for (int i = 0; i < CTestData::kFigureCount; ++i)
        if (!in.ReadF32(r.Figure(i))) return false;
    return true;
}

// What a tag number stands for while reading: the class or a record.
struct Numbered {
    bool isClass;
    const CTestData* record;
};

// Memory a file may make the reader take: a small multiple of its size. A
// record written out takes about as much memory as file, but a reference to
// an earlier record takes two bytes of file and a whole record of memory, so
// references are counted against this budget.
constexpr uint64_t kMemoryPerFileByte = 4;
constexpr uint64_t kMemoryAllowance = uint64_t{64} << 20;
// An empty slot is two bytes of file, but every reader of the list pays for
// it again (a line of a listing, an entry of an analysis), so empty slots
// count against the same budget.
constexpr uint64_t kEmptySlotMemory = 64;

uint64_t RecordMemory(const CTestData& r) {
    return sizeof(CTestData) + r.m_strText1.size() + r.m_strText4.size() + r.m_strPlace.size() +
           r.m_strTestDate.size() + r.m_strTestMass.size() + r.m_strStartFloor.size() +
           r.m_strTargetFloor.size() + r.m_strText2.size() + r.m_strText3.size();
}

struct MemoryBudget {
    uint64_t left;
    bool recordsCount;  // records read from the input count too (its size is known)
    bool Take(uint64_t bytes) {
        if (bytes > left) return false;
        left -= bytes;
        return true;
    }
};

bool ReadClassDescriptor(LifInput& in) {
    uint16_t schema = 0, length = 0;
    if (!in.ReadU16(schema) || !in.ReadU16(length)) return false;
    if (length >= kMaxClassNameLength) return false;
    char name[kMaxClassNameLength];
    if (!in.Read(name, length)) return false;
    return schema == kLifSchema && std::string_view(name, length) == kLifClassName;
}

// Reads one list slot: its tag and, for a new record, its body.
bool ReadEntry(LifInput& in, std::vector<Numbered>& numbers, std::unique_ptr<CTestData>& slot,
               MemoryBudget& budget, LifSamples samples) {
    uint16_t tag = 0;
    if (!in.ReadU16(tag)) return false;
    uint32_t number = (static_cast<uint32_t>(tag & kClassTag) << 16) | (tag & 0x7FFFu);
    if (tag == kBigObjectTag && !in.ReadU32(number)) return false;

    if (tag == kNewClassTag) {
        if (!ReadClassDescriptor(in)) return false;
        numbers.push_back({true, nullptr});
    } else if (number & kBigClassTag) {
        uint32_t k = number & ~kBigClassTag;
        if (k == 0 || k >= numbers.size() || !numbers[k].isClass) return false;
    } else if (number == kNullTag) {
        slot.reset();
        return budget.Take(kEmptySlotMemory);
    } else {
        // A record stored earlier in the same file. This program never writes
        // one; a copy keeps each slot owned once, as long as the copies stay
        // within what the file's size allows.
        if (number >= numbers.size() || numbers[number].isClass) return false;
        if (!budget.Take(RecordMemory(*numbers[number].record))) return false;
        slot = std::make_unique<CTestData>(*numbers[number].record);
        return true;
    }
    if (budget.recordsCount && !budget.Take(sizeof(CTestData))) return false;
    slot = std::make_unique<CTestData>(CTestData::SamplesUnset{});
    numbers.push_back({false, slot.get()});
    return ReadRecordBody(in, *slot, samples) &&
           (!budget.recordsCount || budget.Take(RecordMemory(*slot) - sizeof(CTestData)));
}

}  // namespace

void WriteLifString(LifOutput& out, std::string_view text) {
    const size_t length = text.size();
    if (length < kLongerLength) {
        out.WriteU8(static_cast<uint8_t>(length));
    } else if (length < kUtf16Marker) {
        out.WriteU8(kLongerLength);
        out.WriteU16(static_cast<uint16_t>(length));
    } else {
        out.WriteU8(kLongerLength);
        out.WriteU16(kDwordLength);
        out.WriteU32(static_cast<uint32_t>(length));
    }
    out.Write(text.data(), length);
}

bool ReadLifString(LifInput& in, std::string& text) {
    uint64_t length = 0;
    bool utf16 = false;
    if (!ReadLength(in, length, true, utf16)) return false;
    if (!utf16) return ReadBytes(in, text, length);
    std::string units;
    if (!ReadBytes(in, units, length * 2)) return false;
    text = Utf16LeToGbkLossy(units);
    return true;
}

void WriteRecordBody(LifOutput& out, const CTestData& r) {
    WriteLifString(out, r.m_strText1);
    WriteLifString(out, r.m_strText4);
    out.WriteI32(r.m_nTestMode);
    WriteLifString(out, r.m_strPlace);
    WriteLifString(out, r.m_strTestDate);
    WriteLifString(out, r.m_strTestMass);
    WriteLifString(out, r.m_strStartFloor);
    WriteLifString(out, r.m_strTargetFloor);
    WriteLifString(out, r.m_strText2);
    WriteLifString(out, r.m_strText3);
    out.WriteF32(r.m_fCoefZ);
    out.WriteF32(r.m_fCoefX);
    out.WriteF32(r.m_fCoefY);
    out.WriteF32(r.m_fGravity);
    out.WriteI32(r.m_nFullScaleZ);
    out.WriteI32(r.m_nFullScaleX);
    out.WriteI32(r.m_nFullScaleY);
    WriteFigures(out, r);
    WriteSamples(out, r);
}

bool ReadRecordBody(LifInput& in, CTestData& r, LifSamples samples) {
    return ReadLifString(in, r.m_strText1) && ReadLifString(in, r.m_strText4) && in.ReadI32(r.m_nTestMode) &&
           ReadLifString(in, r.m_strPlace) && ReadLifString(in, r.m_strTestDate) &&
           ReadLifString(in, r.m_strTestMass) && ReadLifString(in, r.m_strStartFloor) &&
           ReadLifString(in, r.m_strTargetFloor) && ReadLifString(in, r.m_strText2) &&
           ReadLifString(in, r.m_strText3) && in.ReadF32(r.m_fCoefZ) && in.ReadF32(r.m_fCoefX) &&
           in.ReadF32(r.m_fCoefY) && in.ReadF32(r.m_fGravity) && in.ReadI32(r.m_nFullScaleZ) &&
           in.ReadI32(r.m_nFullScaleX) && in.ReadI32(r.m_nFullScaleY) && ReadFigures(in, r) &&
           (samples == LifSamples::All ? ReadSamples(in, r) : ReadSampleCounts(in, r));
}

bool WriteLif(LifOutput& out, const CTestDataList& list, int recordCount) {
    const size_t n = list.size();
    if (n < kDwordCount) {
        out.WriteU16(static_cast<uint16_t>(n));
    } else {
        out.WriteU16(kDwordCount);
        out.WriteU32(static_cast<uint32_t>(n));
    }
    bool classWritten = false;
    for (const auto& record : list) {
        if (!record) {
            out.WriteU16(kNullTag);
            continue;
        }
        if (!classWritten) {
            out.WriteU16(kNewClassTag);
            out.WriteU16(kLifSchema);
            out.WriteU16(static_cast<uint16_t>(kLifClassName.size()));
            out.Write(kLifClassName.data(), kLifClassName.size());
            classWritten = true;
        } else {
            out.WriteU16(kFirstClassRef);
        }
        WriteRecordBody(out, *record);
    }
    out.WriteI32(recordCount);
    return out.Flush();
}

LifStatus ReadLif(LifInput& in, CTestDataList& list, int& recordCount, LifSamples samples) {
    auto failed = [&in] { return in.Error() ? LifStatus::IoError : LifStatus::BadFormat; };
    uint16_t shortCount = 0;
    if (!in.ReadU16(shortCount)) return failed();
    uint64_t count = shortCount;
    if (shortCount == kDwordCount) {
        uint32_t longCount = 0;
        if (!in.ReadU32(longCount)) return failed();
        count = longCount;
    }
    // Every slot takes at least its 2-byte tag and the record count follows:
    // a count the rest of the file cannot hold is refused before anything is
    // allocated for it.
    const uint64_t remaining = in.Remaining();
    if (remaining != LifInput::kUnknownSize && (remaining < 4 || count > (remaining - 4) / 2))
        return LifStatus::BadFormat;

    // Everything the list comes to counts against the budget; for an input
    // of unknown size only the references do (each record read then has its
    // own bytes of input behind it).
    const bool sized = remaining != LifInput::kUnknownSize;
    MemoryBudget budget{kMemoryAllowance + (sized ? kMemoryPerFileByte * remaining : 0), sized};

    CTestDataList loaded;
    std::vector<Numbered> numbers{{false, nullptr}};  // number 0: the null pointer
    int32_t storedCount = 0;
    try {
        // The list takes a pointer per slot of at least 2 bytes of file.
        if (sized) {
            if (!budget.Take(count * sizeof(loaded[0]))) return LifStatus::BadFormat;
            loaded.reserve(static_cast<size_t>(count));
        }
        for (uint64_t i = 0; i < count; ++i) {
            std::unique_ptr<CTestData> slot;
            if (!ReadEntry(in, numbers, slot, budget, samples)) return failed();
            loaded.push_back(std::move(slot));
        }
    } catch (const std::bad_alloc&) {
        return LifStatus::NoMemory;
    }
    if (!in.ReadI32(storedCount)) return failed();
    list = std::move(loaded);
    recordCount = storedCount;
    return LifStatus::Ok;
}

std::string EncodeLif(const CTestDataList& list, int recordCount) {
    std::string bytes;
    LifOutput out(bytes);
    WriteLif(out, list, recordCount);
    return bytes;
}

LifStatus DecodeLif(std::string_view bytes, CTestDataList& list, int& recordCount) {
    LifInput in(bytes);
    return ReadLif(in, list, recordCount);
}

}  // namespace tarvo
