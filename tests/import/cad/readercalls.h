// The calls the import readers recorded since the last reset, as "name(path)", for the tests of
// the commands that hand files to them.
#pragma once

#include "import/cad/designcadimport.h"
#include "platform/dialogs.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "import/postscript/postscriptimport.h"

#include <string>
#include <utility>
#include <vector>

namespace qmtest {

inline std::vector<std::string> importReaderCalls() {
    std::vector<std::string> calls;
    const std::pair<const std::vector<std::string>*, const char*> readers[] = {
        {&postscript::importPostScriptFileCalls, "importPostScriptFile"},
        {&cad::importDesignCadCalls, "importDesignCad"},
    };
    for (const auto& [paths, name] : readers)
        for (const std::string& path : *paths)
            calls.push_back(std::string(name) + "(" + path + ")");
    // The DXF import is real: its closing message box names the file it read.
    const std::string reading = startup::languageText(180) + " ";
    for (const platform::ShownMessage& m : platform::shownMessages) {
        if (m.title != "DXF import" || m.text.rfind(reading, 0) != 0) continue;
        const size_t end = m.text.find_last_of(' ');
        const size_t to = end > reading.size() && m.text[end - 1] == ' ' ? end - 1 : end;
        calls.push_back("importDxf(" + m.text.substr(reading.size(), to - reading.size()) + ")");
    }
    // The plot-file import is real: it shows its closing message once per file read.
    for (const startup::UserMessageCall& c : startup::userMessageCalls)
        if (c.caption == "Import HPGL format") calls.push_back("importHpgl");
    return calls;
}

} // namespace qmtest
