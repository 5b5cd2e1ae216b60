// Document templates: the template's string, and making the document, frame and view of a
// single-document program.
#include <afxwin.h>

// Builds a program's document, frame and view from runtime classes and one resource number.
// OpenDocumentFile drives the rest: it reuses or creates the single document, finds or creates its
// frame, loads or resets the document, and then shows the frame. The template deletes the document
// it still holds, so a document that closes itself must first leave through RemoveDocument.
CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                           const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource),
      m_pDocClass(pDocClass),
      m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass) {}

void CDocTemplate::LoadTemplate() { m_strDocStrings = AfxLoadString(m_nIDResource); }

BOOL CDocTemplate::GetDocString(std::string& rString, DocStringIndex index) const {
    std::string strings = m_strDocStrings.empty() ? AfxLoadString(m_nIDResource) : m_strDocStrings;
    size_t start = 0;
    // Skips one newline per index. With "Paint\nDrawing", index 1 moves start to 6 and yields
    // "Drawing"; index 2 finds no further newline and fails.
    for (int i = 0; i < index; ++i) {
        size_t next = strings.find('\n', start);
        if (next == std::string::npos) {
            rString.clear();
            return FALSE;
        }
        start = next + 1;
    }
    // Without another newline the count is larger than the text, and substr stops at the end.
    rString = strings.substr(start, strings.find('\n', start) - start);
    return TRUE;
}

CDocument* CDocTemplate::CreateNewDocument() {
    if (!m_pDocClass) return nullptr;
    CObject* object = m_pDocClass->CreateObject();
    auto* doc = dynamic_cast<CDocument*>(object);
    // The cast gives null both for a failed creation and for an object of the wrong class;
    // deleting null does nothing.
    if (!doc) {
        delete object;
        return nullptr;
    }
    doc->m_pDocTemplate = this;
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc) {
    if (!m_pFrameClass) return nullptr;
    CObject* object = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = pDoc;
    // LoadFrame sends WM_CREATE before it returns, so this local context lives long enough for the
    // frame to create its view.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;  // the frame object is gone
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    if (pFrame) pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

CSingleDocTemplate::~CSingleDocTemplate() { delete m_pOnlyDoc; }

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
    if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible) {
    bool createdDoc = false;
    CDocument* doc = m_pOnlyDoc;
    if (!doc) {
        doc = CreateNewDocument();
        if (!doc) return nullptr;
        m_pOnlyDoc = doc;
        createdDoc = true;
    }
    CFrameWnd* frame = nullptr;
    // A document that already has a view keeps its frame, so opening another file reuses the
    // window.
    if (!doc->Views().empty()) frame = doc->Views().front()->GetParentFrame();
    bool createdFrame = false;
    if (!frame) {
        frame = CreateNewFrame(doc);
        if (!frame) {
            if (createdDoc) {
                m_pOnlyDoc = nullptr;
                delete doc;
            }
            return nullptr;
        }
        createdFrame = true;
    }

    BOOL opened;
    if (!lpszPathName) {
        std::string name;
        // An empty string list still succeeds for index 0, hence the separate check for an empty
        // name.
        if (GetDocString(name, docName) && !name.empty()) doc->SetTitle(name.c_str());
        opened = doc->OnNewDocument();
    } else {
        opened = doc->OnOpenDocument(lpszPathName);
        if (opened) doc->SetPathName(lpszPathName);
    }
    if (!opened) {
        // Nothing half-made stays: a frame made for this document goes, and so does a new document.
        if (createdFrame) frame->DestroyWindow();
        // A document that existed before this call stays in place even though the call returns
        // null.
        if (createdDoc) {
            m_pOnlyDoc = nullptr;
            delete doc;
        }
        return nullptr;
    }

    CWinApp* app = AfxGetApp();
    // This must come before InitialUpdateFrame, which applies the program's show command only to
    // the frame registered as main window.
    if (createdFrame && app && !app->m_pMainWnd) app->m_pMainWnd = frame;
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
