#pragma once
// Bookmarks: named positions of a media file with a small JPEG picture, kept
// in tblBookmark by the file's hash and handled in ascending order of
// position (a bookmark's index is its place in that order).
#include <windows.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/cppsqlite3/CppSQLite3.h"

class CBitmap;

namespace OvMMPlayer {

class MediaHistoryManager;
class BookmarkMan;

// A copy of JPEG bytes.
struct ThumbnailBlob {
    ThumbnailBlob(const unsigned char* bytes, int length) : data(bytes, bytes + (length > 0 ? length : 0)) {}
    const unsigned char* bytes() const { return data.data(); }
    int length() const { return static_cast<int>(data.size()); }
    std::vector<unsigned char> data;
};

// One bookmark in memory.
class Mark {
public:
    virtual ~Mark() = default;
    double position = 0;
    std::wstring name;
    std::unique_ptr<ThumbnailBlob> thumbnail;  // null when the row holds no picture
};

// The bookmarks of one file.
class Bookmark {
public:
    virtual ~Bookmark() = default;
    virtual bool Add(double seconds, const std::wstring& name, const unsigned char* bytes, int length) = 0;
    virtual bool Spare1(UINT_PTR, UINT_PTR, UINT_PTR) { return false; }
    virtual bool Spare2(UINT_PTR, UINT_PTR, UINT_PTR) { return false; }
    virtual bool Rename(int /*index*/, const std::wstring& /*name*/) { return false; }
    virtual int GetCount() = 0;
    virtual bool GetAt(int index, Mark& mark) = 0;
    virtual void DeleteAll() = 0;
    virtual bool Delete(int index) = 0;
    virtual std::wstring GetHash() const = 0;
    // The position reached in whole seconds, -1 when nothing was sought.
    virtual int SeekPrevious() = 0;
    virtual int SeekNext() = 0;
    virtual int SeekTo(int index) = 0;
    virtual void ResetCursor() = 0;
    virtual void ResetCursorOnClose() = 0;
};

class BookmarkFile : public Bookmark {
public:
    BookmarkFile(const std::wstring& hash, BookmarkMan* owner);
    ~BookmarkFile() override;

    bool Add(double seconds, const std::wstring& name, const unsigned char* bytes, int length) override;
    bool Rename(int index, const std::wstring& name) override;
    int GetCount() override;
    bool GetAt(int index, Mark& mark) override;
    // Every bookmark in one read, in index order; false (and none) on an error.
    bool GetAll(std::vector<std::unique_ptr<Mark>>& marks);
    void DeleteAll() override;
    bool Delete(int index) override;
    std::wstring GetHash() const override { return m_hash; }
    int SeekPrevious() override;
    int SeekNext() override;
    int SeekTo(int index) override;
    void ResetCursor() override { m_cursor = -1; }
    void ResetCursorOnClose() override { m_cursor = -1; }

    int GetCursor() const { return m_cursor; }

private:
    MediaHistoryManager* Manager() const;
    void Prepare();
    void FinalizeStatements();
    // idx of the index-th bookmark, -1 when there is none.
    long long IdxAt(int index);
    // The bookmarks at or before the graph's position; -1 when it cannot be read.
    int CountAtOrBefore(int& total);

    int m_cursor = -1;
    std::wstring m_hash;
    BookmarkMan* m_owner;
    CppSQLite3Statement m_insert;
    CppSQLite3Statement m_list;
    CppSQLite3Statement m_deleteAll;
};

// A DVD's bookmarks: not kept anywhere.
class BookmarkDVD : public Bookmark {
public:
    explicit BookmarkDVD(const std::wstring& id) : m_id(id) {}
    bool Add(double, const std::wstring&, const unsigned char*, int) override { return false; }
    int GetCount() override { return 0; }
    bool GetAt(int, Mark&) override { return false; }
    void DeleteAll() override {}
    bool Delete(int) override { return false; }
    std::wstring GetHash() const override { return m_id; }
    int SeekPrevious() override { return 0; }
    int SeekNext() override { return 0; }
    int SeekTo(int) override { return 0; }
    void ResetCursor() override {}
    void ResetCursorOnClose() override {}

private:
    std::wstring m_id;
};

// One BookmarkFile per file that has bookmarks, in the order they were added.
class BookmarkMan {
public:
    explicit BookmarkMan(MediaHistoryManager* manager) : m_manager(manager) {}
    BookmarkMan(const BookmarkMan&) = delete;
    BookmarkMan& operator=(const BookmarkMan&) = delete;
    virtual ~BookmarkMan();

    bool CreateTable();
    BookmarkFile* Add(const std::wstring& hash);
    void Remove(BookmarkFile* file);
    void RemoveAll();
    BookmarkFile* Find(const std::wstring& hash) const;
    int GetCount() const { return static_cast<int>(m_files.size()); }
    BookmarkFile* GetAt(int index) const;
    MediaHistoryManager* GetManager() const { return m_manager; }
    void ResetCursors();

private:
    void Reindex();

    MediaHistoryManager* m_manager;
    std::vector<std::unique_ptr<BookmarkFile>> m_files;
    // The first file of each hash in list order, so a lookup reads no list.
    std::unordered_map<std::wstring, BookmarkFile*> m_byHash;
};

// Draws the picture with the caption on its right into a new bitmap attached
// to bitmap; false (and no bitmap) without a picture or when GDI+ fails.
bool RenderBookmarkThumbnail(const ThumbnailBlob* thumbnail, CBitmap& bitmap, const wchar_t* caption);

// "%02d:%02d:%02d" of the whole seconds of a position.
std::wstring FormatBookmarkTime(double seconds);

}  // namespace OvMMPlayer
