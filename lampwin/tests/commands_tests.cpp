// Tests of the status window's commands, through the loaded plug-in.
#include "plugin_fixture.h"
