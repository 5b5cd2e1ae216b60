// Control bars of the document/view framework: tool bar and status bar.
#pragma once
#include "afxwin.h"
#include "afx/controlbar.h"
