// The user's pixel shaders: the files of the shader folder and the ordered
// list of the active ones, kept as one option text of names joined by "|".
// Names are compared without regard to case. Every change of the active list
// is stored at once through the store callback.
#pragma once

#include <functional>
#include <string>
#include <vector>

class PixelShaderList {
public:
    using Store = std::function<void(const std::wstring& text)>;
    explicit PixelShaderList(Store store = nullptr) : m_store(std::move(store)) {}

    // The program folder + "\shader".
    static std::wstring ShaderFolder();

    // The non-empty files of the folder, in the order the file system gives them.
    void Scan(const std::wstring& folder);
    const std::vector<std::wstring>& Files() const { return m_files; }
    // Whether file row i is in the active list.
    bool IsChecked(size_t i) const;

    // Replaces the active list by the option text's names.
    void Load(const std::wstring& text);
    const std::vector<std::wstring>& Active() const { return m_active; }
    std::wstring Text() const;

    // A box checked or unchecked.
    void Add(const std::wstring& name);
    void Remove(const std::wstring& name);
    // Rows of the active list, ascending.
    void MoveUp(const std::vector<int>& selected);
    void MoveDown(const std::vector<int>& selected);
    void Delete(const std::vector<int>& selected);
    void UncheckAll();

private:
    bool IsActive(const std::wstring& name) const;
    // The selected rows inserted before row `before` (beyond the end: at the end).
    void MoveSelected(const std::vector<int>& selected, int before);
    void Changed();

    Store m_store;
    std::vector<std::wstring> m_files;
    std::vector<std::wstring> m_active;
};
