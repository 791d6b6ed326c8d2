/*
 * Connects the typed values to the registry and the settings stream. The field's type picks a Read
 * or Write overload, and the Value templates wrap that call with the checks for stored entries,
 * dirty state and null arguments. They are defined in a header because each value source file
 * instantiates them for its own field type.
 */
#pragma once
// Registry and settings-file forms of the values that hold one int, bool or
// colour; included by the value types that use them.
#include "framework/system/registry.h"
#include "player/settings/data_stream.h"
#include "player/settings/value.h"

namespace OvMMPlayer::Option::scalar {

// The overloads cover exactly int, bool and COLORREF. An unsigned int field would convert equally
// well to all three and fail to compile as ambiguous.
inline int Read(CRegistry* r, const wchar_t* key, int current)
{
    return r->ReadInt(key, current);
}
inline bool Read(CRegistry* r, const wchar_t* key, bool current)
{
    return r->ReadBool(key, current) != 0;
}
inline COLORREF Read(CRegistry* r, const wchar_t* key, COLORREF current)
{
    return r->ReadColor(key, current);
}
inline void Write(CRegistry* r, const wchar_t* key, int value)
{
    r->WriteInt(key, value);
}
inline void Write(CRegistry* r, const wchar_t* key, bool value)
{
    r->WriteBool(key, value);
}
inline void Write(CRegistry* r, const wchar_t* key, COLORREF value)
{
    r->WriteColor(key, value);
}

inline int Read(DataStream* s, const wchar_t* key, int current)
{
    return s->ReadInt(key, current);
}
inline bool Read(DataStream* s, const wchar_t* key, bool current)
{
    return s->ReadBool(key, current);
}
inline COLORREF Read(DataStream* s, const wchar_t* key, COLORREF current)
{
    return s->ReadColor(key, current);
}
inline bool Write(DataStream* s, const wchar_t* key, int value)
{
    return s->WriteInt(key, value);
}
inline bool Write(DataStream* s, const wchar_t* key, bool value)
{
    return s->WriteBool(key, value);
}
inline bool Write(DataStream* s, const wchar_t* key, COLORREF value)
{
    return s->WriteColor(key, value);
}

}  // namespace OvMMPlayer::Option::scalar

namespace OvMMPlayer::Option {

// Assigns the field directly, without raising the dirty flag or telling the owner; a subclass with
// limits has to apply them afterwards, as ValuePercent does.
template <class T>
bool Value::LoadScalar(CRegistry* registry, T& field)
{
    if (!HasStoredEntry(registry))
        return false;
    field = scalar::Read(registry, m_key, field);
    return true;
}

template <class T>
void Value::SaveScalar(CRegistry* registry, const T& field)
{
    if (!NeedsSaving(registry))
        return;
    scalar::Write(registry, m_key, field);
    // Cleared only after the write, so that later saves skip the value until it changes or its
    // entry disappears.
    m_dirty = false;
}

// The field is const here because changes must go through the setter. If the field holds 40 and 40
// is read, the setter returns false and nothing is committed, yet the load still returns true.
template <class T, class Setter>
bool Value::LoadScalar(DataStream* stream, const T& field, Setter set)
{
    if (!stream)
        return false;
    if (set(scalar::Read(stream, m_key, field)))
        CommitToOwner();
    return true;
}

template <class T>
bool Value::SaveScalar(DataStream* stream, const T& field) const
{
    return stream ? scalar::Write(stream, m_key, field) : false;
}

}  // namespace OvMMPlayer::Option
