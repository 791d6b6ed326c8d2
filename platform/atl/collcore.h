// Storage shared by the collection classes of the ATL-style layer and the
// class library: a doubly linked list and a chained hash table, both with
// POSITION handles that are node addresses (stable until the node goes).
#pragma once

#include <windows.h>

#include <cstddef>
#include <type_traits>
#include <utility>

// Opaque iteration handle of lists and maps; null ends a walk.
struct VazPositionTag;
using POSITION = VazPositionTag*;

namespace vaz_coll {

template <typename E> class LinkedList {
public:
    struct Node {
        template <typename... A> explicit Node(A&&... a) : value(std::forward<A>(a)...) {}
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
    template <typename... A> Node* InsertBefore(Node* before, A&&... a)
    {
        Node* n = new Node(std::forward<A>(a)...);
        n->next = before;
        n->prev = before ? before->prev : m_tail;
        (n->prev ? n->prev->next : m_head) = n;
        (before ? before->prev : m_tail) = n;
        ++m_count;
        return n;
    }
    template <typename... A> Node* InsertAfter(Node* after, A&&... a)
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
        while (m_head) Remove(m_head);
    }
    template <typename Eq> Node* Find(Eq eq, Node* startAfter) const
    {
        for (Node* n = startAfter ? startAfter->next : m_head; n; n = n->next)
            if (eq(n->value)) return n;
        return nullptr;
    }
    Node* Index(size_t i) const
    {
        if (i >= m_count) return nullptr;
        Node* n = m_head;
        while (i--) n = n->next;
        return n;
    }

private:
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    size_t m_count = 0;
};

// Chained hash table: bin = hash % bins; a new entry goes to the front of
// its bin. Walks visit bins in ascending order, each bin front to back, so
// within one bin the most recently added entry comes first.
template <typename Pair> class HashChain {
public:
    struct Node : Pair {
        template <typename... A> explicit Node(UINT h, A&&... a) : Pair(std::forward<A>(a)...), hash(h) {}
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
        if (m_count || !bins) return;
        delete[] m_bins;
        m_bins = nullptr;
        m_nBins = bins;
        if (allocNow) Alloc_();
    }

    template <typename Eq> Node* Find(UINT hash, Eq eq) const
    {
        if (!m_bins) return nullptr;
        for (Node* n = m_bins[hash % m_nBins]; n; n = n->next)
            if (n->hash == hash && eq(*n)) return n;
        return nullptr;
    }
    template <typename... A> Node* Insert(UINT hash, A&&... a)
    {
        if (!m_bins) Alloc_();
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
        if (!bins || bins == m_nBins) return;
        Node** old = m_bins;
        UINT oldBins = m_nBins;
        m_nBins = bins;
        m_bins = nullptr;
        if (!old) return;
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
            if (m_bins[i]) return m_bins[i];
        return nullptr;
    }

    Node** m_bins = nullptr;
    UINT m_nBins;
    size_t m_count = 0;
};

// String hash of the collection classes: h = h * 33 + c over the characters.
template <typename C> inline UINT HashString(const C* s)
{
    UINT h = 0;
    if (s)
        while (*s) h = (h << 5) + h + static_cast<UINT>(static_cast<std::make_unsigned_t<C>>(*s++));
    return h;
}

}  // namespace vaz_coll
