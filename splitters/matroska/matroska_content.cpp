// Content decoding of Matroska tracks: zlib compression and header stripping.
#include <zlib.h>

#include <algorithm>
#include <new>

#include "splitters/matroska/matroska_file.h"

namespace MatroskaReader {

namespace {
constexpr size_t kInflateStep = 1000;
// A frame or codec private inflated at most: a few kilobytes of zlib stream can ask for
// gigabytes. Far above any real frame.
constexpr size_t kMaxInflated = 256u << 20;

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
    bool ok = true;
    size_t step = kInflateStep;
    try {
        for (;;) {
            size_t had = out.size();
            if (had + step > kMaxInflated) {
                ok = false;
                break;
            }
            out.resize(had + step);
            zs.next_out = out.data() + had;
            zs.avail_out = uInt(step);
            ret = inflate(&zs, Z_NO_FLUSH);
            if (ret != Z_OK && ret != Z_STREAM_END) {
                ok = false;
                break;
            }
            if (zs.avail_out != 0 || zs.avail_in == 0 || ret == Z_STREAM_END)
                break;
            // Grows geometrically: a step of fixed size copies a large frame over and over.
            step = std::min<size_t>(step * 2, 16u << 20);
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (ok) {
        out.resize(zs.total_out);
        data.swap(out);
    }
    inflateEnd(&zs);
    return ok;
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
