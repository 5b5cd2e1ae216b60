// The documents on their way to the printer: the two queues with the user's own documents among
// them, the job area's fields, and pausing, resuming and cancelling the document being sent.
#include "job_control.h"

#include <array>
#include <string>

#include "hub/records.h"
#include "window_steps.h"
#include "notifications.h"
#include "panes.h"
#include "resource.h"
#include "status_window.h"

namespace lampwin {
namespace {

using hub::Item;

constexpr UINT kPause = 111;
constexpr UINT kResume = 112;
constexpr UINT kCancel = 113;

bool unsupported(const PSWData& data) { return data.status.status == kStatusUnsupported; }

// A record that does not decode gives an empty document, so callers treat it like having none and
// need no test of their own.
hub::DocumentEntryRecord sendingDocument(const PSWData& data) {
    return hub::decodeSendingJobInfo(data.items->record(Item::SendingJobInfo))
        .value_or(hub::DocumentEntryRecord{});
}

hub::PrintingJobRecord printingDocument(const PSWData& data) {
    return hub::decodePrintingJobInfo(data.items->record(Item::PrintingJobInfo))
        .value_or(hub::PrintingJobRecord{});
}

// Before the job area exists this does nothing; showJobFields can fill the fields later from the
// stored records.
void setField(const PSWData& data, int id, const std::string& text) {
    if (data.jobArea) SetDlgItemTextA(data.jobArea, id, text.c_str());
}

void showSendingFields(PSWData& data) {
    hub::DocumentEntryRecord d = sendingDocument(data);
    setField(data, IDC_SENDING_NAME, d.documentName);
    setField(data, IDC_SENDING_OWNER, d.owner);
}

void showPrintingFields(PSWData& data) {
    hub::PrintingJobRecord p = printingDocument(data);
    setField(data, IDC_PRINTING_NAME, p.document.documentName);
    setField(data, IDC_PRINTING_OWNER, p.document.owner);
    // With no document printing there is no page count to tell.
    setField(data, IDC_PRINTING_PAGES, p.document.jobId ? std::to_string(p.pagesPrinted) : std::string());
}

// SendMessageA returns only after the list has handled the message, so the records must already be
// up to date when this is called.
void tellList(HWND dialog, Item item) {
    if (dialog && IsWindow(dialog)) SendMessageA(dialog, hub::itemMessage(item), 0, 0);
}

void onSendingJobInfo(PSWData& data) {
    // The read replaces the record, so the old job number has to be taken first.
    DWORD before = sendingDocument(data).jobId;
    data.items->read(Item::SendingJobInfo);
    showSendingFields(data);
    updateCablePicture(data);
    // The lists hear only of a different job number: from 12 to 0 tells both, while new details of
    // job 12 change just the fields and the picture.
    if (sendingDocument(data).jobId != before) {
        tellList(data.printingListDialog, Item::SendingJobInfo);
        tellList(data.sendingListDialog, Item::SendingJobInfo);
    }
    // Runs even when the job number is unchanged, since the owner in the new record also decides
    // what the user may do.
    setJobCommandStates(data);
}

// When job 7 goes from 3 printed pages to 4, the page field and the paper picture are refreshed
// but the printing list is not told, because the job number is the same.
void onPrintingJobInfo(PSWData& data) {
    DWORD before = printingDocument(data).document.jobId;
    data.items->read(Item::PrintingJobInfo);
    showPrintingFields(data);
    updatePaperPicture(data);
    if (printingDocument(data).document.jobId != before)
        tellList(data.printingListDialog, Item::PrintingJobInfo);
}

// The value travels as four encoded bytes, and nothing is sent without a manager. The call's
// result is not looked at.
void sendJobRequest(PSWData& data, const char* item, DWORD value) {
    if (!data.manager) return;
    std::array<BYTE, 4> bytes = hub::encodeDword(value);
    // What comes of it shows through the next "JobStatus" and queue messages.
    data.hub.setPrinterStatusDirect(data.manager, item, bytes.data(), static_cast<DWORD>(bytes.size()));
}

void recomputeFlags(PSWData& data) {
    data.queueNotEmpty = data.printerQueueCount != 0 || data.spoolerQueueCount != 0;
    data.ownDocuments = data.printerQueueOwn != 0 || data.spoolerQueueOwn != 0;
}

// These two tell a crossing of zero from a mere change: 0 to 3 became non-empty, 3 to 5 did
// neither, 5 to 0 became empty.
bool becameEmpty(DWORD before, DWORD now) { return before != 0 && now == 0; }
bool becameNonEmpty(DWORD before, DWORD now) { return before == 0 && now != 0; }

// Goes on only if the whole queue or the user's share of it has just left zero. With the total
// going from 2 to 3 and the user's own from 0 to 1, the second test lets it through.
void afterSpoolerQueue(PSWData& data) {
    if (!becameNonEmpty(data.spoolerQueueCountBefore, data.spoolerQueueCount) &&
        !becameNonEmpty(data.spoolerQueueOwnBefore, data.spoolerQueueOwn))
        return;
    if (!data.openedByUser) readPopUpConditions(data);
    if (statusEntry(data.status.status).alarmClass == hub::kAlarmError)
        playChangeSound(data, ChangeSound::Status);
}

void afterPrinterQueue(PSWData& data) {
    if (becameEmpty(data.printerQueueCountBefore, data.printerQueueCount) ||
        becameEmpty(data.printerQueueOwnBefore, data.printerQueueOwn)) {
        // The sound is chosen before deletedFlag is cleared at the end of this function; clearing
        // it earlier would make a deleted document sound like a finished one.
        playChangeSound(data, data.deletedFlag ? ChangeSound::Stop : ChangeSound::Done);
        readPopUpConditions(data);
        if (markClearedWhenEmptied(notificationInput(data))) data.closedByUserMark = 0;
    }
    // The user's first document counts as a start even behind those of others, but the sound is
    // played only under the printing status.
    if ((becameNonEmpty(data.printerQueueCountBefore, data.printerQueueCount) ||
         becameNonEmpty(data.printerQueueOwnBefore, data.printerQueueOwn)) &&
        data.status.status == kStatusPrinting)
        playChangeSound(data, ChangeSound::PrintStart);
    // The flag outlives a partial drop: own documents going from 3 to 2 keep it, while 2 to 3 or 1
    // to 0 clears it.
    if (data.printerQueueOwn > data.printerQueueOwnBefore || data.printerQueueOwn == 0)
        data.deletedFlag = false;
}

}  // namespace

// Both results are overwritten, not added to. With an empty user name isUsersDocument matches
// nothing, so own is 0.
void countQueue(const PSWData& data, Item queue, DWORD& count, DWORD& own) {
    hub::EntryList<hub::DocumentEntryRecord> entries = hub::decodeDocumentQueue(data.items->record(queue));
    count = static_cast<DWORD>(entries.entries.size());
    own = 0;
    for (const hub::DocumentEntryRecord& entry : entries.entries)
        if (isUsersDocument(entry.owner.c_str(), data.userName)) ++own;
}

// The earlier values set to 0 here last until a queue's first change message, when onQueueChanged
// copies the counts taken here into them.
void readQueues(PSWData& data) {
    data.items->read(Item::PrinterQueue);
    data.items->read(Item::SpoolerQueue);
    countQueue(data, Item::PrinterQueue, data.printerQueueCount, data.printerQueueOwn);
    countQueue(data, Item::SpoolerQueue, data.spoolerQueueCount, data.spoolerQueueOwn);
    recomputeFlags(data);
    // What came before the connection counts as nothing.
    data.printerQueueCountBefore = data.spoolerQueueCountBefore = 0;
    data.printerQueueOwnBefore = data.spoolerQueueOwnBefore = 0;
    data.queueNotEmptyBefore = data.ownDocumentsBefore = false;
}

void onQueueChanged(PSWData& data, Item queue) {
    const bool printer = queue == Item::PrinterQueue;
    // The references select one queue's four values, so the steps below serve both queues and
    // leave the other queue's numbers untouched.
    DWORD& count = printer ? data.printerQueueCount : data.spoolerQueueCount;
    DWORD& own = printer ? data.printerQueueOwn : data.spoolerQueueOwn;
    DWORD& countBefore = printer ? data.printerQueueCountBefore : data.spoolerQueueCountBefore;
    DWORD& ownBefore = printer ? data.printerQueueOwnBefore : data.spoolerQueueOwnBefore;

    countBefore = count;
    // When the read fails, the counts and flags keep their values and no pop-up, sound or list
    // message follows.
    if (data.items->read(queue) != 0) return;
    ownBefore = own;
    // The two flags cover both queues together and must be saved before recomputeFlags overwrites
    // them.
    data.ownDocumentsBefore = data.ownDocuments;
    data.queueNotEmptyBefore = data.queueNotEmpty;
    countQueue(data, queue, count, own);
    recomputeFlags(data);
    // Only the total matters here: if the user's own documents go from 1 to 2 while the total
    // stays at 4, this is false.
    data.queueCountChanged = count != countBefore;

    // The rule runs once counts, earlier values and flags are all in place, and before
    // afterPrinterQueue can clear closedByUserMark or deletedFlag.
    applyPopUpRule(data);
    if (printer) {
        afterPrinterQueue(data);
        tellList(data.printingListDialog, Item::PrinterQueue);
    } else {
        afterSpoolerQueue(data);
        tellList(data.sendingListDialog, Item::SpoolerQueue);
    }
}

void onJobItemChanged(PSWData& data, Item item) {
    switch (item) {
        case Item::JobStatus:
            data.items->read(Item::JobStatus);
            setJobCommandStates(data);
            break;
        case Item::SendingJobInfo:
            onSendingJobInfo(data);
            break;
        case Item::PrintingJobInfo:
            onPrintingJobInfo(data);
            break;
        default:
            break;
    }
}

void showJobFields(PSWData& data) {
    // The fields keep their present text while the printer is unsupported.
    if (unsupported(data)) return;
    showSendingFields(data);
    updateCablePicture(data);
    showPrintingFields(data);
    updatePaperPicture(data);
}

// Callers must have read the sending document, the job status and the rights beforehand, as they
// are taken from the stored records; only "ServerOS" is read here. A record that does not decode
// counts as 0 or empty, which leaves the commands off.
void setJobCommandStates(PSWData& data) {
    hub::DocumentEntryRecord sending = sendingDocument(data);
    DWORD jobStatus = hub::decodeDword(data.items->record(Item::JobStatus)).value_or(0);
    DWORD authority = hub::decodeDword(data.items->record(Item::UserAuthority)).value_or(0);
    data.items->read(Item::ServerOS);
    DWORD platform =
        hub::decodeServerOs(data.items->record(Item::ServerOS)).value_or(hub::ServerOsRecord{}).platform;
    // For the user's own running job 12 with the right to own documents only, cancel is enabled
    // while pause and resume are off. With the right to all documents but a Windows NT server,
    // cancel is again enabled and the other two are off.
    JobCommandStates s = jobCommandStates(
        sending.jobId, isUsersDocument(sending.owner.c_str(), data.userName), jobStatus, authority, platform);
    setCommandState(data, kPause, s.pause);
    setCommandState(data, kResume, s.resume);
    setCommandState(data, kCancel, s.cancel);
}

void pauseSendingDocument(PSWData& data) {
    // The check relies on the state last given to the command, so the job and the rights are not
    // examined again here.
    if (commandState(data, kPause) == CommandState::Off) return;
    sendJobRequest(data, hub::kSetJob, hub::kSetJobPause);
}

void resumeSendingDocument(PSWData& data) {
    if (commandState(data, kResume) == CommandState::Off) return;
    sendJobRequest(data, hub::kSetJob, hub::kSetJobResume);
}

void cancelSendingDocument(PSWData& data) {
    if (commandState(data, kCancel) == CommandState::Off) return;
    // Unlike pausing and resuming, which send only an action code, cancelling names the job, taken
    // from the stored record at this moment. If that record holds no document, nothing is sent.
    DWORD job = sendingDocument(data).jobId;
    if (job != 0) sendJobRequest(data, hub::kDeleteJobId, job);
}

}  // namespace lampwin
