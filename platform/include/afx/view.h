// Views: windows that show a document. A view hands commands it does not handle to its document.
#pragma once
#include "wnd.h"

class CDocument;
struct CCreateContext;

class CView : public CWnd {
public:
    ~CView() override;
    CDocument* GetDocument() const { return m_pDocument; }

    // Called once the frame is built, before it is shown; the base brings the view up to date.
    virtual void OnInitialUpdate();
    // The document changed (UpdateAllViews); the base repaints.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // Creates the view's window in its frame and joins the document of the context.
    virtual BOOL Create(CWnd* pParentWnd, UINT nID, CCreateContext* pContext);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;

protected:
    void PostNcDestroy() override;
    CDocument* m_pDocument = nullptr;
    friend class CDocument;
};

// A view whose window is a form: a child dialog on a dialog template. Its controls' commands
// reach the view first.
class CFormView : public CView {
public:
    explicit CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}
    BOOL Create(CWnd* pParentWnd, UINT nID, CCreateContext* pContext) override;
    // Sizes the frame so that its client area (less its control bars) holds the whole form.
    void ResizeParentToFit();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Keeps the control that has the focus, so that the form gives it back when it gets the focus
    // again (its frame was deactivated, a modal dialog came and went).
    void SaveFocusControl();
    UINT m_nIDTemplate;
    // The form's size in pixels, as its template gives it.
    SIZE m_sizeForm{0, 0};

protected:
    BOOL OnDialogMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    HWND m_hWndFocus = nullptr;
};
