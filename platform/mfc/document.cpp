// Documents: title, modified flag, views.
#include <afxwin.h>

#include <algorithm>

CDocument::~CDocument() {
    for (CView* view : m_viewList) view->m_pDocument = nullptr;
}

void CDocument::SetTitle(LPCSTR lpszTitle) {
    m_strTitle = lpszTitle ? lpszTitle : "";
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCSTR lpszPathName) {
    m_strPathName = lpszPathName ? lpszPathName : "";
    // A document that named itself while opening keeps its own title.
    if (m_strTitle.empty()) SetTitle(m_strPathName.c_str());
}

void CDocument::AddView(CView* pView) {
    if (!pView || std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end()) return;
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView) {
    std::erase(m_viewList, pView);
    if (pView && pView->m_pDocument == this) pView->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    // A view may leave while the others are told: walk a copy.
    std::vector<CView*> views = m_viewList;
    for (CView* view : views)
        if (view != pSender && std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end())
            view->OnUpdate(pSender, lHint, pHint);
}

void CDocument::UpdateFrameCounts() {
    for (CView* view : m_viewList)
        if (CFrameWnd* frame = view->GetParentFrame()) frame->OnUpdateFrameTitle(TRUE);
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName) {
    // Documents of this framework read their own data in their override; reading a file
    // through serialization is not built.
    (void)lpszPathName;
    return FALSE;
}

void CDocument::OnCloseDocument() {
    std::vector<CFrameWnd*> frames;
    for (CView* view : m_viewList)
        if (CFrameWnd* frame = view->GetParentFrame();
            frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    for (CFrameWnd* frame : frames) frame->DestroyWindow();
    DeleteContents();
    if (auto* single = dynamic_cast<CSingleDocTemplate*>(m_pDocTemplate)) single->RemoveDocument(this);
    delete this;
}
