// Documents: the data of a program, shown by its views. A document keeps its title (which its
// frames show), its modified flag and its views, and tells them of changes.
#pragma once
#include <string>
#include <vector>

#include "cmdtarget.h"

class CView;
class CDocTemplate;

class CDocument : public CCmdTarget {
public:
    ~CDocument() override;

    const std::string& GetTitle() const { return m_strTitle; }
    // Sets the title and brings the titles of the document's frames up to date.
    virtual void SetTitle(LPCSTR lpszTitle);
    const std::string& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(LPCSTR lpszPathName);

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    const std::vector<CView*>& Views() const { return m_viewList; }
    // Tells every view but pSender of a change; lHint and pHint say what changed.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
    void UpdateFrameCounts();

    // A new, empty document (FileNew); FALSE refuses it.
    virtual BOOL OnNewDocument();
    // The document of a path (FileOpen); FALSE when it cannot be opened.
    virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
    virtual void OnCloseDocument();
    // Asked before a frame of the document closes: FALSE keeps it open. The base has nothing to
    // save and allows the close.
    virtual BOOL SaveModified() { return TRUE; }
    virtual void DeleteContents() {}

    CDocTemplate* m_pDocTemplate = nullptr;

protected:
    std::string m_strTitle;
    std::string m_strPathName;
    BOOL m_bModified = FALSE;
    std::vector<CView*> m_viewList;
};
