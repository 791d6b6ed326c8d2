#pragma once
// The channels a scan found, on their way from the scanning thread to the scan
// dialog: the result message carries a ticket into this table (wParam), never a
// pointer.
#include "framework/threading/ticket_table.h"
#include "player/playback/tv_channel_store.h"

class TVScanResults : public KW::System::Threading::TicketTable<TVChannel> {};
