// The working record, its snapshot, the change-mark rules and the modified test.
#include "rpsettings.h"

#include <algorithm>

void CRPSettings::Clear() {
    m_working.reset();
    m_snapshot.reset();
}

bool CRPSettings::AcceptRead(std::span<const BYTE> bytes, bool validateDuplex) {
    auto record = std::make_unique<CRPVariables>();
    if (!record->Assign(bytes) || !RPValidate(*record, validateDuplex)) {
        Clear();
        return false;
    }
    m_snapshot = std::make_unique<CRPVariables>(*record);
    record->SetAllMarks(0);
    m_working = std::move(record);
    UpdateModified();
    return true;
}

void CRPSettings::CreateRecords() {
    if (!m_working) m_working = std::make_unique<CRPVariables>();
    if (!m_snapshot) m_snapshot = std::make_unique<CRPVariables>();
}

void CRPSettings::LoadDefaults(std::span<const LONG> emulations, std::span<const RPOptionEntry> options) {
    if (!m_working) return;
    RPLoadDefaults(*m_working, emulations, options);
    UpdateModified();
}

void CRPSettings::CopyWorkingToSnapshot() {
    if (!m_working) return;
    m_snapshot = std::make_unique<CRPVariables>(*m_working);
    UpdateModified();
}

void CRPSettings::AcceptWrite() {
    if (!m_working) return;
    m_snapshot = std::make_unique<CRPVariables>(*m_working);
    m_snapshot->SetAllMarks(0xFF);
}

void CRPSettings::UpdateModified() {
    if (!m_working || !m_snapshot) return;
    m_modified = RPRecordsDiffer(*m_working, *m_snapshot);
}

bool RPRecordsDiffer(const CRPVariables& working, const CRPVariables& snapshot) {
    if (!std::equal(working.Data(), working.Data() + kRPFirstFlagByte, snapshot.Data())) return true;
    for (int i = 0; i < kRPFlagByteCount; ++i) {
        const auto flag = static_cast<RPFlagByte>(kRPFirstFlagByte + 2 * i);
        const BYTE marks = static_cast<BYTE>(snapshot.GetMark(flag) & working.GetMark(flag));
        if ((working.GetByte(flag) & marks) != (snapshot.GetByte(flag) & marks)) return true;
    }
    return false;
}
