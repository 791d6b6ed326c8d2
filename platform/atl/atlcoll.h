// ATL-style collections: CAtlArray, CAtlList, CAutoPtrList and CAtlMap.
//
// CAtlMap iteration order (callers depend on it): the map has 17 bins unless
// the constructor or InitHashTable says otherwise; an entry sits in bin
// KTraits::Hash(key) % bins, and a new entry goes to the front of its bin.
// GetStartPosition/GetNext visit the bins in ascending order and each bin
// from the most recently added entry to the oldest. Integer keys hash to
// their own value, so 32-bit ids are walked by (id % 17), newest first.
// The bin table grows only when the count exceeds bins * fHiThreshold
// (38 entries for the defaults); it then gets the smallest prime number of
// bins >= count / fOptimalLoad, and entries are moved bin by bin (old bins
// in order, each front to back) to the front of their new bins, which
// changes the order. Removals shrink it again (count below bins *
// fLoThreshold), never below the bin count the map was made with.
#pragma once

#include <windows.h>

#include <type_traits>
#include <vector>

#include "platform/atl/atlbase.h"
#include "platform/atl/collcore.h"

template <typename C>
class CStringT;

template <typename T>
class CElementTraits {
public:
    using INARGTYPE = const T&;
    using OUTARGTYPE = T&;
    static ULONG Hash(const T& e)
    {
        if constexpr (std::is_pointer_v<T>)
            return static_cast<ULONG>(reinterpret_cast<ULONG_PTR>(e));
        else {
            static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "no hash for this key type");
            return static_cast<ULONG>(static_cast<ULONG_PTR>(e));
        }
    }
    static bool CompareElements(const T& a, const T& b) { return a == b; }
    static int CompareElementsOrdered(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }
};

template <>
class CElementTraits<GUID> {
public:
    using INARGTYPE = const GUID&;
    using OUTARGTYPE = GUID&;
    static ULONG Hash(const GUID& g)
    {
        const ULONG* d = reinterpret_cast<const ULONG*>(&g);
        return d[0] ^ d[1] ^ d[2] ^ d[3];
    }
    static bool CompareElements(const GUID& a, const GUID& b) { return IsEqualGUID(a, b) != FALSE; }
};

// Strings hash by content (h * 33 + c), compare case-sensitively.
template <typename C>
class CElementTraits<CStringT<C>> {
public:
    using INARGTYPE = const CStringT<C>&;
    using OUTARGTYPE = CStringT<C>&;
    static ULONG Hash(const CStringT<C>& s) { return vaz_coll::HashString(s.GetString()); }
    static bool CompareElements(const CStringT<C>& a, const CStringT<C>& b) { return a == b; }
    static int CompareElementsOrdered(const CStringT<C>& a, const CStringT<C>& b) { return a.Compare(b); }
};
template <typename S>
class CStringElementTraits : public CElementTraits<S> {};

// Elements are CAutoPtr<E>: adding one takes the object over.
template <typename E>
class CAutoPtrElementTraits {
public:
    using INARGTYPE = CAutoPtr<E>&;
    using OUTARGTYPE = CAutoPtr<E>&;
    static bool CompareElements(const CAutoPtr<E>& a, const CAutoPtr<E>& b) { return a.m_p == b.m_p; }
};

template <typename E, typename ETraits = CElementTraits<E>>
class CAtlArray : public vaz_coll::VecArray<E, typename ETraits::INARGTYPE, size_t> {
    using Base = vaz_coll::VecArray<E, typename ETraits::INARGTYPE, size_t>;

public:
    using INARGTYPE = typename ETraits::INARGTYPE;
    using OUTARGTYPE = typename ETraits::OUTARGTYPE;

    CAtlArray() = default;
    CAtlArray(const CAtlArray&) = delete;
    CAtlArray& operator=(const CAtlArray&) = delete;

    size_t GetCount() const { return this->m_v.size(); }
    // New elements are value-initialised (zero for plain data).
    bool SetCount(size_t nNewSize, int nGrowBy = -1)
    {
        this->m_v.resize(nNewSize);
        return true;
    }
    using Base::Add;
    size_t Add()
    {
        this->m_v.emplace_back();
        return this->m_v.size() - 1;
    }
    void InsertArrayAt(size_t i, const CAtlArray* src) { this->InsertArray_(i, src); }
};

