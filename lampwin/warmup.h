// The warm-up command (117): it asks a printer in power save to warm up, and reads the answer.
#pragma once
#include "psw_data.h"

namespace lampwin {

// Command 117: writes "OppPowerSaveMode" asynchronously; while the answer is awaited the command
// is checked and disabled. A request that cannot be made shows the warm-up error dialog.
void startWarmup(PSWData& data);
// The answer (WM_USER + 103): a failed warm-up of a printer still in power save shows the error
// dialog; then the window reads "PowerSaveEnd" again.
void onWarmupAnswer(PSWData& data);
// After each evaluation: enabled while the printer sleeps and the status is no error, otherwise
// off if it was enabled; a request awaiting its answer keeps the command as it is.
void refreshWarmupCommand(PSWData& data);

}  // namespace lampwin
