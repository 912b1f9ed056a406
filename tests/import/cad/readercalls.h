// The calls the import readers recorded since the last reset, as "name(path)", for the tests of
// the commands that hand files to them.
#pragma once

#include "import/cad/dxfimport.h"
#include "shared/drawingname.h"
#include "shared/usermessage.h"

#include <string>
#include <utility>
#include <vector>

namespace qmtest {

inline std::vector<std::string> importReaderCalls() {
    std::vector<std::string> calls;
    const std::pair<const std::vector<std::string>*, const char*> readers[] = {
        {&cad::importDxfCalls, "importDxf"},
    };
    for (const auto& [paths, name] : readers)
        for (const std::string& path : *paths)
            calls.push_back(std::string(name) + "(" + path + ")");
    // The plot-file, DesignCAD and PostScript imports are real: each shows its closing message
    // once per file read (the PostScript import's asks whether to keep its log open).
    for (const startup::UserMessageCall& c : startup::userMessageCalls) {
        if (c.caption == "Import HPGL format") calls.push_back("importHpgl");
        if (c.caption == "Import DesignCAD format") calls.push_back("importDesignCad");
        if (c.caption == "Import PostScript" && c.mode == startup::messageNoYes)
            calls.push_back("importPostScriptFile(" + files::selectedFilePath + ")");
    }
    return calls;
}

} // namespace qmtest
