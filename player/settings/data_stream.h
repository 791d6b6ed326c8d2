#pragma once
// Hierarchical store of named nodes through which pages and values are
// written to and read from the settings file. Streams handed out belong to
// the stream that created them.
#include <windows.h>

#include "platform/mfc/afxstr.h"

namespace OvMMPlayer::Option {

class Page;
class Value;

class DataStream {
public:
    DataStream() = default;
    DataStream(const DataStream&) = delete;
    DataStream& operator=(const DataStream&) = delete;
    virtual ~DataStream();

    virtual DataStream* AddNode(const wchar_t* name) = 0;
    virtual DataStream* AddValueNode(Value* value) = 0;
    virtual DataStream* AddPageNode(Page* page) = 0;
    virtual DataStream* GetChild(int index);
    virtual DataStream* FindNode(const wchar_t* path) = 0;
    virtual DataStream* FindValueNode(Value* value) = 0;
    virtual DataStream* FindPageNode(Page* page) = 0;
    virtual bool ReadBool(const wchar_t* key, bool defaultValue) = 0;
    virtual bool WriteBool(const wchar_t* key, bool value) = 0;
    virtual COLORREF ReadColor(const wchar_t* key, COLORREF defaultValue) = 0;
    virtual bool WriteColor(const wchar_t* key, COLORREF value) = 0;
    virtual int ReadInt(const wchar_t* key, int defaultValue) = 0;
    virtual bool WriteInt(const wchar_t* key, int value) = 0;
    virtual CString ReadString(const wchar_t* key, const wchar_t* defaultValue) = 0;
    virtual bool WriteString(const wchar_t* key, const wchar_t* value) = 0;
    virtual void SetName(const wchar_t* name);
    virtual CString GetName();
    virtual int GetChildCount();
};

}  // namespace OvMMPlayer::Option
