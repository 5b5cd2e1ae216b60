// Resource numbers of the printer folder extension.
#pragma once

#define IDI_FOLDER 101
#define IDI_LOCAL 111
#define IDI_NETWORK 121

#define IDM_ELEMENT 5003
#define IDC_ELEMENT_OPEN 100
#define IDS_ELEMENT_OPEN_HELP 5100

#define IDR_FLDFOLDER 201
#define IDR_FLDLOCALFOLDER 202
#define IDR_FLDNETWORKFOLDER 203
