// Storage shared by the collection classes of the ATL-style layer and the
// class library: a doubly linked list and a chained hash table, both with
// POSITION handles that are node addresses (stable until the node goes).
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

// Opaque iteration handle of lists and maps; null ends a walk.
struct VazPositionTag;
using POSITION = VazPositionTag*;

namespace vaz_coll {

template <typename E>
class LinkedList {
public:
    struct Node {
        template <typename... A>
        explicit Node(A&&... a) : value(std::forward<A>(a)...)
        {}
        Node* prev = nullptr;
        Node* next = nullptr;
        E value;
    };

    LinkedList() = default;
    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;
    ~LinkedList() { RemoveAll(); }

    size_t Count() const { return m_count; }
    Node* Head() const { return m_head; }
    Node* Tail() const { return m_tail; }
    static Node* At(POSITION pos) { return reinterpret_cast<Node*>(pos); }
    static POSITION Pos(Node* n) { return reinterpret_cast<POSITION>(n); }

    // New node before `before` (null: at the tail).
    template <typename... A>
    Node* InsertBefore(Node* before, A&&... a)
    {
        Node* n = new Node(std::forward<A>(a)...);
        n->next = before;
        n->prev = before ? before->prev : m_tail;
        (n->prev ? n->prev->next : m_head) = n;
        (before ? before->prev : m_tail) = n;
        ++m_count;
        return n;
    }
    template <typename... A>
    Node* InsertAfter(Node* after, A&&... a)
    {
        return InsertBefore(after ? after->next : m_head, std::forward<A>(a)...);
    }
    void Unlink(Node* n)
    {
        (n->prev ? n->prev->next : m_head) = n->next;
        (n->next ? n->next->prev : m_tail) = n->prev;
        n->prev = n->next = nullptr;
        --m_count;
    }
    void Remove(Node* n)
    {
        Unlink(n);
        delete n;
    }
    // Moves n, already unlinked, before `before` (null: to the tail).
    void Relink(Node* n, Node* before)
    {
        n->next = before;
        n->prev = before ? before->prev : m_tail;
        (n->prev ? n->prev->next : m_head) = n;
        (before ? before->prev : m_tail) = n;
        ++m_count;
    }
    void RemoveAll()
    {
        while (m_head)
            Remove(m_head);
    }
    template <typename Eq>
    Node* Find(Eq eq, Node* startAfter) const
    {
        for (Node* n = startAfter ? startAfter->next : m_head; n; n = n->next)
            if (eq(n->value))
                return n;
        return nullptr;
    }
    Node* Index(size_t i) const
    {
        if (i >= m_count)
            return nullptr;
        Node* n = m_head;
        while (i--)
            n = n->next;
        return n;
    }

private:
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    size_t m_count = 0;
};

// The POSITION-walked list both libraries offer; InArg is how elements are
// passed in (a const reference, a value, or a transferring CAutoPtr&).
template <typename E, typename InArg>
class PosList {
protected:
    using L = LinkedList<E>;

public:
    E& GetHead() { return m_l.Head()->value; }
    const E& GetHead() const { return m_l.Head()->value; }
    E& GetTail() { return m_l.Tail()->value; }
    const E& GetTail() const { return m_l.Tail()->value; }
    E RemoveHead() { return Take_(m_l.Head()); }
    E RemoveTail() { return Take_(m_l.Tail()); }
    POSITION AddHead(InArg e) { return L::Pos(m_l.InsertBefore(m_l.Head(), e)); }
    POSITION AddTail(InArg e) { return L::Pos(m_l.InsertBefore(nullptr, e)); }
    void RemoveAll() { m_l.RemoveAll(); }

