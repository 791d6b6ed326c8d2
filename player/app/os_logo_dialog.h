// The overlay's introduction page in the logo window: which key toggles the
// overlay in a game, and links to the settings, a test program and help.
// It sits on a page shell whose cell "OSLogoDialog" takes the HTML; Wine has
// no browser engine to render it, so the shell keeps the text.
#pragma once

#include <string>

class COSLogoDialog {
public:
    virtual ~COSLogoDialog() = default;

    // Builds the page from the language text, the toggle key and the
    // subtitle font, keeps it and puts it into the cell.
    void FillIntroHtml();
    const std::wstring& GetIntroHtml() const { return m_html; }

    // A click on a link: true when the id is one of the page's own.
    bool OnLinkClick(const wchar_t* id);

    // The program folder's test program.
    static constexpr wchar_t kTestProgram[] = L"\\DORize.exe";

protected:
    // The page shell: the element's inner HTML.
    virtual void SetElementHtml(const wchar_t* /*id*/, const std::wstring& /*html*/) {}

private:
    std::wstring m_html;
};