template <typename E, typename ETraits = CElementTraits<E>>
class CAtlList : public vaz_coll::PosList<E, typename ETraits::INARGTYPE> {
    using Base = vaz_coll::PosList<E, typename ETraits::INARGTYPE>;
    using L = typename Base::L;

public:
    using INARGTYPE = typename ETraits::INARGTYPE;

    explicit CAtlList(UINT nBlockSize = 10) {}
    CAtlList(const CAtlList&) = delete;
    CAtlList& operator=(const CAtlList&) = delete;

    size_t GetCount() const { return this->m_l.Count(); }
    bool IsEmpty() const { return this->m_l.Count() == 0; }
    void RemoveHeadNoReturn() { this->m_l.Remove(this->m_l.Head()); }
    void RemoveTailNoReturn() { this->m_l.Remove(this->m_l.Tail()); }

    using Base::AddHead;
    using Base::AddTail;
    POSITION AddHead() { return L::Pos(this->m_l.InsertBefore(this->m_l.Head())); }
    POSITION AddTail() { return L::Pos(this->m_l.InsertBefore(nullptr)); }
    void AddHeadList(const CAtlList* list) { this->AddHeadList_(*list); }
    void AddTailList(const CAtlList* list) { this->AddTailList_(*list); }
    void MoveToHead(POSITION pos)
    {
        this->m_l.Unlink(L::At(pos));
        this->m_l.Relink(L::At(pos), this->m_l.Head());
    }
    void MoveToTail(POSITION pos)
    {
        this->m_l.Unlink(L::At(pos));
        this->m_l.Relink(L::At(pos), nullptr);
    }
    void SwapElements(POSITION a, POSITION b)
    {
        using std::swap;
        swap(L::At(a)->value, L::At(b)->value);
    }

    // First element equal to e after startAfter (null: from the head).
    POSITION Find(const E& e, POSITION startAfter = nullptr) const
    {
        return this->Find_([&](const E& x) { return ETraits::CompareElements(x, e); }, startAfter);
    }
    POSITION FindIndex(size_t i) const { return this->FindIndex_(i); }
};

// List owning its objects: AddTail(CAutoPtr&) takes the object over,
// RemoveAt/RemoveAll delete it, RemoveHead/RemoveTail hand it back.
template <typename E>
class CAutoPtrList : public CAtlList<CAutoPtr<E>, CAutoPtrElementTraits<E>> {};

namespace vaz_coll {
inline UINT PrimeAtLeast(UINT n)
{
    if (n <= 2)
        return 2;
    for (UINT c = n | 1;; c += 2) {
        bool prime = true;
        for (UINT d = 3; d * d <= c; d += 2)
            if (c % d == 0) {
                prime = false;
                break;
            }
        if (prime)
            return c;
    }
}
}  // namespace vaz_coll

template <typename K, typename V, typename KTraits = CElementTraits<K>, typename VTraits = CElementTraits<V>>
class CAtlMap {
public:
    using KINARGTYPE = typename KTraits::INARGTYPE;
    using KOUTARGTYPE = typename KTraits::OUTARGTYPE;
    using VINARGTYPE = typename VTraits::INARGTYPE;
    using VOUTARGTYPE = typename VTraits::OUTARGTYPE;

    class CPair {
    public:
        explicit CPair(KINARGTYPE key) : m_key(key), m_value() {}
        const K m_key;
        V m_value;
    };

private:
    using H = vaz_coll::HashChain<CPair>;

public:
    explicit CAtlMap(UINT nBins = 17, float fOptimalLoad = 0.75f, float fLoThreshold = 0.25f,
                     float fHiThreshold = 2.25f, UINT nBlockSize = 10)
        : m_h(nBins), m_nMinBins(nBins ? nBins : 17), m_fOptimalLoad(fOptimalLoad), m_fLoThreshold(fLoThreshold),
          m_fHiThreshold(fHiThreshold)
    {}

    size_t GetCount() const { return m_h.Count(); }
    bool IsEmpty() const { return m_h.Count() == 0; }
    UINT GetHashTableSize() const { return m_h.Bins(); }
    bool InitHashTable(UINT nBins, bool bAllocNow = true)
    {
        if (m_h.Count())
            return false;
        m_h.InitBins(nBins, bAllocNow);
        m_nMinBins = m_h.Bins();
        return true;
    }
    void EnableAutoRehash() { m_bAutoRehash = true; }
    void DisableAutoRehash() { m_bAutoRehash = false; }
    // Rehash(0) picks the size for the current count.
    void Rehash(UINT nBins = 0) { m_h.Rehash(nBins ? nBins : PickSize_()); }

