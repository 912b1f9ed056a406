// The hooks through which a lower layer starts something above it, all set in one place at
// start-up (and by the test environment after every reset): the command runner for the dialogs'
// forms, the import dialog for the open dialog, the backup preview for the message dialog, the
// plotter's cut-path filter behind the move sink and the text engine behind the renderer's text
// figures.
#pragma once

namespace startup {

void installHooks();

} // namespace startup
