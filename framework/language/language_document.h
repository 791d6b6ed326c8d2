// Holders of the language document through which every user-visible text is
// read. LanguageText returns texts ("title" attributes) by path; LanguageDocument
// returns any attribute, such as the option defaults. Both are set to the same
// document by the language loader; nothing is cached, every lookup selects anew.
#pragma once

#include <msxml2.h>

#include <string>
#include <vector>

namespace LanguageLookup {
inline constexpr size_t kMaxText = 1024;
// A text of up to 1024 characters unchanged, a longer one cut to 1024.
std::wstring LimitText(std::wstring text);
}  // namespace LanguageLookup

// The document reference both holders keep.
class LanguageDocumentHolder {
public:
    LanguageDocumentHolder() = default;
    virtual ~LanguageDocumentHolder();
    LanguageDocumentHolder(const LanguageDocumentHolder&) = delete;
    LanguageDocumentHolder& operator=(const LanguageDocumentHolder&) = delete;

    // Keeps the document unless it is the held object already (by COM
    // identity); an empty reference empties the holder. A kept document is
    // switched to XPath selection.
    void SetDocument(IXMLDOMDocument* document);
    // Raises _com_error(E_POINTER) on an empty holder; callers test first.
    void ReleaseLanguageDocument();
    bool HasDocument() const { return document_ != nullptr; }

protected:
    IXMLDOMDocument* Document() const { return document_; }

private:
    IXMLDOMDocument* document_ = nullptr;
};

class LanguageText : public LanguageDocumentHolder {
public:
    // Control kinds of LoadControlTexts.
    enum ControlKind {
        kCheck = 0,
        kRadio = 1,
        kButton = 2,
        kNone = 3,
        kCombo = 4,
        kGroupBox = 5,
        kText = 6,
        kEdit = 7,
        kSlider = 8,
        kSpin = 9,
        kPage = 10,
    };

    // The "title" of the first node the path selects; empty when not found.
    std::wstring GetText(const wchar_t* path);
    // The title (or, without one, the element text) of the index-th node.
    std::wstring GetItemText(const wchar_t* path, int index);
    bool SelectTitle(const wchar_t* path, std::wstring& text);
    // Appends the texts of the first element under path whose "type" is the
    // kind's name: its title, or for a combo the text of each "item" child.
    bool LoadControlTexts(const wchar_t* path, std::vector<std::wstring>& texts, int kind);

    static const wchar_t* KindName(int kind);  // "" for kinds without a name

private:
    bool SelectItem(const wchar_t* path, int index, std::wstring& text);
};

class LanguageDocument : public LanguageDocumentHolder {
public:
    // Value of an attribute of the first node that path + suffix selects;
    // false (text untouched) when there is no such element or attribute.
    bool GetAttribute(std::wstring& text, const wchar_t* path, const wchar_t* suffix, const wchar_t* name);
};
