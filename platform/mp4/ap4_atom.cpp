/*
 * Builds and searches the atom tree. The factory walks a byte range, makes one atom per header
 * and, for types that hold children, calls ParseChildren, which comes back through the shared
 * default factory one level deeper. Atoms own their children through unique pointers and point
 * back to their parent with a plain pointer. Payloads are not copied: atoms made from one buffer
 * share it and keep it alive.
 */
#include "platform/mp4/ap4_atom.h"

#include <cstring>

AP4_DefaultAtomFactory AP4_DefaultAtomFactory::Instance;

AP4_Atom::AP4_Atom(AP4_Atom_Type type, AP4_LargeSize size, AP4_UI32 headerSize, AP4_Buffer buffer, size_t offset,
                   AP4_LargeSize payloadSize)
    : m_type(type), m_size(size), m_headerSize(headerSize), m_buffer(std::move(buffer)), m_offset(offset),
      m_payloadSize(payloadSize)
{}

// Counts down index on matches only, so index 1 gives the second child of that type whatever lies
// between. Null when there are fewer.
AP4_Atom* AP4_Atom::GetChild(AP4_Atom_Type type, AP4_Ordinal index) const
{
    for (const auto& c : m_children)
        if (c->GetType() == type && index-- == 0)
            return c.get();
    return nullptr;
}

// Takes the first child of each type along the path. An empty path gives this atom, a trailing
// slash is accepted, and a part that is not exactly four characters gives null.
AP4_Atom* AP4_Atom::FindChild(const char* path) const
{
    const AP4_Atom* at = this;
    while (at && *path) {
        if (strlen(path) < 4)
            return nullptr;
        // Packs the characters big-endian, as types are read from the file: "mdia" becomes
        // 0x6D646961. The casts to AP4_UI08 stop a negative char from spreading its sign over the
        // higher bytes.
        AP4_Atom_Type t = (AP4_Atom_Type(AP4_UI08(path[0])) << 24) | (AP4_Atom_Type(AP4_UI08(path[1])) << 16) |
                          (AP4_Atom_Type(AP4_UI08(path[2])) << 8) | AP4_UI08(path[3]);
        at = at->GetChild(t);
        path += 4;
        if (*path == '/')
            path++;
        else if (*path)
            return nullptr;
    }
    return const_cast<AP4_Atom*>(at);
}

void AP4_Atom::AddChild(std::unique_ptr<AP4_Atom> child)
{
    // The child must not be null. The parent is set first because the pointer is empty once moved
    // into the list.
    child->m_parent = this;
    m_children.push_back(std::move(child));
}

std::unique_ptr<AP4_Atom> AP4_Atom::DetachChild(AP4_Atom* child)
{
    for (auto it = m_children.begin(); it != m_children.end(); ++it)
        if (it->get() == child) {
            // Ownership is taken out before the erase, which would otherwise destroy the atom. An
            // atom that is not a direct child gives null and changes nothing.
            std::unique_ptr<AP4_Atom> out = std::move(*it);
            m_children.erase(it);
            out->m_parent = nullptr;
            return out;
        }
    return nullptr;
}

AP4_Result AP4_Atom::ParseChildren(AP4_LargeSize skip, int depth)
{
    if (m_childrenParsed)
        return AP4_SUCCESS;
    // Set before the checks, so a failed parse is not tried again and cannot add children twice;
    // later calls then return success.
    m_childrenParsed = true;
    if (!m_buffer || skip > m_payloadSize)
        return AP4_ERROR_INVALID_FORMAT;
    return AP4_DefaultAtomFactory::Instance.CreateAtomsFromBuffer(m_buffer, m_offset + size_t(skip),
                                                                  m_offset + size_t(m_payloadSize), this, depth);
}

