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

template <typename ARG_KEY> inline UINT HashKey(ARG_KEY key)
{
    if constexpr (std::is_pointer_v<ARG_KEY>)
        return static_cast<UINT>(reinterpret_cast<DWORD_PTR>(key) >> 4);
    else
        return static_cast<UINT>(static_cast<DWORD_PTR>(key) >> 4);
}
template <> inline UINT HashKey<LPCWSTR>(LPCWSTR key) { return vaz_coll::HashString(key); }
template <> inline UINT HashKey<LPCSTR>(LPCSTR key) { return vaz_coll::HashString(key); }
template <> inline UINT HashKey<const CStringW&>(const CStringW& key) { return vaz_coll::HashString(key.GetString()); }
template <> inline UINT HashKey<const CStringA&>(const CStringA& key) { return vaz_coll::HashString(key.GetString()); }
template <> inline UINT HashKey<CStringW>(CStringW key) { return vaz_coll::HashString(key.GetString()); }
template <> inline UINT HashKey<const GUID&>(const GUID& key)
{
    const DWORD* d = reinterpret_cast<const DWORD*>(&key);
    return static_cast<UINT>(d[0] ^ d[1] ^ d[2] ^ d[3]);
}

template <typename TYPE, typename ARG_TYPE> inline BOOL CompareElements(const TYPE* a, const ARG_TYPE* b)
{
    return *a == *b;
}

template <typename TYPE, typename ARG_TYPE = const TYPE&> class CArray : public CObject {
public:
    CArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_v.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_v.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1) { m_v.resize(nNewSize > 0 ? nNewSize : 0); }
    void FreeExtra() { m_v.shrink_to_fit(); }
    void RemoveAll() { m_v.clear(); }

    const TYPE& GetAt(INT_PTR i) const { return m_v.at(i); }
    TYPE& GetAt(INT_PTR i) { return m_v.at(i); }
    void SetAt(INT_PTR i, ARG_TYPE e) { m_v.at(i) = e; }
    TYPE& ElementAt(INT_PTR i) { return m_v.at(i); }
    const TYPE& ElementAt(INT_PTR i) const { return m_v.at(i); }
    const TYPE& operator[](INT_PTR i) const { return m_v.at(i); }
    TYPE& operator[](INT_PTR i) { return m_v.at(i); }
    const TYPE* GetData() const { return m_v.data(); }
    TYPE* GetData() { return m_v.data(); }

    void SetAtGrow(INT_PTR i, ARG_TYPE e)
    {
        if (i >= GetSize()) m_v.resize(i + 1);
        m_v.at(i) = e;
    }
    INT_PTR Add(ARG_TYPE e)
    {
        m_v.push_back(e);
        return GetSize() - 1;
    }
    INT_PTR Append(const CArray& src)
    {
        INT_PTR old = GetSize();
        if (&src == this) {
            std::vector<TYPE> copy(m_v);
            m_v.insert(m_v.end(), copy.begin(), copy.end());
        } else {
            m_v.insert(m_v.end(), src.m_v.begin(), src.m_v.end());
        }
        return old;
    }
    void Copy(const CArray& src)
    {
        if (&src != this) m_v = src.m_v;
    }
    // Inserting past the end grows the array first.
    void InsertAt(INT_PTR i, ARG_TYPE e, INT_PTR nCount = 1)
    {
        if (nCount <= 0) return;
        TYPE copy = e;  // e may live inside this array
        if (i >= GetSize()) m_v.resize(i);
        m_v.insert(m_v.begin() + i, static_cast<size_t>(nCount), copy);
    }
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray)
    {
        if (!pNewArray || pNewArray->IsEmpty()) return;
        std::vector<TYPE> copy(pNewArray->m_v);
        if (nStartIndex >= GetSize()) m_v.resize(nStartIndex);
        m_v.insert(m_v.begin() + nStartIndex, copy.begin(), copy.end());
    }
    void RemoveAt(INT_PTR i, INT_PTR nCount = 1)
    {
        if (i < 0 || nCount <= 0 || i >= GetSize()) return;
        nCount = std::min(nCount, GetSize() - i);
        m_v.erase(m_v.begin() + i, m_v.begin() + i + nCount);
    }

private:
    std::vector<TYPE> m_v;
};