    bool Lookup(KINARGTYPE key, VOUTARGTYPE value) const
    {
        const CPair* p = Lookup(key);
        if (!p)
            return false;
        value = p->m_value;
        return true;
    }
    const CPair* Lookup(KINARGTYPE key) const { return Find_(key); }
    CPair* Lookup(KINARGTYPE key) { return Find_(key); }
    V& operator[](KINARGTYPE key) { return H::At(Slot_(key))->m_value; }
    POSITION SetAt(KINARGTYPE key, VINARGTYPE value)
    {
        POSITION pos = Slot_(key);
        H::At(pos)->m_value = value;
        return pos;
    }
    void SetValueAt(POSITION pos, VINARGTYPE value) { H::At(pos)->m_value = value; }
    bool RemoveKey(KINARGTYPE key)
    {
        auto* n = Find_(key);
        if (!n)
            return false;
        RemoveAtPos(H::Pos(n));
        return true;
    }
    void RemoveAtPos(POSITION pos)
    {
        m_h.Remove(H::At(pos));
        if (m_bAutoRehash && m_h.Bins() > m_nMinBins && m_h.Count() < m_fLoThreshold * m_h.Bins())
            Rehash();
    }
    void RemoveAll() { m_h.RemoveAll(); }

    POSITION GetStartPosition() const { return H::Pos(m_h.First()); }
    CPair* GetNext(POSITION& pos) { return Step_(pos); }
    const CPair* GetNext(POSITION& pos) const { return const_cast<CAtlMap*>(this)->Step_(pos); }
    void GetNextAssoc(POSITION& pos, KOUTARGTYPE key, VOUTARGTYPE value) const
    {
        const CPair* p = GetNext(pos);
        key = p->m_key;
        value = p->m_value;
    }
    const K& GetNextKey(POSITION& pos) const { return GetNext(pos)->m_key; }
    V& GetNextValue(POSITION& pos) { return GetNext(pos)->m_value; }
    const V& GetNextValue(POSITION& pos) const { return GetNext(pos)->m_value; }
    void GetAt(POSITION pos, KOUTARGTYPE key, VOUTARGTYPE value) const
    {
        key = H::At(pos)->m_key;
        value = H::At(pos)->m_value;
    }
    CPair* GetAt(POSITION pos) { return H::At(pos); }
    const CPair* GetAt(POSITION pos) const { return H::At(pos); }
    const K& GetKeyAt(POSITION pos) const { return H::At(pos)->m_key; }
    V& GetValueAt(POSITION pos) { return H::At(pos)->m_value; }
    const V& GetValueAt(POSITION pos) const { return H::At(pos)->m_value; }

private:
    typename H::Node* Find_(KINARGTYPE key) const
    {
        return m_h.Find(static_cast<UINT>(KTraits::Hash(key)),
                        [&](const CPair& p) { return KTraits::CompareElements(p.m_key, key); });
    }
    // Position of key's entry, added (value-initialised) when missing.
    POSITION Slot_(KINARGTYPE key)
    {
        if (auto* n = Find_(key))
            return H::Pos(n);
        auto* n = m_h.Insert(static_cast<UINT>(KTraits::Hash(key)), key);
        if (m_bAutoRehash && m_h.Count() > static_cast<size_t>(m_fHiThreshold * m_h.Bins()))
            Rehash();
        return H::Pos(n);
    }
    UINT PickSize_() const
    {
        UINT want = static_cast<UINT>(m_h.Count() / m_fOptimalLoad);
        return vaz_coll::PrimeAtLeast(want > m_nMinBins ? want : m_nMinBins);
    }
    CPair* Step_(POSITION& pos)
    {
        auto* n = H::At(pos);
        pos = H::Pos(m_h.Next(n));
        return n;
    }

    H m_h;
    UINT m_nMinBins;
    float m_fOptimalLoad, m_fLoThreshold, m_fHiThreshold;
    bool m_bAutoRehash = true;
};
