// Importing a DXF file: its drawing is written into the temporary drawing file "zzdxftmp.qlo" in
// the current folder, which the import command then loads.
// For now only the calls are recorded and nothing is read; the reader follows.
#pragma once

#include <string>
#include <vector>

namespace cad {

// Every path handed to importDxf since the last reset, in order.
extern std::vector<std::string> importDxfCalls;

void resetImportDxf();

void importDxf(const std::string& path);

} // namespace cad
