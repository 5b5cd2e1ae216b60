// Tests of the status window's help, through the loaded plug-in.
#include "plugin_fixture.h"
