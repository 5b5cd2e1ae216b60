// The documents on their way to the printer: queue counts, the job area's fields, the job
// commands and the two document lists.
#pragma once
#include <windows.h>

#include "psw_data.h"

namespace lampwin {

// Counts a queue record's documents and the user's own among them.
void countQueue(const PSWData& data, hub::Item queue, DWORD& count, DWORD& own);
// At the connection: both queues read and counted, the earlier values 0.
void readQueues(PSWData& data);
// "SpoolerQueue" or "PrinterQueue" changed: counts, flags, pop-ups, sounds and the open lists.
void onQueueChanged(PSWData& data, hub::Item queue);
// "JobStatus", "SendingJobInfo" or "PrintingJobInfo" changed (never while the printer is
// unsupported): the job fields, the lists and the job command states.
void onJobItemChanged(PSWData& data, hub::Item item);
// The display step's job fields from the records it has read.
void showJobFields(PSWData& data);
// Pause, resume and cancel from the sending document, its state and the user's rights.
void setJobCommandStates(PSWData& data);
void pauseSendingDocument(PSWData& data);
void resumeSendingDocument(PSWData& data);
void cancelSendingDocument(PSWData& data);
// Commands 609 and 615: the printing list (701) and the sending list (711), modal.
void openPrintingList(PSWData& data);
void openSendingList(PSWData& data);

}  // namespace lampwin
