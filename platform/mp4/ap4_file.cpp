/*
 * Walks the top level of a stream by headers, loading only the movie atom and recording the others
 * without payload. The movie payload is read whole, parsed into a tree, expanded if compressed and
 * then handed to AP4_Movie. A bad header or failed read ends the walk quietly and keeps what was
 * found, so callers must test GetMovie for null.
 */
#include "platform/mp4/ap4_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

AP4_File::AP4_File(AP4_ByteStream& stream, AP4_AtomFactory& factory) : m_stream(stream), m_factory(factory)
{
    m_stream.AddReference();
    AP4_LargeSize fileSize = 0;
    m_stream.GetSize(fileSize);
    AP4_Position pos = 0;
    while (fileSize - pos >= 8 && pos < fileSize) {
        AP4_UI08 h[16];
        if (AP4_FAILED(m_stream.Seek(pos)) || AP4_FAILED(m_stream.Read(h, 8)))
            break;
        AP4_LargeSize size = AP4_BytesToUInt32BE(h);
        AP4_Atom_Type type = AP4_BytesToUInt32BE(h + 4);
        AP4_UI32 header = 8;
        if (size == 1) {
            // The stream already stands just after the first 8 bytes, so this read gets the 64-bit
            // size without a seek.
            if (fileSize - pos < 16 || AP4_FAILED(m_stream.Read(h + 8, 8)))
                break;
            size = AP4_BytesToUInt64BE(h + 8);
            header = 16;
        } else if (size == 0) {
            size = fileSize - pos;
        }
        // Sizes are checked against the file before anything is read or allocated.
        if (size < header || size > fileSize - pos)
            break;
        // A movie that cannot be loaded is listed nowhere, and a later "moov" gets its chance.
        // Once one is loaded, further ones are recorded like other atoms.
        if (type == AP4_ATOM_TYPE("moov") && !m_movie) {
            std::unique_ptr<AP4_Atom> moov = ReadMovieAtom(pos, size, header);
            if (moov) {
                // Must come before the movie is built, since ownership of the tree passes to it.
                AP4_ExpandCompressedMovie(*moov, m_factory);
                m_movie = std::make_unique<AP4_Movie>(std::move(moov), &m_stream);
            }
        } else {
            auto atom = std::make_unique<AP4_Atom>(type, size, header, nullptr, 0, size - header);
            atom->SetFilePosition(pos);
            m_top.push_back(std::move(atom));
        }
        // Cannot stall or pass the end: size is at least the header and at most what remains.
        pos += size;
    }
}

AP4_File::~AP4_File()
{
    // The movie was given the stream pointer, so it goes before the reference is released.
    m_movie.reset();
    m_stream.Release();
}

std::unique_ptr<AP4_Atom> AP4_File::ReadMovieAtom(AP4_Position pos, AP4_LargeSize size, AP4_UI32 header)
{
    AP4_LargeSize payload = size - header;
    // Bounds the allocation and keeps the size within range for the narrower read count below.
    if (payload > kMaxMovieSize)
        return nullptr;
    auto bytes = std::make_shared<std::vector<AP4_UI08>>();
    try {
        bytes->resize(size_t(payload));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (AP4_FAILED(m_stream.Seek(pos + header)) ||
        (payload && AP4_FAILED(m_stream.Read(bytes->data(), AP4_Size(payload)))))
        return nullptr;
    auto moov = std::make_unique<AP4_Atom>(AP4_ATOM_TYPE("moov"), size, header, bytes, 0, payload);
    moov->SetFilePosition(pos);
    // The result is not checked: a damaged child ends its level, but the atoms before it stay
    // usable.
    moov->ParseChildren(0);
    return moov;
}

namespace {
// Inflates all of in; empty on an error or beyond the size limit.
std::vector<AP4_UI08> Inflate(const AP4_UI08* in, size_t size)
{
    std::vector<AP4_UI08> out;
    z_stream z = {};
    if (inflateInit(&z) != Z_OK)
        return out;
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = uInt(size);
    int r = Z_OK;
    size_t step = 4096;
    while (r == Z_OK) {
        size_t have = out.size();
        // Tests the size the buffer would reach with the whole next step, before growing it.
        if (have + step > AP4_File::kMaxMovieSize) {
            r = Z_MEM_ERROR;
            break;
        }
        out.resize(have + step);
        // Set again on each round, because the resize may move the data.
        z.next_out = out.data() + have;
        z.avail_out = uInt(step);
        r = inflate(&z, Z_NO_FLUSH);
        // Trims the unused part, so size() is the number of bytes really produced.
        out.resize(have + step - z.avail_out);
        // Nothing left to feed and nothing produced: a truncated stream.
        if (r == Z_OK && z.avail_in == 0 && z.avail_out != 0)
            break;
        // No progress was possible in this round; that is final only when the input is used up.
        if (r == Z_BUF_ERROR)
            r = z.avail_in ? Z_OK : Z_DATA_ERROR;
        step = std::min<size_t>(step * 2, 16u << 20);
    }
    inflateEnd(&z);
    // Z_OK passes too, so a truncated stream returns what it produced.
    if (r != Z_OK && r != Z_STREAM_END)
        out.clear();
    return out;
}
}  // namespace

void AP4_ExpandCompressedMovie(AP4_Atom& moov, AP4_AtomFactory& factory)
{
    AP4_Atom* cmov = moov.GetChild(AP4_ATOM_TYPE("cmov"));
    if (!cmov)
        return;
    const AP4_Atom* dcom = cmov->GetChild(AP4_ATOM_TYPE("dcom"));
    const AP4_Atom* cmvd = cmov->GetChild(AP4_ATOM_TYPE("cmvd"));
    if (!dcom || !cmvd || dcom->GetPayloadSize() < 4 || cmvd->GetPayloadSize() < 4 ||
        AP4_BytesToUInt32BE(dcom->GetPayload()) != AP4_ATOM_TYPE("zlib"))
        return;
    // The first 4 bytes hold the uncompressed size; they are skipped and the output grows as
    // needed instead.
    std::vector<AP4_UI08> plain = Inflate(cmvd->GetPayload() + 4, size_t(cmvd->GetPayloadSize() - 4));
    if (plain.empty())
        return;
    auto buffer = std::make_shared<const std::vector<AP4_UI08>>(std::move(plain));
    std::vector<std::unique_ptr<AP4_Atom>> atoms;
    // With a null parent the atoms land in the list. They share the new buffer, which lives as
    // long as any of them.
    factory.CreateAtomsFromBuffer(buffer, 0, buffer->size(), nullptr, 1, &atoms);
    AP4_Atom* inner = nullptr;
    for (auto& a : atoms) {
        if (!inner && a->GetType() == AP4_ATOM_TYPE("moov"))
            inner = a.get();
        moov.AddChild(std::move(a));
    }
    if (!inner)
        return;
    // Taking the front child each time keeps the order. Each child is detached first, so its
    // parent pointer ends up at the outer atom.
    while (!inner->GetChildren().empty())
        moov.AddChild(inner->DetachChild(inner->GetChildren().front().get()));
    // The returned pointer is dropped, which destroys the emptied inner atom.
    moov.DetachChild(inner);
}
