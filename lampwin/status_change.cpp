// The consequences of a status change.
#include "status_change.h"

#include "status_table.h"

namespace lampwin {
namespace {

bool isError(DWORD status) { return statusEntry(status).alarmClass == hub::kAlarmError; }

ChangeSound soundFor(const StatusChangeInput& in, const StatusChangeMemory& memory) {
    bool queued = in.printerQueueCount != 0 || in.spoolerQueueCount != 0;
    if (!queued) return isError(in.newStatus) ? ChangeSound::Status : ChangeSound::None;

    if (in.newStatus == kStatusPrinting) {
        if (in.printerQueueCount == 0) return ChangeSound::None;
        return isError(in.oldStatus) ? ChangeSound::PrintResume : ChangeSound::PrintStart;
    }
    // Deleting documents passes through status 10; coming back to the status it interrupted is
    // no news and stays quiet.
    if (in.oldStatus == kStatusDeleting && in.newStatus == memory.beforeDeleting) return ChangeSound::None;
    return ChangeSound::Status;
}

}  // namespace

StatusChangeEffects planStatusChange(const StatusChangeInput& in, StatusChangeMemory& memory) {
    StatusChangeEffects effects;
    bool statusChanged = in.newStatus != in.oldStatus;
    effects.statusOrDetailChanged = statusChanged || in.newDetail != in.oldDetail;
    effects.applyPopupRule = statusChanged || (isError(in.newStatus) && in.queueCountChanged);
    if (effects.statusOrDetailChanged) effects.sound = soundFor(in, memory);
    if (in.newStatus == kStatusDeleting && in.oldStatus != kStatusDeleting)
        memory.beforeDeleting = in.oldStatus;
    effects.setDeletedFlag = in.record.bit(5, hub::kW5Deleting);
    return effects;
}

}  // namespace lampwin
