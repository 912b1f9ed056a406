// The number form of the C library under Qt: the application object sets every locale category
// from the user's environment when it is made, so on a desktop with a decimal comma printf and
// strtod (ours and the libraries' we call, such as the metafile converter's SVG) would write and
// read "1,5". Every place that makes an application object calls this right after.
#pragma once

namespace platform {

// Puts LC_NUMERIC back to "C"; the other categories keep the user's settings.
void keepCNumberFormat();

} // namespace platform
