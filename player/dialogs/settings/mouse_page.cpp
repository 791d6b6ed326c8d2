#include "player/dialogs/settings/mouse_page.h"

#include "player/dialogs/settings/key_dialogs_res.h"
#include "player/settings/pages/page_mouse.h"
#include "player/settings/values.h"

using OvMMPlayer::Option::PageMouse;
using OvMMPlayer::Option::ValueInt;

namespace {

// Left click, left double click, wheel click, right click, wheel up, wheel
// down, X1 and X2 click: the page's values in this order.
constexpr int kFirstCombo = 1203;
constexpr int kLastCombo = 1210;

}  // namespace

CDlgSetMouse::CDlgSetMouse(CWnd* parent)
    : PageDialog({{0x1500, 0},    {0x1501, 1211},   {0x1502, 1212},   {0x1503, 1213},   {0x1504, 1214},
                  {0x1505, 1215}, {0x1506, 1216},   {0x1507, 1217},   {0x1508, 1218},   {0x1509, 1219},
                  {0x150A, 1203}, {0x150B, 1204},   {0x150C, 1205},   {0x150D, 1206},   {0x150E, 1207},
                  {0x150F, 1208}, {0x1510, 1209},   {0x1511, 1210}},
                 static_cast<UINT>(IDD_SET_MOUSE), parent)
{}

BEGIN_MESSAGE_MAP(CDlgSetMouse, OvMMPlayer::Option::PageDialog<CDialog>)
    ON_CONTROL_RANGE(CBN_SELCHANGE, kFirstCombo, kLastCombo, OnComboChange)
END_MESSAGE_MAP()

void CDlgSetMouse::OnComboChange(UINT id)
{
    const int selected = ComboSelection(static_cast<int>(id));
    if (auto* value = ValueAt<ValueInt>(PageMouse::kLButtonClick + static_cast<int>(id) - kFirstCombo);
        value && selected >= 0)
        Changed(value, value->Set(selected), false);
}
