// Windows of the framework: a C++ object attached to a window handle, which receives the
// window's messages through WindowProc. Windows the framework creates, dialogs and form views
// included, find their object through the window.
#pragma once
#include <string>

#include "cmdtarget.h"

class CFrameWnd;
class CWnd;

// Tells a caller whether a window object was deleted (as frames and views delete themselves when
// their window ends) while the watch lived.
class CWndDeletionWatch {
public:
    explicit CWndDeletionWatch(CWnd* pWnd);
    ~CWndDeletionWatch();
    CWndDeletionWatch(const CWndDeletionWatch&) = delete;
    CWndDeletionWatch& operator=(const CWndDeletionWatch&) = delete;
    bool Deleted() const { return m_bDeleted; }

private:
    CWnd* m_pWnd;
    bool m_bDeleted = false;
};

class CWnd : public CCmdTarget {
public:
    HWND m_hWnd = nullptr;

    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The object attached to a window, or NULL.
    static CWnd* FromHandlePermanent(HWND hWnd);
    HWND GetSafeHwnd() const { return m_hWnd; }
    // True once a window was attached to this object (it then ends with the window).
    bool EverAttached() const { return m_bEverAttached; }

    // Creates the window with the framework's class (lpszClassName NULL) or a registered one.
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT_PTR nIDorHMenu, LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, UINT_PTR nIDorHMenu, LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // A command from a menu, an accelerator or a control: routed through OnCmdMsg.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Keys and accelerators before the message is dispatched; TRUE when it was handled.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Called after the window is gone; frames delete themselves here.
    virtual void PostNcDestroy() {}

    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL UpdateWindow() { return ::UpdateWindow(m_hWnd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    void SetWindowText(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }
    std::string GetWindowText() const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::PostMessageA(m_hWnd, message, wParam, lParam);
    }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    HWND GetDlgItem(int nID) const { return ::GetDlgItem(m_hWnd, nID); }
    // The frame this window is in (itself not counted), or NULL.
    CFrameWnd* GetParentFrame() const;
    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // The procedure of windows created by the framework, and of its dialogs.
    static LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // For dialogs: the message as the dialog manager gives it; TRUE when handled, with the
    // answer in *pResult.
    virtual BOOL OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // WM_INITDIALOG of a dialog or form; TRUE lets the dialog manager set the focus.
    virtual BOOL OnInitDialog() { return TRUE; }
    // Attaches this object to a window; FALSE when either is attached already.
    BOOL Attach(HWND hWnd);
    HWND Detach();
    // Marks this object as the one the next window created by this thread belongs to.
    void HookCreation();

    bool m_bDialog = false;
    bool m_bEverAttached = false;
    bool* m_pbDeleted = nullptr;
    friend class CWndDeletionWatch;
};