bool AP4_AtomFactory::ChildrenOffset(const AP4_Atom& atom, AP4_LargeSize& skip) const
{
    static const AP4_Atom_Type kContainers[] = {AP4_ATOM_TYPE("moov"), AP4_ATOM_TYPE("trak"), AP4_ATOM_TYPE("mdia"),
                                                AP4_ATOM_TYPE("minf"), AP4_ATOM_TYPE("stbl"), AP4_ATOM_TYPE("dinf"),
                                                AP4_ATOM_TYPE("edts"), AP4_ATOM_TYPE("udta"), AP4_ATOM_TYPE("mvex"),
                                                AP4_ATOM_TYPE("moof"), AP4_ATOM_TYPE("traf"), AP4_ATOM_TYPE("cmov"),
                                                AP4_ATOM_TYPE("wave"), AP4_ATOM_TYPE("sinf"), AP4_ATOM_TYPE("schi"),
                                                AP4_ATOM_TYPE("tref"), AP4_ATOM_TYPE("ilst")};
    skip = 0;
    for (AP4_Atom_Type t : kContainers)
        if (atom.GetType() == t)
            return true;
    // Items of a tag list hold their "data" atoms.
    if (atom.GetParent() && atom.GetParent()->GetType() == AP4_ATOM_TYPE("ilst"))
        return true;
    if (atom.GetType() == AP4_ATOM_TYPE("meta")) {
        // A full box in MP4; QuickTime writes it without version and flags.
        const AP4_UI08* p = atom.GetPayload();
        // Without version and flags, bytes 0 to 3 are the first child's size and bytes 4 to 7 its
        // type. In a full box that type sits at byte 8, so the test fails and 4 bytes are skipped.
        bool quickTime = atom.GetPayloadSize() >= 8 && p && memcmp(p + 4, "hdlr", 4) == 0;
        skip = quickTime ? 0 : 4;
        return true;
    }
    if (atom.GetType() == AP4_ATOM_TYPE("stsd")) {
        // The entries; their own children depend on the track kind and are parsed by the track.
        skip = 8;
        return true;
    }
    return false;
}

AP4_Result AP4_AtomFactory::CreateAtomsFromBuffer(const AP4_Buffer& buffer, size_t begin, size_t end, AP4_Atom* parent,
                                                  int depth, std::vector<std::unique_ptr<AP4_Atom>>* out)
{
    if (depth > kMaxDepth)
        return AP4_ERROR_INVALID_FORMAT;
    const AP4_UI08* data = buffer->data();
    size_t pos = begin;
    // Needs begin <= end, as the subtraction is unsigned. Fewer than 8 bytes left over cannot hold
    // a header and are ignored without an error.
    while (end - pos >= 8) {
        AP4_LargeSize size = AP4_BytesToUInt32BE(data + pos);
        AP4_Atom_Type type = AP4_BytesToUInt32BE(data + pos + 4);
        AP4_UI32 header = 8;
        // Size 1 means a 64-bit size follows the type; size 0 means the atom runs to the end of
        // this range.
        if (size == 1) {
            if (end - pos < 16)
                return AP4_ERROR_INVALID_FORMAT;
            size = AP4_BytesToUInt64BE(data + pos + 8);
            header = 16;
        } else if (size == 0) {
            size = end - pos;
        }
        // A size beyond its parent or below its own header ends this level.
        if (size < header || size > end - pos)
            return AP4_ERROR_INVALID_FORMAT;
        auto atom = std::make_unique<AP4_Atom>(type, size, header, buffer, pos + header, size - header);
        AP4_Atom* raw = atom.get();
        // The atom joins its parent before ChildrenOffset runs, since that looks at the parent to
        // recognise tag items. The raw pointer stays good because only ownership moves.
        if (parent)
            parent->AddChild(std::move(atom));
        else
            out->push_back(std::move(atom));
        AP4_LargeSize skip = 0;
        if (ChildrenOffset(*raw, skip))
            raw->ParseChildren(skip, depth + 1);
        pos += size_t(size);
    }
    return AP4_SUCCESS;
}
