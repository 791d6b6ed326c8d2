// Small array-backed collections: CSimpleArray and CSimpleMap (keys in
// insertion order, found by linear search with operator==).
#pragma once

#include <windows.h>

#include <vector>

// Keeps elements contiguous and in insertion order. Index-based changes report a bad index with
// FALSE, while operator[] goes through at() and throws std::out_of_range. T needs operator== only
// where Find or Remove is used.
template <typename T>
class CSimpleArray {
public:
    int GetSize() const { return static_cast<int>(m_v.size()); }
    BOOL Add(const T& t)
    {
        m_v.push_back(t);
        return TRUE;
    }
    // Removes just the first match; later equal elements stay and move down by one index.
    BOOL Remove(const T& t)
    {
        int i = Find(t);
        return i < 0 ? FALSE : RemoveAt(i);
    }
    BOOL RemoveAt(int i)
    {
        if (i < 0 || i >= GetSize())
            return FALSE;
        m_v.erase(m_v.begin() + i);
        return TRUE;
    }
    void RemoveAll() { m_v.clear(); }
    BOOL SetAtIndex(int i, const T& t)
    {
        if (i < 0 || i >= GetSize())
            return FALSE;
        m_v[i] = t;
        return TRUE;
    }
    int Find(const T& t) const
    {
        for (int i = 0; i < GetSize(); ++i)
            if (m_v[i] == t)
                return i;
        return -1;
    }
    T& operator[](int i) { return m_v.at(i); }
    const T& operator[](int i) const { return m_v.at(i); }
    // The pointer is valid only until the array next reallocates, which an Add can cause; removals
    // also shift the elements behind it.
    T* GetData() { return m_v.data(); }
    const T* GetData() const { return m_v.data(); }

private:
    std::vector<T> m_v;
};

// Stores keys and values in two parallel vectors, where index i in both forms one entry. Every
// change of size must therefore touch both vectors at the same index.
template <typename TKey, typename TVal>
class CSimpleMap {
public:
    int GetSize() const { return static_cast<int>(m_keys.size()); }
    // Appends without looking for an existing key.
    BOOL Add(const TKey& key, const TVal& val)
    {
        m_keys.push_back(key);
        m_vals.push_back(val);
        return TRUE;
    }
    // With duplicate keys only the earliest entry goes, so a later one with the same key then
    // becomes visible to Lookup.
    BOOL Remove(const TKey& key)
    {
        int i = FindKey(key);
        return i < 0 ? FALSE : RemoveAt(i);
    }
    BOOL RemoveAt(int i)
    {
        if (i < 0 || i >= GetSize())
            return FALSE;
        m_keys.erase(m_keys.begin() + i);
        m_vals.erase(m_vals.begin() + i);
        return TRUE;
    }
    void RemoveAll()
    {
        m_keys.clear();
        m_vals.clear();
    }
    // Changes the value of an existing key; FALSE when the key is missing.
    BOOL SetAt(const TKey& key, const TVal& val)
    {
        int i = FindKey(key);
        if (i < 0)
            return FALSE;
        m_vals[i] = val;
        return TRUE;
    }
    // Replaces the key as well as the value and does not check whether another entry already has
    // that key.
    BOOL SetAtIndex(int i, const TKey& key, const TVal& val)
    {
        if (i < 0 || i >= GetSize())
            return FALSE;
        m_keys[i] = key;
        m_vals[i] = val;
        return TRUE;
    }
    // Returns the lowest matching index, or -1. As Add permits duplicates, the oldest entry for a
    // key hides the newer ones.
    int FindKey(const TKey& key) const
    {
        for (int i = 0; i < GetSize(); ++i)
            if (m_keys[i] == key)
                return i;
        return -1;
    }
    int FindVal(const TVal& val) const
    {
        for (int i = 0; i < GetSize(); ++i)
            if (m_vals[i] == val)
                return i;
        return -1;
    }
    // The value of key, or a default-made value when it is missing.
    TVal Lookup(const TKey& key) const
    {
        int i = FindKey(key);
        return i < 0 ? TVal() : m_vals[i];
    }
    // A missing value gives a default-made key, which looks the same as a stored key of that
    // value; use FindVal to tell them apart.
    TKey ReverseLookup(const TVal& val) const
    {
        int i = FindVal(val);
        return i < 0 ? TKey() : m_keys[i];
    }
    TKey& GetKeyAt(int i) { return m_keys.at(i); }
    const TKey& GetKeyAt(int i) const { return m_keys.at(i); }
    TVal& GetValueAt(int i) { return m_vals.at(i); }
    const TVal& GetValueAt(int i) const { return m_vals.at(i); }

private:
    std::vector<TKey> m_keys;
    std::vector<TVal> m_vals;
};
