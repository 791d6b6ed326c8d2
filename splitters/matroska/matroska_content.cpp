// Content decoding of Matroska tracks: zlib compression and header stripping.
#include <zlib.h>

#include <algorithm>

#include "splitters/matroska/matroska_file.h"

namespace MatroskaReader {

namespace {
constexpr size_t kInflateStep = 1000;

bool Inflate(Bytes& data)
{
    z_stream zs = {};
    // The macro passes this build's version and stream size; a literal size
    // fails on 64-bit builds, where the stream structure is larger.
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = data.data();
    zs.avail_in = uInt(data.size());
    Bytes out;
    int ret = Z_OK;
    for (;;) {
        size_t had = out.size();
        out.resize(had + kInflateStep);
        zs.next_out = out.data() + had;
        zs.avail_out = uInt(kInflateStep);
        ret = inflate(&zs, Z_NO_FLUSH);
        if (ret != Z_OK && ret != Z_STREAM_END) {
            inflateEnd(&zs);
            return false;
        }
        if (zs.avail_out != 0 || zs.avail_in == 0 || ret == Z_STREAM_END)
            break;
    }
    out.resize(zs.total_out);
    inflateEnd(&zs);
    data.swap(out);
    return true;
}
}  // namespace

bool TrackEntry::DecodeContent(Bytes& data, uint64_t scope) const
{
    if (encodings.empty())
        return true;
    std::vector<const ContentEncoding*> order;
    for (const ContentEncoding& e : encodings)
        order.push_back(&e);
    std::stable_sort(order.begin(), order.end(), [](const ContentEncoding* a, const ContentEncoding* b) {
        return a->order.Value() < b->order.Value();
    });
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const ContentEncoding& e = **it;
        if (!(e.scope.Value() & scope))
            continue;
        if (e.type.Value() == 0) {
            if (e.compression.algo.Value() == 0) {
                if (!Inflate(data))
                    return false;
            } else if (e.compression.algo.Value() == 3) {
                // Header stripping: the removed bytes go back in front, and that is a success.
                data.insert(data.begin(), e.compression.settings.begin(), e.compression.settings.end());
            } else {
                return false;
            }
        } else if (e.type.Value() == 1) {
            return false;
        }
    }
    return true;
}

}  // namespace MatroskaReader
