/*
 * Ties control 1573 to both the edit object and the message text.
 */
#include "player/app/error_dialog.h"

#include "platform/mfcwin/ddx.h"

void CErrorDialog::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, 1573, m_edit);
    DDX_Text(exchange, 1573, m_message);
}