template <typename TYPE, typename ARG_TYPE = const TYPE&> class CList : public CObject {
    using L = vaz_coll::LinkedList<TYPE>;

public:
    explicit CList(INT_PTR nBlockSize = 10) {}

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_l.Count()); }
    INT_PTR GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return m_l.Count() == 0; }

    TYPE& GetHead() { return m_l.Head()->value; }
    const TYPE& GetHead() const { return m_l.Head()->value; }
    TYPE& GetTail() { return m_l.Tail()->value; }
    const TYPE& GetTail() const { return m_l.Tail()->value; }
    TYPE RemoveHead() { return Take_(m_l.Head()); }
    TYPE RemoveTail() { return Take_(m_l.Tail()); }
    POSITION AddHead(ARG_TYPE e) { return L::Pos(m_l.InsertBefore(m_l.Head(), e)); }
    POSITION AddTail(ARG_TYPE e) { return L::Pos(m_l.InsertBefore(nullptr, e)); }
    void AddHead(const CList* pNewList)
    {
        for (auto* n = pNewList->m_l.Tail(); n; n = n->prev) AddHead(n->value);
    }
    void AddTail(const CList* pNewList)
    {
        for (auto* n = pNewList->m_l.Head(); n; n = n->next) AddTail(n->value);
    }
    void RemoveAll() { m_l.RemoveAll(); }

    POSITION GetHeadPosition() const { return L::Pos(m_l.Head()); }
    POSITION GetTailPosition() const { return L::Pos(m_l.Tail()); }
    // Returns the element at pos and moves pos on (null after the last).
    TYPE& GetNext(POSITION& pos) { return Step_(pos, true); }
    const TYPE& GetNext(POSITION& pos) const { return const_cast<CList*>(this)->Step_(pos, true); }
    TYPE& GetPrev(POSITION& pos) { return Step_(pos, false); }
    const TYPE& GetPrev(POSITION& pos) const { return const_cast<CList*>(this)->Step_(pos, false); }
    TYPE& GetAt(POSITION pos) { return L::At(pos)->value; }
    const TYPE& GetAt(POSITION pos) const { return L::At(pos)->value; }
    void SetAt(POSITION pos, ARG_TYPE e) { L::At(pos)->value = e; }
    void RemoveAt(POSITION pos) { m_l.Remove(L::At(pos)); }
    POSITION InsertBefore(POSITION pos, ARG_TYPE e) { return pos ? L::Pos(m_l.InsertBefore(L::At(pos), e)) : AddHead(e); }
    POSITION InsertAfter(POSITION pos, ARG_TYPE e) { return pos ? L::Pos(m_l.InsertAfter(L::At(pos), e)) : AddTail(e); }

    // First element equal to value after startAfter (null: from the head).
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const
    {
        return L::Pos(m_l.Find([&](const TYPE& e) { return CompareElements(&e, &value); }, L::At(startAfter)));
    }
    POSITION FindIndex(INT_PTR nIndex) const { return nIndex < 0 ? nullptr : L::Pos(m_l.Index(nIndex)); }

private:
    TYPE Take_(typename L::Node* n)
    {
        TYPE v = std::move(n->value);
        m_l.Remove(n);
        return v;
    }
    TYPE& Step_(POSITION& pos, bool forward)
    {
        auto* n = L::At(pos);
        pos = L::Pos(forward ? n->next : n->prev);
        return n->value;
    }

    L m_l;
};

template <typename KEY, typename ARG_KEY, typename VALUE, typename ARG_VALUE> class CMap : public CObject {
public:
    struct CPair {
        explicit CPair(ARG_KEY k) : key(k), value() {}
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

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        const CPair* p = PLookup(key);
        if (!p) return FALSE;
        rValue = p->value;
        return TRUE;
    }
    const CPair* PLookup(ARG_KEY key) const { return Find_(key); }
    CPair* PLookup(ARG_KEY key) { return Find_(key); }
    VALUE& operator[](ARG_KEY key)
    {
        if (auto* n = Find_(key)) return n->value;
        return m_h.Insert(HashKey<ARG_KEY>(key), key)->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key)
    {
        auto* n = Find_(key);
        if (!n) return FALSE;
        m_h.Remove(n);
        return TRUE;
    }
    void RemoveAll() { m_h.RemoveAll(); }

    POSITION GetStartPosition() const { return H::Pos(m_h.First()); }
    void GetNextAssoc(POSITION& pos, KEY& rKey, VALUE& rValue) const
    {
        auto* n = H::At(pos);
        rKey = n->key;
        rValue = n->value;
        pos = H::Pos(m_h.Next(n));
    }

private:
    typename H::Node* Find_(ARG_KEY key) const
    {
        return m_h.Find(HashKey<ARG_KEY>(key), [&](const CPair& p) { return CompareElements(&p.key, &key); });
    }

    H m_h;
};
