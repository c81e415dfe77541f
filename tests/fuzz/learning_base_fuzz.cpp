// libFuzzer harness of the learning base.  The input gives a key, a payload,
// up to 15 bucket entries placed at the key's bucket (the rest empty, the
// file perhaps cut short after them) and the whole record file.  Checked:
// a use that meets damage writes nothing, and a record written is read back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "records/learning_base.h"
#include "tests/fuzz/fuzz_scratch.h"

namespace {

std::vector<unsigned char> contents(const char* name) {
    std::vector<unsigned char> out;
    if (std::FILE* f = std::fopen(name, "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzScratch scratch;
    const InScratch inside(scratch);
    constexpr std::size_t kHead = 1 + 16 + LearningBase::kPayloadSize;
    if (size < kHead) return 0;
    const int entries = data[0] & 15;
    const bool cut = (data[0] & 16) != 0;
    PositionKey key;
    std::memcpy(key.bytes, data + 1, 16);
    const unsigned char* payload = data + 17;
    std::size_t at = kHead;

    std::vector<unsigned char> hash(LearningBase::kBucketCount * 4, 0xFF);
    const std::size_t first = 4 * static_cast<std::size_t>(LearningBase::bucketIndex(key));
    for (int i = 0; i < 4 * entries && at < size && first + i < hash.size(); ++i)
        hash[first + i] = data[at++];
    if (cut) hash.resize(first + 4 * static_cast<std::size_t>(entries) / 2);
    FuzzScratch::write("open.hash", hash.data(), hash.size());
    FuzzScratch::write("open.data", data + at, size - at);
    const std::vector<unsigned char> before(data + at, data + size);

    LearningBase base;
    if (base.open("open") != 1) std::abort();
    unsigned char got[LearningBase::kPayloadSize];
    base.readRecord(key, got);
    const bool sound = base.usable();
    const int written = base.writeRecord(key, payload, LearningBase::kPayloadSize);
    if (written && !sound) std::abort();
    if (written && (base.readRecord(key, got) != 1 ||
                    std::memcmp(got, payload, LearningBase::kPayloadSize) != 0))
        std::abort();
    LearningStats stats;
    XQ start;
    base.lookup(start, stats);
    unsigned char list[32];
    int side = 0;
    start.exportLocations(list, side);
    base.recordResult(list, side, data[0] >> 5);
    base.close();
    if (!sound && contents("open.data") != before) std::abort();
    return 0;
}
