// What a printer read over IPP said, as the stand-in's items carry it: the "CurrentStatus" words
// from printer-state, printer-state-reasons, printer-is-accepting-jobs and the jobs; the paper
// sources from printer-input-tray and media-col-ready; options from sides and markers; the queue
// from Get-Jobs. Only what the printer said is told: an unknown place is -1, an unknown source 0.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "ipp_client.h"
#include "world.h"

namespace stathub {

// Replaces the printer's state by what the observation found (a printer that did not answer, or
// answered with a refusal, keeps its trays and options but no status or jobs of its own).
void applyObservation(Printer& printer, const ipp::Observation& o);

// The state of a printer added for an IPP address, before its first answer: "being obtained".
void markUnobserved(Printer& printer);

// The records that a printer read over IPP serves in its own way; nothing for the rest.
std::optional<std::vector<BYTE>> ippItem(const Printer& printer, const std::string& item);

// Reads a printer read over IPP cannot answer (reprint spool, panel settings): the code, else 0.
LONG ippRefusesRead(const std::string& item);

// The number of a DMPAPER paper size for a PWG media name ("iso_a4_210x297mm" is 9), 0 unknown.
WORD paperOfMedia(const std::string& pwgName);

}  // namespace stathub
