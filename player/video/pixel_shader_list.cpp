/*
 * Keeps the files found on disk apart from the ordered active names; the two meet only in a name
 * comparison, so an active name needs no file behind it. Load, Add and Remove work by name, the
 * moves and Delete by row index. An edit that goes through ends in Changed, which hands the whole
 * joined text to the store callback.
 */
#include "player/video/pixel_shader_list.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <set>

#include "framework/text/plain_text.h"

namespace {

bool SameName(const std::wstring& a, const std::wstring& b)
{
    return _wcsicmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace

std::wstring PixelShaderList::ShaderFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n);
    folder = folder.substr(0, folder.find_last_of(L"\\/"));
    return folder + L"\\" + L"shader";
}

void PixelShaderList::Scan(const std::wstring& folder)
{
    m_files.clear();
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!wcscmp(data.cFileName, L".") || !wcscmp(data.cFileName, L".."))
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        // Both halves are tested because a file of exactly 4 GB has a low half of zero.
        if (data.nFileSizeHigh == 0 && data.nFileSizeLow == 0)
            continue;
        m_files.push_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

bool PixelShaderList::IsActive(const std::wstring& name) const
{
    return std::any_of(m_active.begin(), m_active.end(), [&](const std::wstring& a) { return SameName(a, name); });
}

bool PixelShaderList::IsChecked(size_t i) const
{
    return i < m_files.size() && IsActive(m_files[i]);
}

std::wstring PixelShaderList::Text() const
{
    std::wstring text;
    for (const std::wstring& name : m_active)
        text += name + L"|";
    if (!text.empty())
        text.pop_back();
    return text;
}

void PixelShaderList::Changed()
{
    if (m_store)
        m_store(Text());
}

void PixelShaderList::Load(const std::wstring& text)
{
    m_active.clear();
    size_t start = 0;
    // The bound includes text.size(), so an empty text or one ending in a bar yields a last empty
    // piece, which is skipped; end + 1 then passes the size and ends the loop.
    while (start <= text.size()) {
        size_t end = text.find(L'|', start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring name = Trim(text.substr(start, end - start));
        if (!name.empty())
            Add(name);
        start = end + 1;
    }
}

void PixelShaderList::Add(const std::wstring& name)
{
    if (IsActive(name))
        return;
    m_active.push_back(name);
    Changed();
}

void PixelShaderList::Remove(const std::wstring& name)
{
    // Runs backwards so that erasing does not shift rows still to be visited. The store is called
    // even if no name matched.
    for (size_t i = m_active.size(); i-- > 0;)
        if (SameName(m_active[i], name))
            m_active.erase(m_active.begin() + std::ptrdiff_t(i));
    Changed();
}

// The target counts rows of the old list, so it is converted to a count of unselected rows above
// it. For a|b|c|d with rows 1 and 3 before row 0, rest is a, c and insertAt is 0, giving b|d|a|c.
// Storing is left to the callers.
void PixelShaderList::MoveSelected(const std::vector<int>& selected, int before)
{
    const std::set<int> chosen(selected.begin(), selected.end());
    std::vector<std::wstring> moved, rest;
    int insertAt = 0;
    for (int i = 0; i < int(m_active.size()); ++i) {
        if (chosen.count(i)) {
            moved.push_back(m_active[size_t(i)]);
        } else {
            rest.push_back(m_active[size_t(i)]);
            if (i < before)
                ++insertAt;
        }
    }
    rest.insert(rest.begin() + insertAt, moved.begin(), moved.end());
    m_active = std::move(rest);
}

void PixelShaderList::MoveUp(const std::vector<int>& selected)
{
    if (selected.empty() || selected.front() <= 0)
        return;
    MoveSelected(selected, selected.front() - 1);
    Changed();
}

void PixelShaderList::MoveDown(const std::vector<int>& selected)
{
    if (selected.empty())
        return;
    // The row below the last selected one must end up above the block, hence + 2: for row 1 of
    // a|b|c|d the target is 3, a and c count, and the result is a|c|b|d.
    MoveSelected(selected, selected.back() + 2);
    Changed();
}

void PixelShaderList::Delete(const std::vector<int>& selected)
{
    // Highest row first, so the lower indices stay valid; this relies on ascending input.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        if (*it >= 0 && *it < int(m_active.size()))
            m_active.erase(m_active.begin() + *it);
    Changed();
}

void PixelShaderList::UncheckAll()
{
    m_active.clear();
    Changed();
}
