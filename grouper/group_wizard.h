// The group printer wizard: creating a group printer or changing its members, on a thread of its
// own per start.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "wizard_context.h"

namespace grouper {

// Takes the member candidates and starts the wizard's thread. E_FAIL (after telling the user)
// when no printer can become a member, or when the thread cannot be started.
HRESULT startGroupWizard(WizardMode mode, HWND owner, const std::string& groupName, HINSTANCE module);

// The context of one start with its candidates taken from a fresh survey; nullptr after telling
// the user when there is no candidate.
std::unique_ptr<WizardContext> makeWizardContext(WizardMode mode, HWND owner, const std::string& groupName,
                                                 HINSTANCE module);

// The sheet's title: the creating title, or the editing title with the group printer's name.
std::string wizardTitle(const WizardContext& context);

// What the wizard's thread does: brings an open wizard of the same title forward, or shows the
// sheet and returns when it closes.
void runWizard(WizardContext& context);

}  // namespace grouper
