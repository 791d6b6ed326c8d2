#pragma once
// Builders of value and control table rows for the concrete pages.
#include <cassert>
#include <initializer_list>

#include "player/settings/option_types.h"

namespace OvMMPlayer::Option {

inline ValueTableRow ValueRow(int type, const wchar_t* key, INT_PTR def, int controlId = 0,
                              ApplyCallback apply = nullptr, unsigned mask = 0, int enabling = 0)
{
    ValueTableRow row = {};
    row.type = type;
    row.key = key;
    row.defaultValue = def;
    row.controlId = controlId;
    row.apply = apply;
    row.phaseMask = mask;
    row.enablingValue = enabling;
    return row;
}

inline ValueTableRow TextRow(const wchar_t* key, const wchar_t* def, int controlId = 0, ApplyCallback apply = nullptr,
                             unsigned mask = 0)
{
    return ValueRow(kTypeString, key, reinterpret_cast<INT_PTR>(def), controlId, apply, mask);
}

inline ControlTableRow ControlRow(int kind, const wchar_t* languagePath = nullptr,
                                  const wchar_t* controlBoxWidget = nullptr, const wchar_t* skinWidget = nullptr)
{
    return ControlTableRow{kind, skinWidget, controlBoxWidget, languagePath};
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

// Copies rows listed in an array; the table must have exactly as many.
template <class Row, int N, size_t M>
void FillRows(Row (&table)[N], const Row (&rows)[M])
{
    static_assert(M == size_t(N), "a row for every entry of the table");
    for (size_t i = 0; i < M; ++i)
        table[i] = rows[i];
}

}  // namespace OvMMPlayer::Option
