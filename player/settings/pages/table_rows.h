#pragma once
// Builders of value and control table rows for the concrete pages.
#include <cassert>
#include <initializer_list>

#include "player/settings/option_types.h"

namespace OvMMPlayer::Option {

inline ValueTableRow ValueRow(int type, const wchar_t* key, INT_PTR def, int controlId = 0,
                              ApplyCallback apply = nullptr, unsigned mask = 0)
{
    ValueTableRow row = {};
    row.type = type;
    row.key = key;
    row.defaultValue = def;
    row.controlId = controlId;
    row.apply = apply;
    row.phaseMask = mask;
    return row;
}

inline ValueTableRow TextRow(const wchar_t* key, const wchar_t* def, int controlId = 0, ApplyCallback apply = nullptr,
                             unsigned mask = 0)
{
    return ValueRow(kTypeString, key, reinterpret_cast<INT_PTR>(def), controlId, apply, mask);
}

inline ControlTableRow ControlRow(int kind, const wchar_t* languagePath, const wchar_t* controlBoxWidget = nullptr)
{
    return ControlTableRow{kind, nullptr, controlBoxWidget, languagePath};
}

// Copies the rows into a page's table, which must have exactly as many.
template <class Row, int N>
void FillRows(Row (&table)[N], std::initializer_list<Row> rows)
{
    assert(rows.size() == static_cast<size_t>(N));
    int i = 0;
    for (const Row& row : rows)
        if (i < N)
            table[i++] = row;
}

}  // namespace OvMMPlayer::Option

// Short forms for filling the value and control tables of the pages.
#include "player/settings/neighbours/player_handler.h"
#include "player/settings/option_types.h"

namespace OvMMPlayer::Option::Rows {

inline ValueTableRow V(int type, const wchar_t* key, INT_PTR def, int controlId, ApplyCallback apply = nullptr,
                       unsigned mask = 0, int enabling = 0)
{
    ValueTableRow row = {};
    row.type = type;
    row.controlId = controlId;
    row.defaultValue = def;
    row.key = key;
    row.apply = apply;
    row.phaseMask = mask;
    row.enablingValue = enabling;
    return row;
}

inline ValueTableRow Text(const wchar_t* key, const wchar_t* def, int controlId, ApplyCallback apply = nullptr,
                          unsigned mask = 0)
{
    return V(kTypeString, key, reinterpret_cast<INT_PTR>(def), controlId, apply, mask);
}

inline ControlTableRow C(int kind, const wchar_t* path = nullptr, const wchar_t* skinWidget = nullptr)
{
    return {kind, skinWidget, nullptr, path};
}

// Fills a control table from rows given in id order starting at its first id.
template <size_t N>
void Fill(ControlTableRow* table, const ControlTableRow (&rows)[N])
{
    for (size_t i = 0; i < N; ++i)
        table[i] = rows[i];
}

template <size_t N>
void Fill(ValueTableRow* table, const ValueTableRow (&rows)[N])
{
    for (size_t i = 0; i < N; ++i)
        table[i] = rows[i];
}

}  // namespace OvMMPlayer::Option::Rows
