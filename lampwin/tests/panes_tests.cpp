// Tests of the status window's panes, through the loaded plug-in.
#include "plugin_fixture.h"
