// Template collections of the class library: CArray, CList and CMap.
// Indices are INT_PTR; lists and maps are walked with POSITION handles:
//   POSITION pos = list.GetHeadPosition(); while (pos) use(list.GetNext(pos));
//   POSITION pos = map.GetStartPosition(); while (pos) map.GetNextAssoc(pos, k, v);
// CMap has a fixed bin count (17 unless InitHashTable changes it before the
// first entry); bin = HashKey(key) % bins, walks go through the bins in
// ascending order and, within a bin, from the most recently added entry.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/atl/collcore.h"
#include "platform/mfc/afxobj.h"
#include "platform/mfc/afxstr.h"

// Drops the low four bits, so neighbouring small integers collide: 32 and 47 both give 2, and 0 to
// 15 all give 0. Keys that compare equal must hash alike, so a type with its own notion of
// equality needs its own specialization. The cast to UINT keeps only the low 32 bits of a wide
// key.
template <typename ARG_KEY>
inline UINT HashKey(ARG_KEY key)
{
    if constexpr (std::is_pointer_v<ARG_KEY>)
        return static_cast<UINT>(reinterpret_cast<DWORD_PTR>(key) >> 4);
    else
        return static_cast<UINT>(static_cast<DWORD_PTR>(key) >> 4);
}
// CMap calls HashKey with its exact ARG_KEY, so this version, which hashes the characters, serves
// only maps declared with LPCWSTR. A non-const wide pointer type falls to the general template and
// is hashed by address.
template <>
inline UINT HashKey<LPCWSTR>(LPCWSTR key)
{
    return vaz_coll::HashString(key);
}
template <>
inline UINT HashKey<LPCSTR>(LPCSTR key)
{
    return vaz_coll::HashString(key);
}
template <>
inline UINT HashKey<const CStringW&>(const CStringW& key)
{
    return vaz_coll::HashString(key.GetString());
}
template <>
inline UINT HashKey<const CStringA&>(const CStringA& key)
{
    return vaz_coll::HashString(key.GetString());
}
template <>
inline UINT HashKey<CStringW>(CStringW key)
{
    return vaz_coll::HashString(key.GetString());
}
// Folds the 16 bytes as four 32-bit words with XOR. Different GUIDs may share a result;
// CompareElements then separates them.
template <>
inline UINT HashKey<const GUID&>(const GUID& key)
{
    const DWORD* d = reinterpret_cast<const DWORD*>(&key);
    return static_cast<UINT>(d[0] ^ d[1] ^ d[2] ^ d[3]);
}

// Equality test behind CList::Find and the CMap searches. The stored and the passed type may
// differ, so operator== must accept that pair. Two raw character pointers are compared by address,
// not by text, unless a specialization says otherwise.
template <typename TYPE, typename ARG_TYPE>
inline BOOL CompareElements(const TYPE* a, const ARG_TYPE* b)
{
    return *a == *b;
}

template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CArray : public CObject, public vaz_coll::VecArray<TYPE, ARG_TYPE, INT_PTR> {
    using Base = vaz_coll::VecArray<TYPE, ARG_TYPE, INT_PTR>;

public:
    CArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(this->m_v.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    // Gives -1 for an empty array, because GetSize is signed; a loop up to and including this
    // index then runs zero times.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    // A negative size counts as 0, and nGrowBy is accepted but has no effect.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1) { this->m_v.resize(nNewSize > 0 ? nNewSize : 0); }
    TYPE& ElementAt(INT_PTR i) { return this->m_v.at(i); }
    const TYPE& ElementAt(INT_PTR i) const { return this->m_v.at(i); }
    // Writing past the end grows the array to i + 1 elements: index 5 on three elements makes six,
    // with 3 and 4 left as resize creates them. A negative index skips the growth and goes
    // straight to at().
    void SetAtGrow(INT_PTR i, ARG_TYPE e)
    {
        TYPE copy = e;  // e may live inside this array
        // The copy must come before this resize, which may move the storage a reference argument
        // points into.
        if (i >= GetSize())
            this->m_v.resize(i + 1);
        this->m_v.at(i) = copy;
    }
    using Base::InsertAt;
    // An InsertAt declared here hides the base class versions, which is why they are brought in by
    // the using line above.
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) { this->InsertArray_(nStartIndex, pNewArray); }
};

