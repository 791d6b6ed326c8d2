/*
 * Holds options by kind, from text and flags to a bounded position and a group with a selection,
 * behind the common Value interface. Code that stores or shows options can work on Value pointers
 * alone: the overrides move the held value to and from the registry, a DataStream, a dialog
 * control or a skin widget. Where a class has no override for one of these, the version in Value
 * applies. Typed access goes through the getters and setters of the concrete class.
 */
#pragma once
// The concrete option value types.
#include <vector>

#include "player/settings/value.h"

namespace OvMMPlayer::Option {

class ValueString : public Value {
public:
    ValueString(int controlId, const wchar_t* key, const wchar_t* defaultText);
    // Refers to the member itself, so a caller that needs the old text after a load or FromString
    // has to copy it first.
    const CString& Get() const { return m_text; }

    void LoadRegistry(CRegistry* registry) override;
    void SaveRegistry(CRegistry* registry) override;
    bool LoadStream(DataStream* stream) override;
    bool SaveStream(DataStream* stream) override;
    void ToControl(CWnd* control, const ControlTableRow* row) override;
    void FromControl(CWnd* control, const ControlTableRow* row) override;
    void ToSkinWidget(const ControlTableRow* row) override;
    bool SetDefault(const ValueTableRow* row) override;
    // Reports whether the text changed: setting an empty text on a value built from null gives
    // false.
    bool FromString(const wchar_t* text) override;

private:
    CString m_text;
};

class ValueBool : public Value {
public:
    ValueBool(int controlId, const wchar_t* key, bool value);
    bool Get() const { return m_value; }
    bool Set(bool value);
    void Toggle();

    void LoadRegistry(CRegistry* registry) override;
    void SaveRegistry(CRegistry* registry) override;
    bool LoadStream(DataStream* stream) override;
    bool SaveStream(DataStream* stream) override;
    void ToControl(CWnd* control, const ControlTableRow* row) override;
    void FromControl(CWnd* control, const ControlTableRow* row) override;
    void ToSkinWidget(const ControlTableRow* row) override;
    void ToControlBoxWidget(const ControlTableRow* row) override;
    bool SetDefault(const ValueTableRow* row) override;
    // Looks for a lower-case word at the start: "trueish" sets true, while "False" is refused and
    // changes nothing.
    bool FromString(const wchar_t* text) override;

private:
    bool m_value;
};

class ValueInt : public Value {
public:
    ValueInt(int controlId, const wchar_t* key, int value);
    int Get() const { return m_value; }
    bool Set(int value);

    void LoadRegistry(CRegistry* registry) override;
    void SaveRegistry(CRegistry* registry) override;
    bool LoadStream(DataStream* stream) override;
    bool SaveStream(DataStream* stream) override;
    void ToControl(CWnd* control, const ControlTableRow* row) override;
    void FromControl(CWnd* control, const ControlTableRow* row) override;
    void ToSkinWidget(const ControlTableRow* row) override;
    bool SetDefault(const ValueTableRow* row) override;
    // Takes the leading number, so "42abc" gives 42, and text without one gives 0.
    bool FromString(const wchar_t* text) override;

private:
    int m_value;
};

// The COLORREF keeps red in its low byte, so RGB(0x99, 0x66, 0x33) is 0x00336699 and lies in the
// registry as 99 66 33 00.
class ValueColor : public Value {
public:
    ValueColor(int controlId, const wchar_t* key, COLORREF value);
    COLORREF Get() const { return m_value; }
    bool Set(COLORREF value);

