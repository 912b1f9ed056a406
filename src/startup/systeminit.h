// The start of the program's shared settings: every setting's start value, the data folders made
// on first use, a new drawing, the start-up settings file and the tool bar's captions.
#pragma once

namespace startup {

// Gives every shared setting its start value, makes the data folders that are missing (with the
// samples and two client folders on first use, and the program folder's stroke-font folder with
// the shipped fonts when it lacks one), starts a new drawing, reads "startup.ini",
// applies the saved display unit and captions the tool bar's texts from language text 4. Each
// step shows its progress line ("loading fonts 1  " .. "loading fonts 6  ") after the text the
// start dialog's infobox held. Runs after the language texts are loaded without unit names and
// before the menus; a folder or file that cannot be made or read raises the run-time error.
void initSystemVariables();

} // namespace startup
