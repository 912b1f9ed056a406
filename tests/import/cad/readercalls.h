// The calls the import readers made since the last reset, as "name(path)" (or the name alone
// where the reader's message does not name the file), for the tests of the commands that hand
// files to them. Every reader is real: each is recognised by its closing message.
#pragma once

#include "platform/dialogs.h"
#include "shared/drawingname.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"

#include <string>
#include <vector>

namespace qmtest {

inline std::vector<std::string> importReaderCalls() {
    std::vector<std::string> calls;
    // The DXF import's closing message box names the file it read: "Reading file <path> finished",
    // or, where nothing came in, the path on a line of its own before "no data in file".
    const std::string reading = startup::languageText(180) + " ";
    for (const platform::ShownMessage& m : platform::shownMessages) {
        if (m.title != "DXF import") continue;
        // Its first line; what was left out follows on lines of their own.
        const std::string first = m.text.substr(0, m.text.find("\r\n"));
        if (m.text.compare(first.size(), 17, "\r\nno data in file") == 0) {
            calls.push_back("importDxf(" + first + ")");
            continue;
        }
        if (m.text.rfind(reading, 0) != 0) continue;
        const size_t end = first.find_last_of(' ');
        const size_t to = end > reading.size() && first[end - 1] == ' ' ? end - 1 : end;
        calls.push_back("importDxf(" + first.substr(reading.size(), to - reading.size()) + ")");
    }
    // The PostScript import's closing question asks whether to keep its log open.
    for (const startup::UserMessageCall& c : startup::userMessageCalls) {
        if (c.caption == "Import HPGL format") calls.push_back("importHpgl");
        if (c.caption == "Import DesignCAD format") calls.push_back("importDesignCad");
        if (c.caption == "Import PostScript" && c.mode == startup::messageNoYes)
            calls.push_back("importPostScriptFile(" + files::selectedFilePath + ")");
    }
    return calls;
}

} // namespace qmtest
