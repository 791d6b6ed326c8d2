#pragma once
// One typed setting of an option page.
#include <vector>

#include "platform/mfc/afxstr.h"
#include "player/settings/option_types.h"

class CRegistry;
class CWnd;

namespace OvMMPlayer::Option {

class DataStream;
class Page;

class Value {
public:
    Value(int controlId, const wchar_t* key, int typeCode);
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;
    virtual ~Value();

    // The registry is already current on the page key; the stream is this
    // value's own node.
    virtual void LoadRegistry(CRegistry* registry);
    virtual void SaveRegistry(CRegistry* registry);
    virtual bool LoadStream(DataStream* stream);
    virtual bool SaveStream(DataStream* stream);
    virtual void ToControl(CWnd* control, const ControlTableRow* row);
    virtual void FromControl(CWnd* control, const ControlTableRow* row);
    virtual void ToSkinWidget(const ControlTableRow* row);
    virtual void ToControlBoxWidget(const ControlTableRow* row);
    virtual bool SetDefault(const ValueTableRow* row);
    virtual bool FromString(const wchar_t* text);

    int GetControlId() const { return m_controlId; }
    int GetType() const { return m_type; }
    const CString& GetKey() const { return m_key; }
    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    Page* GetOwner() const { return m_owner; }
    void SetOwner(Page* owner) { m_owner = owner; }

    Value* GetAttachment() const { return m_attachment; }
    Value* SetAttachment(Value* value);
    void AddDependentControl(int controlId) { m_dependentControls.push_back(controlId); }
    bool HasDependentControls() const { return !m_dependentControls.empty(); }
    void EnableDependentControls(bool enable);
    bool IsEnabled() const;

protected:
    // A change read from the settings file is stored at once.
    void CommitToOwner();
    // Registry loads take only stored entries; saves skip clean stored ones.
    bool HasStoredEntry(const CRegistry* registry) const;
    bool NeedsSaving(const CRegistry* registry) const;
    // Stored forms of a value held in one int, bool or colour field
    // (player/settings/value_scalar.h). Registry loads report whether an entry was there.
    template <class T>
    bool LoadScalar(CRegistry* registry, T& field);
    template <class T>
    void SaveScalar(CRegistry* registry, const T& field);
    template <class T, class Setter>
    bool LoadScalar(DataStream* stream, const T& field, Setter set);
    template <class T>
    bool SaveScalar(DataStream* stream, const T& field) const;

    int m_controlId;
    bool m_dirty = false;
    Page* m_owner = nullptr;
    std::vector<int> m_dependentControls;
    int m_type;
    Value* m_attachment = nullptr;
    CString m_key;
};

// The XML stream and the registry keep texts on one line; these are the
// markers that stand for line breaks.
CString EscapeLineBreaks(const CString& text);
CString UnescapeLineBreaks(const CString& text);

// Leading decimal integer of a text (optional sign); 0 when there is none.
int LeadingInteger(const wchar_t* text);

}  // namespace OvMMPlayer::Option
