// The visual pane's moving pictures in the window: the picture selection read from the
// configuration, the timers of the cable, paper and sleep animations with their start and stop
// rules, and the frames each tick draws straight onto the pane.
#include "animations.h"
#include "guard.h"
#include "hub/records.h"
#include "window_steps.h"
#include "panes.h"
#include "procedures.h"
#include "status_window.h"

namespace lampwin {
namespace {

using hub::Item;

hub::DocumentEntryRecord sendingJob(const PSWData& data) {
    return hub::decodeSendingJobInfo(data.items->record(Item::SendingJobInfo))
        .value_or(hub::DocumentEntryRecord{});
}
hub::PrintingJobRecord printingJob(const PSWData& data) {
    return hub::decodePrintingJobInfo(data.items->record(Item::PrintingJobInfo))
        .value_or(hub::PrintingJobRecord{});
}

bool unsupported(const PSWData& data) { return data.status.status == kStatusUnsupported; }

// Draws on the shown pane between its paints; the next paint draws the same frames again.
template <typename Draw>
void drawOnPane(PSWData& data, Draw draw) {
    if (!data.visualPane || !IsWindowVisible(data.visualPane)) return;
    HDC dc = GetDC(data.visualPane);
    if (!dc) return;
    draw(dc, viewShift(drawableSelection(data.pictures).view));
    ReleaseDC(data.visualPane, dc);
}

void drawCable(PSWData& data) {
    drawOnPane(data, [&](HDC dc, int) {
        DrawBMP(dc, kCablePiece, data.cable.previous.x, data.cable.previous.y);
        DrawBMP(dc, data.cable.packet, data.cable.position.x, data.cable.position.y);
    });
}

void drawPaper(PSWData& data, UINT frame) {
    drawOnPane(data, [&](HDC dc, int shift) {
        DrawBMP(dc, data.paper.backdrop, 74, shift);
        drawKeyedBitmap(dc, frame, 74, shift);
    });
}

void drawSleep(PSWData& data) {
    drawOnPane(data, [&](HDC dc, int shift) {
        DrawBMP(dc, data.sleep.backdrop, 86, 59 + shift);
        drawKeyedBitmap(dc, data.sleep.frame, 86, 59 + shift);
    });
}

void stopCable(PSWData& data, bool erase) {
    if (!data.cable.running) return;
    if (data.main) KillTimer(data.main, PSW_TIMER_CABLE);
    if (erase) {
        POINT at = data.cable.position;
        drawOnPane(data, [&](HDC dc, int) { DrawBMP(dc, kCablePiece, at.x, at.y); });
    }
    data.cable.clear();
}

void stopSleep(PSWData& data) {
    if (!data.sleep.running) return;
    if (data.main) KillTimer(data.main, PSW_TIMER_SLEEP);
    data.sleep.clear();
    repaintVisualPane(data);
}

// The packet runs while a document is sent and the printer is well; it starts again from the
// computer when the way to the printer changed.
void followSending(PSWData& data) {
    bool wanted = data.animation && data.main && !unsupported(data) && sendingJob(data).jobId != 0 &&
                  statusEntry(data.status.status).alarmClass == hub::kAlarmNormal;
    if (!wanted) {
        stopCable(data, true);
        return;
    }
    if (data.cable.running && data.cable.network == data.networkFlag) return;
    if (data.cable.running) stopCable(data, true);
    data.cable.start(data.networkFlag);
    SetTimer(data.main, PSW_TIMER_CABLE, kCablePeriod, CableTimerProc);
    drawCable(data);
}

void followSleep(PSWData& data) {
    bool wanted = data.animation && data.main && data.powerSave && data.status.status == kStatusPowerSave;
    if (!wanted) {
        stopSleep(data);
        return;
    }
    if (data.sleep.running) return;
    data.sleep.start(drawableSelection(data.pictures).paperInTray);
    SetTimer(data.main, PSW_TIMER_SLEEP, kSleepPeriod, SleepTimerProc);
    repaintVisualPane(data);
}

}  // namespace

void recomputePictureSelection(PSWData& data) {
    if (!data.items) return;
    data.pictures = selectPictures(hub::decodePrinterBinConfig(data.items->record(Item::PrinterBinConfig)),
                                   hub::decodePrinterOptConfig(data.items->record(Item::PrinterOptConfig)));
}

void stopPaperAnimation(PSWData& data) {
    if (data.main) KillTimer(data.main, PSW_TIMER_PAPER);
    bool shown = data.paper.backdrop != 0;
    data.paper.clear();
    if (shown) repaintVisualPane(data);
}

void redrawDuplexPicture(PSWData& data) {
    if (!data.items || unsupported(data) || drawableSelection(data.pictures).duplex != 1) return;
    std::optional<hub::PrintingStatusRecord> printing =
        hub::decodePrintingStatus(data.items->record(Item::PrintingStatus));
    bool working = printing && (printing->pictureBits & hub::kPrintingSecondDuplexPicture) != 0;
    drawOnPane(data, [&](HDC dc, int) { DrawBMP(dc, working ? 15012 : 15011, 151, 119); });
}

void updateCablePicture(PSWData& data) {
    if (!data.items) return;
    followSending(data);
}

void updatePaperPicture(PSWData& data) {
    if (!data.items) return;
    hub::PrintingJobRecord job = printingJob(data);
    bool hadPages = data.lastPrintedPages != 0;
    data.lastPrintedPages = job.document.jobId ? job.pagesPrinted : 0;
    if (job.document.jobId == 0) {
        // The document is done: its last sheet lies in the tray once, then the picture is still.
        if (data.main) KillTimer(data.main, PSW_TIMER_PAPER);
        UINT backdrop = data.paper.backdrop;
        if (UINT last = data.paper.finish()) {
            data.paper.backdrop = backdrop;
            drawPaper(data, last);
            data.paper.clear();
        }
        return;
    }
    if (job.pagesPrinted == 0 || !data.animation || !data.main || unsupported(data)) return;
    data.paper.start(hadPages);
    SetTimer(data.main, PSW_TIMER_PAPER, kPaperPeriod, PaperTimerProc);
    drawPaper(data, data.paper.frame);
}

void setWarmupPossible(PSWData& data, bool possible) {
    // The printer sleeps while it may be woken; the sleeping picture follows.
    data.powerSave = possible;
    followSleep(data);
}

void followStatusForPictures(PSWData& data, const hub::CurrentStatusRecord& record, DWORD oldStatus) {
    DWORD status = data.status.status;
    // Sheets come out while the printer prints or is ready; any other new status ends them.
    if (status != oldStatus && status != kStatusPrinting && status != kStatusReady) stopPaperAnimation(data);
    bool sleeping = record.bit(2, 6);
    if (!sleeping || status == kStatusWarmingUp || status == kStatusPrinting)
        data.powerSave = false;
    else if (status != kStatusUnsupported)
        data.powerSave = true;
}

void refreshPictureAnimations(PSWData& data) {
    if (!data.items) return;
    if (!data.animation) {
        stopPictureAnimations(data);
        repaintVisualPane(data);
        return;
    }
    followSending(data);
    followSleep(data);
}

void stopPictureAnimations(PSWData& data) {
    if (data.main)
        for (UINT_PTR timer : {PSW_TIMER_CABLE, PSW_TIMER_PAPER, PSW_TIMER_SLEEP})
            KillTimer(data.main, timer);
    data.cable.clear();
    data.paper.clear();
    data.sleep.clear();
}

}  // namespace lampwin