template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CList : public CObject, public vaz_coll::PosList<TYPE, ARG_TYPE> {
    using Base = vaz_coll::PosList<TYPE, ARG_TYPE>;

public:
    // nBlockSize does not influence allocation.
    explicit CList(INT_PTR nBlockSize = 10) {}

    INT_PTR GetCount() const { return static_cast<INT_PTR>(this->m_l.Count()); }
    INT_PTR GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return this->m_l.Count() == 0; }
    using Base::AddHead;
    using Base::AddTail;
    // The pointer is dereferenced at once, so it must not be null; the same holds for AddTail.
    void AddHead(const CList* pNewList) { this->AddHeadList_(*pNewList); }
    void AddTail(const CList* pNewList) { this->AddTailList_(*pNewList); }

    // First element equal to value after startAfter (null: from the head).
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const
    {
        // To visit duplicates, pass each returned position back as startAfter until the result is
        // null.
        return this->Find_([&](const TYPE& e) { return CompareElements(&e, &value); }, startAfter);
    }
    POSITION FindIndex(INT_PTR nIndex) const { return nIndex < 0 ? nullptr : this->FindIndex_(nIndex); }
};

// Lists and arrays of typed pointers over CPtrList / CPtrArray-like bases.
template <typename BASE_CLASS, typename TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}
    // Reinterprets the stored slot itself, so the caller can assign a new pointer through the
    // reference. That requires TYPE to be a pointer with the same representation as the base's
    // element. The const overloads return a converted copy instead, and neither form checks what
    // the pointer really refers to.
    TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetHead()); }
    TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
    TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetTail()); }
    TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
    TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
    TYPE& GetNext(POSITION& pos) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetNext(pos)); }
    TYPE GetNext(POSITION& pos) const { return static_cast<TYPE>(BASE_CLASS::GetNext(pos)); }
    TYPE& GetPrev(POSITION& pos) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetPrev(pos)); }
    TYPE GetPrev(POSITION& pos) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(pos)); }
    TYPE& GetAt(POSITION pos) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetAt(pos)); }
    TYPE GetAt(POSITION pos) const { return static_cast<TYPE>(BASE_CLASS::GetAt(pos)); }
};

// Indexing a const array yields a pointer by value, while a non-const one yields a reference to
// the slot, under the same condition on TYPE as in CTypedPtrList.
template <typename BASE_CLASS, typename TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(INT_PTR i) const { return static_cast<TYPE>(BASE_CLASS::GetAt(i)); }
    TYPE& ElementAt(INT_PTR i) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(i)); }
    TYPE operator[](INT_PTR i) const { return static_cast<TYPE>(BASE_CLASS::GetAt(i)); }
    TYPE& operator[](INT_PTR i) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(i)); }
};

template <typename KEY, typename ARG_KEY, typename VALUE, typename ARG_VALUE>
class CMap : public CObject {
public:
    struct CPair {
        // value() value-initializes, so numbers and pointers start as zero when operator[] adds an
        // entry.
        explicit CPair(ARG_KEY k) : key(k), value() {}
        // Const because the key decides the bin; an altered key could no longer be found where the
        // entry sits.
        const KEY key;
        VALUE value;
    };

private:
    using H = vaz_coll::HashChain<CPair>;

public:
    explicit CMap(INT_PTR nBlockSize = 10) : m_h(17) {}

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_h.Count()); }
    INT_PTR GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return m_h.Count() == 0; }
    UINT GetHashTableSize() const { return m_h.Bins(); }
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) { m_h.InitBins(hashSize, bAllocNow != FALSE); }

    // On a miss rValue keeps its former content, so test the result before using it.
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        const CPair* p = PLookup(key);
        if (!p)
            return FALSE;
        rValue = p->value;
        return TRUE;
    }
    const CPair* PLookup(ARG_KEY key) const { return Find_(key); }
    CPair* PLookup(ARG_KEY key) { return Find_(key); }
    // Reading a missing key adds it with an empty value and raises the count. Use Lookup or
    // PLookup for a mere test.
    VALUE& operator[](ARG_KEY key)
    {
        if (auto* n = Find_(key))
            return n->value;
        return m_h.Insert(HashKey<ARG_KEY>(key), key)->value;
    }
    // Replaces the value of an existing entry, whose stored key stays as it was; a key is
    // therefore never held twice.
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key)
    {
        auto* n = Find_(key);
        if (!n)
            return FALSE;
        m_h.Remove(n);
        return TRUE;
    }
    void RemoveAll() { m_h.RemoveAll(); }

    POSITION GetStartPosition() const { return H::Pos(m_h.First()); }
    // Needs a non-null pos. On return pos already names the following entry, so removing the pair
    // just delivered does not remove the node that pos refers to.
    void GetNextAssoc(POSITION& pos, KEY& rKey, VALUE& rValue) const
    {
        auto* n = H::At(pos);
        rKey = n->key;
        rValue = n->value;
        pos = H::Pos(m_h.Next(n));
    }

private:
    // The hash narrows the search to one bin and CompareElements decides within it. With 17 bins,
    // integer keys 32 and 304 hash to 2 and 19, both land in bin 2, and only the comparison tells
    // them apart.
    typename H::Node* Find_(ARG_KEY key) const
    {
        return m_h.Find(HashKey<ARG_KEY>(key), [&](const CPair& p) { return CompareElements(&p.key, &key); });
    }

    H m_h;
};
