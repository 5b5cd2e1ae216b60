// The document's two copies of the panel settings: the working record the pages edit and a write
// sends, and the snapshot of what the printer last held, which decides whether there is anything
// unsaved. Both are absent until the first read or the first loading of the defaults.
#pragma once
#include <memory>
#include <span>

#include "rpvariables.h"

class CRPSettings {
public:
    bool HasRecord() const { return m_working != nullptr; }
    CRPVariables* Working() { return m_working.get(); }
    const CRPVariables* Working() const { return m_working.get(); }
    const CRPVariables* Snapshot() const { return m_snapshot.get(); }

    // Forgets both copies, as a new read does before it starts.
    void Clear();

    // A record just read from the printer. It replaces both copies only when it is 160 bytes and
    // valid; then the working copy's marks are cleared, so that nothing is applied until edited,
    // and the snapshot keeps the marks as read. On refusal both copies are gone, so that the pages
    // never show an invalid record. Runs the modified test.
    bool AcceptRead(std::span<const BYTE> bytes, bool validateDuplex);

    // Creates both copies when there are none yet (a printer that can only be written).
    void CreateRecords();
    // The factory defaults into the existing working record (nothing happens without one); every
    // mark is set, so that a following write applies every flag bit. Runs the modified test.
    void LoadDefaults(std::span<const LONG> emulations, std::span<const RPOptionEntry> options);
    // Takes the working record as the snapshot too (after the defaults of a write-only printer).
    void CopyWorkingToSnapshot();

    // A write that the printer accepted: the snapshot becomes the working record with every
    // mark set; the working marks stay. The document's modified flag is cleared by the caller.
    void AcceptWrite();

    // The modified test; leaves the flag alone when either copy is absent.
    void UpdateModified();
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

private:
    std::unique_ptr<CRPVariables> m_working;
    std::unique_ptr<CRPVariables> m_snapshot;
    bool m_modified = false;
};

// The comparison behind the modified test: the 32-bit part byte for byte, then each flag byte
// on the bits that both copies mark.
bool RPRecordsDiffer(const CRPVariables& working, const CRPVariables& snapshot);
