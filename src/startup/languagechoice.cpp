#include "startup/languagechoice.h"

#include "shared/inputstate.h"
#include "shared/messages.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "startup/menustart.h"

namespace startup {

namespace {

std::string languageFile(const char* kind, const std::string& code) {
    return kind + code + ".ini";
}

void showProgressLine(const std::string& line) {
    infobox.caption += line + crlf;
    repaintMenustart();
}

} // namespace

void Taalbutton_Click() {
    startbutton.enabled = false;
    plotterbutton.enabled = false;
    Taalbutton.enabled = false;
    taalinfolabel.visible = true;
    fillLanguageList(platform::listFolder(".", "QLOTXT??.ini"));
    talen.visible = true;
    menustartFocus = "talen";
    repaintMenustart();
}

void fillLanguageList(const std::vector<std::string>& textFileNames) {
    // Emptied first, so a language whose files were removed is no longer offered, and as long as
    // the listing: every language file is listed.
    talen.clear();
    for (const std::string& name : textFileNames) talen.entries.push_back(name.substr(6, 2));
    for (size_t k = 0; k + 1 < talen.entries.size(); ++k)
        if (talen.entries[k] > talen.entries[k + 1]) std::swap(talen.entries[k], talen.entries[k + 1]);
}

void talen_Click() {
    const std::string code = plot::selectedEntry(talen);
    talen.visible = false;
    infobox.visible = true;
    if (!code.empty()) {
        const std::string texts = languageFile("QLOTXT", code), menus = languageFile("QLOMN1", code);
        std::string help = languageFile("QLOHLP", code), helpName = code;
        if (!platform::fileExists(help)) {
            help = languageFile("QLOHLP", "EN");
            helpName = "ENGLISH";
        }
        try {
            // All three are looked for before the first is copied, so a language that lacks one
            // leaves the language in use whole.
            for (const std::string& file : {texts, help, menus})
                if (!platform::fileExists(file)) platform::raiseError(platform::errFileNotFound, file);
            infobox.caption.clear();
            showProgressLine("copy " + code + " language file");
            platform::copyFile(texts, languageTextFile);
            showProgressLine("copy " + helpName + " HELP file");
            platform::copyFile(help, helpTextFile);
            showProgressLine("copy " + code + " menu file");
            platform::copyFile(menus, menuTextFile);
            commands::pause(menustartPauseTenths);
        } catch (const platform::RuntimeError& e) {
            commands::showMessage(-1, "The " + code + " language cannot be chosen: " + e.what());
        }
    }
    cancelbutton_Click();
}

} // namespace startup
