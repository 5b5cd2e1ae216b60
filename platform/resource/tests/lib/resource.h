// Numbers of the resources in testlib.rc.
#pragma once

#define IDS_LIB_NAME 1
#define IDS_LIB_ONLY 2
