// The warm-up error dialog (690): a warm-up could not be started.
#pragma once
#include "psw_data.h"

namespace lampwin {

// Shows the dialog, or brings the open one to the front.
void showWarmupError(PSWData& data);

}  // namespace lampwin