    void LoadRegistry(CRegistry* registry) override;
    void SaveRegistry(CRegistry* registry) override;
    bool LoadStream(DataStream* stream) override;
    bool SaveStream(DataStream* stream) override;
    void ToControl(CWnd* control, const ControlTableRow* row) override;
    bool SetDefault(const ValueTableRow* row) override;

private:
    COLORREF m_value;
};

class ValuePercent : public Value {
public:
    // The default is kept as given, unclamped.
    ValuePercent(int controlId, const wchar_t* key, int value);
    int Get() const { return m_value; }
    // Clamps before it compares, so setting 150 on a value of 100 is no change, returns false and
    // leaves the value unmarked.
    bool Set(int value);
    static int Clamp(int value) { return value > 100 ? 100 : (value < 0 ? 0 : value); }

    void LoadRegistry(CRegistry* registry) override;
    void SaveRegistry(CRegistry* registry) override;
    bool LoadStream(DataStream* stream) override;
    bool SaveStream(DataStream* stream) override;
    void ToControl(CWnd* control, const ControlTableRow* row) override;
    void FromControl(CWnd* control, const ControlTableRow* row) override;
    void ToSkinWidget(const ControlTableRow* row) override;
    bool SetDefault(const ValueTableRow* row) override;

private:
    int m_value;
};

// A position with its own bounds and step. In the registry it takes a subkey named by its key,
// with the entries min, max, step and pos, where the simpler values take one entry.
class ValueRange : public Value {
public:
    ValueRange(int controlId, const wchar_t* key, int pos, int minimum, int maximum, int step);
    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }
    int GetStep() const { return m_step; }
    int GetPos() const { return m_pos; }
    // Limits to the minimum and then to the maximum, which therefore wins when the bounds are
    // crossed. Returns whether the position changed.
    bool SetPos(int pos);
    // Leaves the position alone, so it can lie outside the new bounds until the next SetPos.
    void SetBounds(int minimum, int maximum, int step);

    void LoadRegistry(CRegistry* registry) override;
    void SaveRegistry(CRegistry* registry) override;
    bool LoadStream(DataStream* stream) override;
    bool SaveStream(DataStream* stream) override;
    void ToControl(CWnd* control, const ControlTableRow* row) override;
    bool SetDefault(const ValueTableRow* row) override;

private:
    int m_min;
    int m_max;
    int m_step;
    int m_pos;
};

// Non-template half of ValueGroup: the selection and its storage.
class ValueGroupBase : public Value {
public:
    int GetSelected() const { return m_selected; }
    int GetCount() const { return static_cast<int>(m_members.size()); }
    Value* GetMember(int index) const;
    // An index equal to the member count selects no member.
    bool Select(int index);
    // Takes the member out of the group; the caller owns it. Null outside the range.
    Value* TakeMember(int index);

    void LoadRegistry(CRegistry* registry) override;
    void SaveRegistry(CRegistry* registry) override;
    bool LoadStream(DataStream* stream) override;
    bool SaveStream(DataStream* stream) override;
    void ToControl(CWnd* control, const ControlTableRow* row) override;
    void FromControl(CWnd* control, const ControlTableRow* row) override;
    bool SetDefault(const ValueTableRow* row) override;

protected:
    ValueGroupBase(int controlId, const wchar_t* key, int selected);
    // Protected, so a group is deleted through Value or ValueGroup and not through a pointer to
    // this class.
    ~ValueGroupBase() override;
    // The group owns the pointer from here on, until TakeMember hands it back.
    void AddMember(Value* value) { m_members.push_back(value); }

private:
    std::vector<Value*> m_members;  // owned
    // Can name no member: a group built with 5 and no members saves the 5 and loads it again.
    int m_selected;
};

// Adds the member type and nothing else, so storage and selection are compiled once for all T.
template <class T>
class ValueGroup : public ValueGroupBase {
public:
    ValueGroup(int controlId, const wchar_t* key, int selected) : ValueGroupBase(controlId, key, selected) {}
    void AddItem(T* value) { AddMember(value); }
    // The cast is not checked at run time; it relies on members having come in through AddItem,
    // which takes T alone.
    T* GetItem(int index) const { return static_cast<T*>(GetMember(index)); }
};

}  // namespace OvMMPlayer::Option
