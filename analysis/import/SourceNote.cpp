/*
 * Ties an imported record to its source's details by hashing the record's horizontal samples and
 * storing that hash with the details in a JSON sidecar. Writing reads the whole sidecar, swaps in
 * the new entry and replaces the file through a temporary one. Reading hashes the record again and
 * looks for the entry with the same text, so both sides depend on the hash staying exactly as it
 * is.
 */
#include "analysis/import/SourceNote.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "analysis/standard/JsonText.h"
#include "document/TestData.h"

namespace tarvo::import {

namespace {

using standard::JsonValue;

JsonValue Num(double v) {
    JsonValue j;
    j.type = JsonValue::Type::Number;
    j.number = v;
    return j;
}

JsonValue Str(const std::string& s) {
    JsonValue j;
    j.type = JsonValue::Type::String;
    j.text = s;
    return j;
}

// A missing, non-numeric or non-finite value gives the fallback, which also keeps NaN and infinity
// out of the integer casts in ReadSourceNote.
double NumberOr(const JsonValue& v, double fallback) {
    return v.IsNumber() && std::isfinite(v.number) ? v.number : fallback;
}

}  // namespace

// Stored notes are found by this text alone: a change to the hash, the channel order or the format
// orphans them.
std::string RecordFingerprint(const CTestData& record) {
    // FNV-1a over the bytes of the count and samples of X and Y.
    std::uint64_t h = 14695981039346656037ull;
    auto add = [&h](const SampleArray& a) {
        const double n = a[0];
        // Element 0 holds the sample count and is hashed too: a count of 3 covers elements 0 to 3,
        // 32 bytes. A count that is not finite, negative or above kMaxSamples hashes element 0
        // alone, so the loop stays within the array.
        const std::size_t count =
            std::isfinite(n) && n >= 0 && n <= kMaxSamples ? static_cast<std::size_t>(n) + 1 : 1;
        for (std::size_t i = 0; i < count; ++i) {
            unsigned char bytes[sizeof(double)];
            std::memcpy(bytes, &a[i], sizeof bytes);
            for (const unsigned char b : bytes) {
                h ^= b;
                h *= 1099511628211ull;
            }
        }
    };
    add(record.m_dSampleX);
    add(record.m_dSampleY);
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

bool WriteSourceNote(const std::string& sidecarPath, const SourceNote& note, std::string& error) {
    JsonValue root = standard::ReadJsonObject(sidecarPath);
    JsonValue entry;
    entry.type = JsonValue::Type::Object;
    entry.members["fingerprint"] = Str(note.fingerprint);
    entry.members["source"] = Str(note.source);
    entry.members["rate_hz"] = Num(note.rate);
    entry.members["jitter_ms"] = Num(note.jitterMs);
    entry.members["gaps"] = Num(note.gaps);
    entry.members["clipped"] = Num(note.clipped);
    entry.members["unit"] = Str(note.unit);
    entry.members["axes"] = Str(note.axes);
    entry.members["from_s"] = Num(note.from);
    entry.members["to_s"] = Num(note.to);

    JsonValue list;
    list.type = JsonValue::Type::Array;
    // Entries with another fingerprint, or none, are carried over in order and the new one goes
    // last: A, B, A with a new A becomes B, A.
    const JsonValue& old = root["imported"];
    if (old.IsArray())
        for (const JsonValue& e : old.items)
            if (!(e.IsObject() && e["fingerprint"].IsString() && e["fingerprint"].text == note.fingerprint))
                list.items.push_back(e);
    list.items.push_back(entry);
    root.members["imported"] = list;

    const std::string text = standard::JsonText(root) + "\n";
    // Beside the target, so the rename stays on one file system; the process id keeps two
    // processes' files apart.
    const std::string tmp = sidecarPath + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        error = "cannot write " + sidecarPath + ": " + std::strerror(errno);
        return false;
    }
    // Synced before the rename, so the sidecar's name does not come to stand for data still
    // unwritten.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    // Saved at once, since close and remove may overwrite errno.
    int err = errno;
    if (::close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && std::rename(tmp.c_str(), sidecarPath.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        std::remove(tmp.c_str());
        error = "could not write " + sidecarPath + ": " + std::strerror(err);
    }
    return ok;
}

std::optional<SourceNote> ReadSourceNote(const std::string& sidecarPath, const CTestData& record) {
    const JsonValue root = standard::ReadJsonObject(sidecarPath);
    const JsonValue& list = root["imported"];
    if (!list.IsArray()) return std::nullopt;
    const std::string fingerprint = RecordFingerprint(record);
    for (const JsonValue& e : list.items) {
        if (!e.IsObject() || !e["fingerprint"].IsString() || e["fingerprint"].text != fingerprint) continue;
        SourceNote note;
        note.fingerprint = fingerprint;
        note.rate = NumberOr(e["rate_hz"], 0.0);
        // A matching entry without a positive rate ends the search with no note; later entries are
        // not tried.
        if (!(note.rate > 0.0)) return std::nullopt;
        note.jitterMs = NumberOr(e["jitter_ms"], 0.0);
        note.gaps = static_cast<int>(NumberOr(e["gaps"], 0.0));
        note.clipped = static_cast<int>(NumberOr(e["clipped"], 0.0));
        note.from = NumberOr(e["from_s"], 0.0);
        note.to = NumberOr(e["to_s"], 0.0);
        if (e["source"].IsString()) note.source = e["source"].text;
        if (e["unit"].IsString()) note.unit = e["unit"].text;
        if (e["axes"].IsString()) note.axes = e["axes"].text;
        return note;
    }
    return std::nullopt;
}

}  // namespace tarvo::import