    POSITION GetHeadPosition() const { return L::Pos(m_l.Head()); }
    POSITION GetTailPosition() const { return L::Pos(m_l.Tail()); }
    // Returns the element at pos and moves pos on (null after the last).
    E& GetNext(POSITION& pos) { return Step_(pos, true); }
    const E& GetNext(POSITION& pos) const { return const_cast<PosList*>(this)->Step_(pos, true); }
    E& GetPrev(POSITION& pos) { return Step_(pos, false); }
    const E& GetPrev(POSITION& pos) const { return const_cast<PosList*>(this)->Step_(pos, false); }
    E& GetAt(POSITION pos) { return L::At(pos)->value; }
    const E& GetAt(POSITION pos) const { return L::At(pos)->value; }
    void SetAt(POSITION pos, InArg e) { L::At(pos)->value = e; }
    void RemoveAt(POSITION pos) { m_l.Remove(L::At(pos)); }
    // A null position inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION pos, InArg e) { return L::Pos(m_l.InsertBefore(pos ? L::At(pos) : m_l.Head(), e)); }
    POSITION InsertAfter(POSITION pos, InArg e) { return L::Pos(m_l.InsertAfter(pos ? L::At(pos) : m_l.Tail(), e)); }

protected:
    // First element after startAfter (null: from the head) that eq accepts.
    template <typename Eq>
    POSITION Find_(Eq eq, POSITION startAfter) const
    {
        return L::Pos(m_l.Find(eq, L::At(startAfter)));
    }
    POSITION FindIndex_(size_t i) const { return L::Pos(m_l.Index(i)); }
    void AddHeadList_(const PosList& o)
    {
        for (auto* n = o.m_l.Tail(); n; n = n->prev)
            AddHead(n->value);
    }
    void AddTailList_(const PosList& o)
    {
        for (auto* n = o.m_l.Head(); n; n = n->next)
            AddTail(n->value);
    }

    L m_l;

private:
    E Take_(typename L::Node* n)
    {
        E v = std::move(n->value);
        m_l.Remove(n);
        return v;
    }
    E& Step_(POSITION& pos, bool forward)
    {
        auto* n = L::At(pos);
        pos = L::Pos(forward ? n->next : n->prev);
        return n->value;
    }
};

// The growable array both libraries offer, with their index type.
template <typename E, typename InArg, typename Index>
class VecArray {
public:
    bool IsEmpty() const { return m_v.empty(); }
    void RemoveAll() { m_v.clear(); }
    void FreeExtra() { m_v.shrink_to_fit(); }

    const E& GetAt(Index i) const { return m_v.at(i); }
    E& GetAt(Index i) { return m_v.at(i); }
    void SetAt(Index i, InArg e) { m_v.at(i) = e; }
    const E& operator[](Index i) const { return m_v.at(i); }
    E& operator[](Index i) { return m_v.at(i); }
    const E* GetData() const { return m_v.data(); }
    E* GetData() { return m_v.data(); }

    Index Add(InArg e)
    {
        m_v.push_back(e);
        return static_cast<Index>(m_v.size() - 1);
    }
    // Returns the index of the first appended element.
    Index Append(const VecArray& src)
    {
        Index old = static_cast<Index>(m_v.size());
        std::vector<E> copy(src.m_v);
        m_v.insert(m_v.end(), copy.begin(), copy.end());
        return old;
    }
    void Copy(const VecArray& src)
    {
        if (&src != this)
            m_v = src.m_v;
    }
    // Inserting past the end grows the array first.
    void InsertAt(Index i, InArg e, Index nCount = 1)
    {
        if (nCount <= 0 || !Valid_(i))
            return;
        E copy = e;  // e may live inside this array
        if (static_cast<size_t>(i) > m_v.size())
            m_v.resize(i);
        m_v.insert(m_v.begin() + i, static_cast<size_t>(nCount), copy);
    }
    // Removes up to nCount elements from i on.
    void RemoveAt(Index i, Index nCount = 1)
    {
        if (nCount <= 0 || !Valid_(i) || static_cast<size_t>(i) >= m_v.size())
            return;
        size_t n = std::min(static_cast<size_t>(nCount), m_v.size() - i);
        m_v.erase(m_v.begin() + i, m_v.begin() + i + n);
    }

protected:
    void InsertArray_(Index i, const VecArray* src)
    {
        if (!src || src->m_v.empty() || !Valid_(i))
            return;
        std::vector<E> copy(src->m_v);
        if (static_cast<size_t>(i) > m_v.size())
            m_v.resize(i);
        m_v.insert(m_v.begin() + i, copy.begin(), copy.end());
    }
    static bool Valid_(Index i)
    {
        if constexpr (std::is_signed_v<Index>)
            return i >= 0;
        else
            return true;
    }

