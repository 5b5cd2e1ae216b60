// The document/view framework: program, document templates, documents, frames, views, dialogs,
// command routing and command-line parsing.
#pragma once
#include "windows.h"
#include "commctrl.h"

#include "afx/object.h"
#include "afx/cmdtarget.h"
#include "afx/cmdui.h"
#include "afx/cmdline.h"
#include "afx/wnd.h"
#include "afx/dataexchange.h"
#include "afx/dialog.h"
#include "afx/document.h"
#include "afx/view.h"
#include "afx/framewnd.h"
#include "afx/doctemplate.h"
#include "afx/winapp.h"