INKW_EXPORT VOID CALLBACK CableTimerProc(HWND hWnd, UINT, UINT_PTR, DWORD) {
    lampwin::guarded("CableTimerProc", 0, [&] {
        lampwin::PSWData* data = lampwin::pswDataOf(hWnd);
        if (!data || !data->cable.running) return 0;
        data->cable.tick();
        lampwin::drawCable(*data);
        return 0;
    });
}

INKW_EXPORT VOID CALLBACK PaperTimerProc(HWND hWnd, UINT, UINT_PTR, DWORD) {
    lampwin::guarded("PaperTimerProc", 0, [&] {
        lampwin::PSWData* data = lampwin::pswDataOf(hWnd);
        if (!data || !data->paper.running) return 0;
        if (!data->paper.tick()) KillTimer(hWnd, lampwin::PSW_TIMER_PAPER);
        lampwin::drawPaper(*data, data->paper.frame);
        return 0;
    });
}

INKW_EXPORT VOID CALLBACK SleepTimerProc(HWND hWnd, UINT, UINT_PTR, DWORD) {
    lampwin::guarded("SleepTimerProc", 0, [&] {
        lampwin::PSWData* data = lampwin::pswDataOf(hWnd);
        if (!data || !data->sleep.running) return 0;
        data->sleep.tick();
        lampwin::drawSleep(*data);
        return 0;
    });
}
