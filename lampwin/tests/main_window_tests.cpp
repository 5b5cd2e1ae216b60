// Tests of the status window frame (layout, settings, messages), through the loaded plug-in.
#include "plugin_fixture.h"
