// Atom tree of an MP4 or QuickTime movie. Atoms that the kit reads keep a view
// of their payload in a shared buffer; every size is checked against the
// parent before a child is made.
#pragma once

#include <memory>
#include <vector>

#include "platform/mp4/ap4_types.h"

using AP4_Buffer = std::shared_ptr<const std::vector<AP4_UI08>>;

class AP4_Atom {
public:
    // An atom whose payload is bytes [offset, offset + payloadSize) of buffer (may be null: not loaded).
    AP4_Atom(AP4_Atom_Type type, AP4_LargeSize size, AP4_UI32 headerSize, AP4_Buffer buffer, size_t offset,
             AP4_LargeSize payloadSize);
    AP4_Atom(const AP4_Atom&) = delete;
    AP4_Atom& operator=(const AP4_Atom&) = delete;

    AP4_Atom_Type GetType() const { return m_type; }
    AP4_LargeSize GetSize() const { return m_size; }
    AP4_UI32 GetHeaderSize() const { return m_headerSize; }
    // Payload bytes; null when the payload was not loaded (media data).
    const AP4_UI08* GetPayload() const { return m_buffer ? m_buffer->data() + m_offset : nullptr; }
    AP4_LargeSize GetPayloadSize() const { return m_payloadSize; }
    bool HasPayload() const { return m_buffer != nullptr; }
    const AP4_Buffer& GetBuffer() const { return m_buffer; }
    size_t GetBufferOffset() const { return m_offset; }

    // File position of the atom's header (top-level atoms; 0 otherwise).
    AP4_Position GetFilePosition() const { return m_filePos; }
    void SetFilePosition(AP4_Position pos) { m_filePos = pos; }

    AP4_Atom* GetParent() const { return m_parent; }
    const std::vector<std::unique_ptr<AP4_Atom>>& GetChildren() const { return m_children; }
    AP4_Atom* GetChild(AP4_Atom_Type type, AP4_Ordinal index = 0) const;
    // Slash-separated path of four-character types, e.g. "mdia/minf/stbl".
    AP4_Atom* FindChild(const char* path) const;
    void AddChild(std::unique_ptr<AP4_Atom> child);
    std::unique_ptr<AP4_Atom> DetachChild(AP4_Atom* child);

    // Parses children from the payload, starting `skip` bytes in; once.
    AP4_Result ParseChildren(AP4_LargeSize skip, int depth = 0);
    bool ChildrenParsed() const { return m_childrenParsed; }

private:
    AP4_Atom_Type m_type;
    AP4_LargeSize m_size;
    AP4_UI32 m_headerSize;
    AP4_Buffer m_buffer;
    size_t m_offset;
    AP4_LargeSize m_payloadSize;
    AP4_Position m_filePos = 0;
    AP4_Atom* m_parent = nullptr;
    bool m_childrenParsed = false;
    std::vector<std::unique_ptr<AP4_Atom>> m_children;
};

// Makes atoms from bytes; knows which types hold children and where they start.
class AP4_AtomFactory {
public:
    static constexpr int kMaxDepth = 32;
    virtual ~AP4_AtomFactory() = default;
    // Atoms in buffer[begin, end) become children of parent (or go to out when parent is null).
    virtual AP4_Result CreateAtomsFromBuffer(const AP4_Buffer& buffer, size_t begin, size_t end, AP4_Atom* parent,
                                             int depth, std::vector<std::unique_ptr<AP4_Atom>>* out = nullptr);
    // Where the children of an atom start in its payload; false for leaf atoms.
    virtual bool ChildrenOffset(const AP4_Atom& atom, AP4_LargeSize& skip) const;
};

class AP4_DefaultAtomFactory : public AP4_AtomFactory {
public:
    static AP4_DefaultAtomFactory Instance;
};
