// Reference-counted byte streams the kit reads atoms and samples through.
// Positions and sizes are 64-bit.
#pragma once

#include <vector>

#include "platform/mp4/ap4_types.h"

// Shared lifetime by counting: each AddReference needs a matching Release, and the holder of the
// last reference does not delete the object itself.
class AP4_Referenceable {
public:
    virtual ~AP4_Referenceable() = default;
    virtual void AddReference() = 0;
    virtual void Release() = 0;
};

// Implementers supply the partial calls, positioning and size; the non-virtual helpers build exact
// transfers on top and use the current position.
class AP4_ByteStream : public AP4_Referenceable {
public:
    // Reads up to count bytes; AP4_ERROR_EOS when nothing is left.
    virtual AP4_Result ReadPartial(void* buffer, AP4_Size count, AP4_Size& read) = 0;
    // Exactly count bytes or a failure.
    AP4_Result Read(void* buffer, AP4_Size count);
    AP4_Result ReadUI08(AP4_UI08& v);
    AP4_Result ReadUI16(AP4_UI16& v);
    AP4_Result ReadUI32(AP4_UI32& v);
    AP4_Result ReadUI64(AP4_UI64& v);
    virtual AP4_Result WritePartial(const void* buffer, AP4_Size count, AP4_Size& written) = 0;
    AP4_Result Write(const void* buffer, AP4_Size count);
    virtual AP4_Result Seek(AP4_Position position) = 0;
    virtual AP4_Result Tell(AP4_Position& position) = 0;
    virtual AP4_Result GetSize(AP4_LargeSize& size) = 0;
    // Copies exactly count bytes or returns the first failure of either side.
    AP4_Result CopyTo(AP4_ByteStream& to, AP4_LargeSize count);
};

// A stream over bytes it owns.
class AP4_MemoryByteStream : public AP4_ByteStream {
public:
    AP4_MemoryByteStream() = default;
    AP4_MemoryByteStream(const AP4_UI08* data, AP4_Size size) : m_data(data, data + size) {}
    explicit AP4_MemoryByteStream(std::vector<AP4_UI08> data) : m_data(std::move(data)) {}

    void AddReference() override { m_count++; }
    void Release() override;
    AP4_Result ReadPartial(void* buffer, AP4_Size count, AP4_Size& read) override;
    AP4_Result WritePartial(const void* buffer, AP4_Size count, AP4_Size& written) override;
    AP4_Result Seek(AP4_Position position) override;
    AP4_Result Tell(AP4_Position& position) override;
    AP4_Result GetSize(AP4_LargeSize& size) override;
    // A view into the stream's own storage; a write that grows the data can invalidate pointers
    // taken from it.
    const std::vector<AP4_UI08>& Data() const { return m_data; }

private:
    // Private, so the stream can only be made with new and ends through Release, not on the stack
    // or by an outside delete.
    ~AP4_MemoryByteStream() override = default;
    // Starts at 1: the creator already holds a reference and must release it.
    AP4_UI32 m_count = 1;
    std::vector<AP4_UI08> m_data;
    AP4_Position m_pos = 0;
};
