// A small language document with the texts the framework's helpers read,
// set into the process-wide text holder for the life of the object.
#pragma once

#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"
#include "platform/atl/atlbase.h"

#include <msxml2.h>

class UiTextFixture {
public:
    UiTextFixture()
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        CLSID clsid;
        if (FAILED(CLSIDFromProgID(L"Msxml2.DOMDocument.3.0", &clsid)) ||
            FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                    reinterpret_cast<void**>(&doc_))))
            return;
        doc_->put_async(VARIANT_FALSE);
        VARIANT_BOOL ok = VARIANT_FALSE;
        CComBSTR xml(L"<xelo><common><day title='d'/><hour title='h'/><min title='m'/><sec title='s'/>"
                     L"<all_file title='All files'/><all_media_file title='Media'/><video_file title='Video'/>"
                     L"<audio_file title='Audio'/><all_subtitle title='All subtitle'/><file title='files'/></common>"
                     L"<option><associate><ext><avi_desc title='AVI movie'/><gas_desc title='GAS sound'/>"
                     L"<ogm_desc title='OGM movie'/><ogg_desc title='OGG sound'/></ext></associate></option></xelo>");
        doc_->loadXML(xml, &ok);
        Singleton<LanguageText>::Instance()->SetDocument(doc_);
    }
    ~UiTextFixture()
    {
        if (Singleton<LanguageText>::Instance()->HasDocument())
            Singleton<LanguageText>::Instance()->ReleaseLanguageDocument();
        doc_.Release();
        CoUninitialize();
    }

private:
    CComPtr<IXMLDOMDocument> doc_;
};
