// The group window's judgements applied to the window: the own status, the members, the user's
// documents, the document status, the pop-up rules, and the reactions to each item message.
#include "group_window.h"
#include "popup_rules.h"
#include "resource.h"

namespace lampbase {
namespace {

// Turns the item messages of a group window into new state and then into visible reactions.
// Status, member and queue messages first read their record into data.items, and the helpers
// decode the stored record afresh when they need it. Results then flow one way: the own status and
// the member judgements feed evaluateDocumentStatus, which picks the shown status, and
// applyPopUpRule acts on that shown class and the queue counts. Run out of order, the pop-up rule
// would decide on old values. A current status that cannot be decoded counts as a default record.
hub::CurrentStatusRecord groupStatus(const DSWData& data) {
    return hub::decodeCurrentStatus(data.items->record(DswItem::CurrentStatus))
        .value_or(hub::CurrentStatusRecord{});
}

hub::EntryList<hub::GroupQueueRecord> groupQueue(const DSWData& data) {
    return hub::decodeGroupPrinterQueue(data.items->record(DswItem::GrpPrinterQueue));
}

// Takes a snapshot, so shownClass and the counts must be up to date before the call;
// evaluateDocumentStatus and countQueues set them.
PopUpFacts factsOf(const DSWData& data) {
    PopUpFacts f;
    f.alarmClass = data.shownClass;
    f.ownG = data.ownG;
    f.ownS = data.ownS;
    f.ng = data.ng;
    f.ns = data.ns;
    f.p = data.popUpCondition;
    f.x = data.popUpConditionEx;
    return f;
}

// Statuses belong to members by position, not by name. With five members and three decoded
// statuses, the members at index 3 and 4 get a default record, so no old status lingers; surplus
// statuses are ignored. Names and tables stay as rebuildMembers left them.
void rejudgeMembersInPlace(DSWData& data) {
    hub::EntryList<hub::CurrentStatusRecord> statuses =
        hub::decodeGroupCurrentStatus(data.items->record(DswItem::GrpCurrentStatus));
    for (std::size_t i = 0; i < data.members.size(); ++i) {
        data.members[i].status =
            i < statuses.entries.size() ? statuses.entries[i] : hub::CurrentStatusRecord{};
        judgeMember(data.members[i]);
    }
}

// Matches by position too: a short list leaves empty texts in the remaining members, and entries
// past the last member are dropped. Anything but the name or location item lands in model, so pass
// only the three text items.
void replaceTexts(DSWData& data, DswItem item) {
    hub::EntryList<std::string> list = hub::decodeStringList(data.items->record(item));
    for (std::size_t i = 0; i < data.members.size(); ++i) {
        std::string value = i < list.entries.size() ? list.entries[i] : std::string();
        if (item == DswItem::GrpPrinterName)
            data.members[i].name = value;
        else if (item == DswItem::GrpPrinterLocation)
            data.members[i].location = value;
        else
            data.members[i].model = value;
    }
}

// The order matters: evaluateDocumentStatus sets the shown class that applyPopUpRule judges by,
// and the pane is repainted after both.
void afterStatusChange(DSWData& data) {
    evaluateDocumentStatus(data);
    applyPopUpRule(data);
    repaintInfoPane(data);
}

}  // namespace

void readPrinterName(DSWData& data) {
    // A failed read keeps the name the window has; the title shows it either way.
    if (data.items->read(DswItem::PrinterName) == 0) {
        std::optional<std::string> name = hub::decodePrinterName(data.items->record(DswItem::PrinterName));
        // lstrcpynA cuts a long name to one character less than the buffer and still terminates
        // it.
        if (name && !name->empty()) lstrcpynA(data.printerName, name->c_str(), sizeof data.printerName);
    }
    retitle(data);
}

// Changes only the own fields. The shown status follows when evaluateDocumentStatus runs
// afterwards, so call this one first.
void evaluateOwnStatus(DSWData& data) {
    Judgement j = judgeWithOwnTable(groupStatus(data));
    data.ownStatus = j.status;
    data.ownClass = j.alarmClass;
    data.ownLongText = j.longText;
    followAnimation(data);
}

// Needs judged members and a current own status. The group queue comes from the stored record, not
// from the counts in data.
void evaluateDocumentStatus(DSWData& data) {
    DocumentStatus d = documentStatus(data.members, groupQueue(data), data.userName);
    data.combinedStatus = d.combined;
    data.documentStatus = d.judgement.status;
    data.documentClass = d.judgement.alarmClass;
    // A marked member's document status takes precedence over the printer's own; without a mark
    // the window falls back to what evaluateOwnStatus found.
    if (d.anyMarked) {
        data.shownStatus = data.documentStatus;
        data.shownClass = data.documentClass;
    } else {
        data.shownStatus = data.ownStatus;
        data.shownClass = data.ownClass;
    }
    refreshMemberImages(data);
}

void applyPopUpRule(DSWData& data) {
    // A window the user opened is neither shown, minimized, restored nor closed by the rules.
    if (data.openedByUser) return;
    // True only on the step from none to some: own documents going from 0 to 1 set it, while going
    // from 1 to 2 does not, because countQueues has by then moved true into the previous flag.
    bool ownJustSet = data.ownDocuments && !data.previousOwnDocuments;
    bool anyJustSet = data.anyDocuments && !data.previousAnyDocuments;
    // The reread comes before factsOf, which copies the condition fields; the other way round, the
    // decision would use the old ones.
    if (rereadPopUpWords(ownJustSet, anyJustSet, data.shownClass)) readPopUpWords(data);
    PopUpFacts facts = factsOf(data);
    if (IsWindowVisible(data.main)) {
        switch (visibleReaction(facts)) {
            case VisibleReaction::Minimize:
                ShowWindow(data.main, SW_MINIMIZE);
                break;
            case VisibleReaction::Restore:
                layoutPanes(data);
                SetForegroundWindow(data.main);
                ShowWindow(data.main, SW_RESTORE);
                break;
            case VisibleReaction::None:
                break;
        }
        // Judged by the same facts as the reaction above, so a window just minimized or restored
        // can still be closed here.
        if (closesItself(facts)) closeStatusWindow(data.main, 0);
        return;
    }
    if (!hiddenConsiders(facts)) return;
    // Both assignments come before displayStatusWindow, so the flag already holds this decision
    // when the window is shown. If the decision is not to show, the flag is still updated.
    data.popUpMinimized = false;
    PopUpDecision d = popUpDecision(facts);
    data.popUpMinimized = d.minimized;
    if (d.show) displayStatusWindow(data.main, 0);
}

// Works from the stored records and reads nothing itself, so the caller must have read whichever
// item changed.
void rebuildMembers(DSWData& data) {
    if (data.memberList) SendMessageA(data.memberList, LVM_DELETEALLITEMS, 0, 0);
    // Members hold tables from modelTables, so they are dropped before the tables are released.
    data.members.clear();
    data.modelTables->release();
    std::vector<MemberRecord> members =
        buildMembers(hub::decodeStringList(data.items->record(DswItem::GrpPrinterName)),
                     hub::decodeGroupCurrentStatus(data.items->record(DswItem::GrpCurrentStatus)),
                     hub::decodeStringList(data.items->record(DswItem::GrpPrinterLocation)),
                     hub::decodeStringList(data.items->record(DswItem::GrpPrinterModel)));
    for (MemberRecord& m : members) {
        // The table is looked up by the window's printer name, not by the member's own, and is set
        // before the member is judged.
        m.table = data.modelTables->forGroupPrinter(data.printerName);
        judgeMember(m);
    }
    data.members = std::move(members);
    fillMemberList(data);
}

// Recounts only the queues asked for; the other side keeps its last counts, and the totals use
// both. With ng at 1, a spooler queue that empties leaves anyDocuments true.
void countQueues(DSWData& data, bool spooler, bool group) {
    if (spooler) {
        hub::EntryList<hub::DocumentEntryRecord> q =
            hub::decodeDocumentQueue(data.items->record(DswItem::SpoolerQueue));
        data.ns = static_cast<DWORD>(q.entries.size());
        data.ownS = countOwn(q, data.userName);
    }
    if (group) {
        hub::EntryList<hub::GroupQueueRecord> q = groupQueue(data);
        data.ng = static_cast<DWORD>(q.entries.size());
        data.ownG = countOwn(q, data.userName);
    }
    // Each call shifts the flags once, whichever queue was counted. A second call without a change
    // therefore makes previous and current equal and ends the "just set" condition in
    // applyPopUpRule.
    data.previousOwnDocuments = data.ownDocuments;
    data.previousAnyDocuments = data.anyDocuments;
    data.ownDocuments = data.ownG + data.ownS != 0;
    data.anyDocuments = data.ng + data.ns != 0;
}

// The first member with exactly this name decides, and its location is returned even when empty;
// the unknown text stands only for a printer that is not a member.
std::string locationOf(const DSWData& data, const std::string& printer) {
    for (const MemberRecord& m : data.members)
        if (m.name == printer) return m.location;
    return loadText(dswInstance(), IDS_UNKNOWN);
}

bool authorityAllows(DSWData& data) {
    data.items->read(DswItem::UserAuthority);
    // The result of the read is not looked at: the stored record decides, and one that cannot be
    // decoded counts as 0, which means no right.
    DWORD authority = hub::decodeDword(data.items->record(DswItem::UserAuthority)).value_or(0);
    return (authority & hub::kAuthUseWindow) != 0;
}

// Expects the authority record to have been read by the caller. A hidden window stays quiet unless
// reason is 1, and a dialog already open is brought forward instead of opening a second.
void authorityRefusal(DSWData& data, WPARAM reason) {
    DWORD authority = hub::decodeDword(data.items->record(DswItem::UserAuthority)).value_or(0);
    if (authority & hub::kAuthUseWindow) return;
    if (!IsWindowVisible(data.main) && reason != 1) return;
    if (data.authorityDialog && IsWindow(data.authorityDialog)) {
        MessageBeep(MB_ICONEXCLAMATION);
        SetForegroundWindow(data.authorityDialog);
        return;
    }
    // The handle is copied first because data may be gone once the dialog returns.
    HWND main = data.main;
    showAuthority(data);
    // The window may have been torn down while the dialog was open.
    if (IsWindow(main) && dswDataOf(main) && IsWindowVisible(main)) closeStatusWindow(main, 1);
}

// The number is the offset from WM_USER, as the default branch shows when it rebuilds the message.
LRESULT onItemMessage(DSWData& data, UINT number, WPARAM wParam, LPARAM lParam) {
    DSWItemTable& items = *data.items;
    switch (number) {
        case 1:
            readPrinterName(data);
            return 0;
        case 2:
            items.read(DswItem::CurrentStatus);
            evaluateOwnStatus(data);
            afterStatusChange(data);
            return 0;
        case 3: {
            std::size_t before = data.members.size();
            items.read(DswItem::GrpPrinterName);
            hub::EntryList<std::string> names = hub::decodeStringList(items.record(DswItem::GrpPrinterName));
            // With an unchanged count, the texts are swapped in place and statuses and tables
            // survive; a different count breaks the match by position, so everything is rebuilt
            // and judged again.
            if (names.entries.size() == before) {
                replaceTexts(data, DswItem::GrpPrinterName);
                fillMemberList(data);
            } else {
                rebuildMembers(data);
                evaluateDocumentStatus(data);
            }
            return 0;
        }
        case 4:
            items.read(DswItem::GrpCurrentStatus);
            rejudgeMembersInPlace(data);
            afterStatusChange(data);
            if (data.memberList) InvalidateRect(data.memberList, nullptr, TRUE);
            return 0;
        case 5:
        case 6: {
            DswItem item = number == 5 ? DswItem::GrpPrinterLocation : DswItem::GrpPrinterModel;
            items.read(item);
            replaceTexts(data, item);
            if (data.memberList) InvalidateRect(data.memberList, nullptr, TRUE);
            return 0;
        }
        case 7:
            data.previousNs = data.ns;
            data.previousOwnS = data.ownS;
            // On a failed read the counts stay, and the previous values just saved equal them, so
            // no change is seen between the two.
            if (items.read(DswItem::SpoolerQueue) != 0) return 0;
            countQueues(data, true, false);
            repaintInfoPane(data);
            evaluateDocumentStatus(data);
            applyPopUpRule(data);
            rebuildSentList(data);
            return 0;
        case 8:
            data.previousNg = data.ng;
            data.previousOwnG = data.ownG;
            if (items.read(DswItem::GrpPrinterQueue) != 0) return 0;
            countQueues(data, false, true);
            evaluateDocumentStatus(data);
            applyPopUpRule(data);
            repaintInfoPane(data);
            if (data.memberList) InvalidateRect(data.memberList, nullptr, TRUE);
            rebuildPrintedList(data);
            return 0;
        case 10:
            configurationItemChanged(data, DswItem::GrpSupportPaperSize);
            return 0;
        case 11:
            configurationItemChanged(data, DswItem::PrinterOptConfig);
            return 0;
        case 12:
            configurationItemChanged(data, DswItem::PrinterMemory);
            return 0;
        case 13:
            items.read(DswItem::UserAuthority);
            authorityRefusal(data, wParam);
            return 0;
        case kPrintedNoticeNumber:
            showPrintedNotice(data, reinterpret_cast<PrintedNotice*>(lParam));
            return 0;
        default:
            return DefWindowProcA(data.main, WM_USER + number, wParam, lParam);
    }
}

}  // namespace lampbase
