// Every caption the menus look up is in the built-in language document.
#include <gtest/gtest.h>

#include <msxml2.h>

#include <filesystem>
#include <set>
#include <string>

#include "framework/files/files.h"
#include "framework/language/language_document.h"
#include "framework/testutil/program_copy.h"
#include "platform/atl/atlbase.h"
#include "player/ui/menus/menu_descriptor.h"

using OvMMPlayer::MenuDescriptor;
using OvMMPlayer::MenuItemDesc;
using OvMMPlayer::MenuItemKind;

// Extracts the built-in language document to a temporary folder, loads it into MSXML and looks up
// the captions the menus use. The keys come from two places: a hand-written set for captions that
// code asks for by path, and the key fields of the fixed records of menus 256 to 688. The set
// merges both, so a key shared by several menus is looked up once. An empty text fails the test
// and names its key.
TEST(MenuCaptions, EveryKeyOfTheFixedMenusHasAText)
{
    const std::filesystem::path dir = ProgramCopy::FreshTempFolder(L"vaz_menu_lang_");
    const std::filesystem::path file = dir / L"korean.xml";
    ASSERT_TRUE(ExtractResourceToFile(196, L"LANGUAGE", file.c_str()));
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(L"Msxml2.DOMDocument.3.0", &clsid), S_OK);
    CComPtr<IXMLDOMDocument> document;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                               reinterpret_cast<void**>(&document)),
              S_OK);
    // With async off, load returns only after parsing, so the flag checked below is final.
    document->put_async(VARIANT_FALSE);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    document->load(CComVariant(file.c_str()), &loaded);
    ASSERT_EQ(loaded, VARIANT_TRUE);
    LanguageText text;
    text.SetDocument(document);

    // The keys code uses besides the records'.
    std::set<std::wstring> keys = {
        L"//contextmenu/dvd",           L"//contextmenu/dvd/move",
        L"//contextmenu/dvd/subtitle",  L"//contextmenu/dvd/audio",
        L"//contextmenu/dvd/subtitle/show", L"//contextmenu/general/bookmark/chapter",
        L"//contextmenu/general/ravelo/start", L"//contextmenu/general/ravelo/stop",
        L"//common/selectall",          L"//common/unknown",
        L"//common/auto_select",        L"//option/play/fullscreen_monitor/current_monitor",
    };
    for (int menu = 256; menu <= 688; ++menu) {
        // A number without a list gives null, which the loop condition lets pass.
        const MenuItemDesc* items = MenuDescriptor::GetStaticItems(menu);
        for (int i = 0; items && items[i].kind != MenuItemKind::End; ++i)
            if (items[i].key)
                keys.insert(items[i].key);
    }
    // The twelve keys above would pass the loop on their own; this bound proves that the records
    // were walked too.
    EXPECT_GT(keys.size(), 250u);
    for (const std::wstring& key : keys)
        EXPECT_FALSE(text.GetText(key.c_str()).empty()) << key;
    text.SetDocument(nullptr);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing.
    std::filesystem::remove_all(dir, ec);
}