    std::vector<E> m_v;
};

// Chained hash table: bin = hash % bins; a new entry goes to the front of
// its bin. Walks visit bins in ascending order, each bin front to back, so
// within one bin the most recently added entry comes first.
template <typename Pair>
class HashChain {
public:
    struct Node : Pair {
        template <typename... A>
        explicit Node(UINT h, A&&... a) : Pair(std::forward<A>(a)...), hash(h)
        {}
        Node* next = nullptr;
        UINT hash;
    };

    explicit HashChain(UINT bins) : m_nBins(bins ? bins : 17) {}
    HashChain(const HashChain&) = delete;
    HashChain& operator=(const HashChain&) = delete;
    ~HashChain() { RemoveAll(); }

    size_t Count() const { return m_count; }
    UINT Bins() const { return m_nBins; }
    static Node* At(POSITION pos) { return reinterpret_cast<Node*>(pos); }
    static POSITION Pos(Node* n) { return reinterpret_cast<POSITION>(n); }

    // Changes the bin count of an empty table (no effect otherwise).
    void InitBins(UINT bins, bool allocNow)
    {
        if (m_count || !bins)
            return;
        delete[] m_bins;
        m_bins = nullptr;
        m_nBins = bins;
        if (allocNow)
            Alloc_();
    }

    template <typename Eq>
    Node* Find(UINT hash, Eq eq) const
    {
        if (!m_bins)
            return nullptr;
        for (Node* n = m_bins[hash % m_nBins]; n; n = n->next)
            if (n->hash == hash && eq(*n))
                return n;
        return nullptr;
    }
    template <typename... A>
    Node* Insert(UINT hash, A&&... a)
    {
        if (!m_bins)
            Alloc_();
        Node* n = new Node(hash, std::forward<A>(a)...);
        Node*& bin = m_bins[hash % m_nBins];
        n->next = bin;
        bin = n;
        ++m_count;
        return n;
    }
    void Remove(Node* n)
    {
        for (Node** p = &m_bins[n->hash % m_nBins]; *p; p = &(*p)->next) {
            if (*p == n) {
                *p = n->next;
                delete n;
                --m_count;
                return;
            }
        }
    }
    void RemoveAll()
    {
        if (m_bins) {
            for (UINT i = 0; i < m_nBins; ++i) {
                for (Node* n = m_bins[i]; n;) {
                    Node* next = n->next;
                    delete n;
                    n = next;
                }
            }
        }
        delete[] m_bins;
        m_bins = nullptr;
        m_count = 0;
    }
    Node* First() const { return m_bins ? FromBin_(0) : nullptr; }
    Node* Next(Node* n) const { return n->next ? n->next : FromBin_(n->hash % m_nBins + 1); }

    // Moves every entry to a table of `bins` bins: old bins in order, each
    // front to back, every entry to the front of its new bin.
    void Rehash(UINT bins)
    {
        if (!bins || bins == m_nBins)
            return;
        Node** old = m_bins;
        UINT oldBins = m_nBins;
        m_nBins = bins;
        m_bins = nullptr;
        if (!old)
            return;
        Alloc_();
        for (UINT i = 0; i < oldBins; ++i) {
            for (Node* n = old[i]; n;) {
                Node* next = n->next;
                Node*& bin = m_bins[n->hash % m_nBins];
                n->next = bin;
                bin = n;
                n = next;
            }
        }
        delete[] old;
    }

private:
    void Alloc_() { m_bins = new Node*[m_nBins](); }
    Node* FromBin_(UINT i) const
    {
        for (; i < m_nBins; ++i)
            if (m_bins[i])
                return m_bins[i];
        return nullptr;
    }

    Node** m_bins = nullptr;
    UINT m_nBins;
    size_t m_count = 0;
};

// String hash of the collection classes: h = h * 33 + c over the characters.
template <typename C>
inline UINT HashString(const C* s)
{
    UINT h = 0;
    if (s)
        while (*s)
            h = (h << 5) + h + static_cast<UINT>(static_cast<std::make_unsigned_t<C>>(*s++));
    return h;
}

}  // namespace vaz_coll
