// Command targets: objects that handle commands (menu, tool bar, accelerator) and tell their
// enable and check states. A command goes to the first target of the route that handles it.
#pragma once
#include <new>

#include "object.h"

// The codes of OnCmdMsg: run the command, or fill the CCmdUI given as pExtra with its state.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (-1)

class CCmdUI;

// Passed as pExtra with CN_COMMAND to ask only whether a target has a handler, without running it.
#define AFX_CMD_PROBE (reinterpret_cast<void*>(static_cast<INT_PTR>(-1)))

class CCmdTarget : public CObject {
public:
    // TRUE when this target handled the command (or, with AFX_CMD_PROBE, would handle it).
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra);
};

// A command table for a target: each entry runs onCommand for commands first..last and asks
// onUpdate (when given) for their state. AfxDispatchCommand walks a table for OnCmdMsg.
template <class T>
struct AFX_COMMAND_ENTRY {
    UINT nFirst;
    UINT nLast;
    void (T::*pfnCommand)(UINT nID);
    void (T::*pfnUpdate)(CCmdUI* pCmdUI);
};

template <class T, size_t N>
BOOL AfxDispatchCommand(T* target, const AFX_COMMAND_ENTRY<T> (&table)[N], UINT nID, int nCode,
                        void* pExtra) {
    for (const AFX_COMMAND_ENTRY<T>& e : table) {
        if (nID < e.nFirst || nID > e.nLast) continue;
        if (nCode == CN_UPDATE_COMMAND_UI) {
            if (!e.pfnUpdate) continue;
            (target->*e.pfnUpdate)(static_cast<CCmdUI*>(pExtra));
            return TRUE;
        }
        if (nCode != CN_COMMAND || !e.pfnCommand) continue;
        if (pExtra != AFX_CMD_PROBE) (target->*e.pfnCommand)(nID);
        return TRUE;
    }
    return FALSE;
}
