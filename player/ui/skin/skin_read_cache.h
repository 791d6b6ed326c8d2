#pragma once
// While a cache lives on its thread, a skin picture's file or archive entry
// is read once however many widgets name it. A skin is loaded under one; a
// cache made while another is open adds nothing and the outer one serves.
#include <map>
#include <string>
#include <utility>

class CUnzipper;

class SkinReadCache {
public:
    SkinReadCache();
    ~SkinReadCache();
    SkinReadCache(const SkinReadCache&) = delete;
    SkinReadCache& operator=(const SkinReadCache&) = delete;

    // The open cache of this thread, null when there is none.
    static SkinReadCache* Current();
    // The answer kept for the path (in the archive, or a file without one);
    // null when it was not read yet.
    const std::pair<bool, std::string>* Find(CUnzipper* archive, const std::wstring& path) const;
    void Keep(CUnzipper* archive, const std::wstring& path, bool read, const std::string& bytes);

private:
    bool open_ = false;
    std::map<std::pair<CUnzipper*, std::wstring>, std::pair<bool, std::string>> reads_;
};
