/*
 * Fills the number boxes of the message dialog, reacts to their spinners and to a box losing the
 * focus, and turns the texts into an answer. The state lives in the shared usermsg controls as
 * text, so a step parses a caption with vb::val and writes text back. setUpValueFrame comes first,
 * then rememberCopyStart takes the start values on which the percentages rest, and the event
 * handlers work from those. valueFramesOnFirstButton passes the boxes on through the button
 * captions, and handBackValueFrames, run last, can still turn the answer into a cancel.
 */
#include "shared/valueframes.h"

#include "platform/vbrules.h"
#include "shared/backuppreview.h"
#include "shared/languagetexts.h"
#include "shared/units.h"
#include "shared/usermessage.h"

#include <cmath>

namespace startup {

namespace {

constexpr const char* okCaption = " OK ";
constexpr int16_t textCancel = 32;
constexpr int16_t textAngle = 758;
constexpr int32_t rotateLimit = 360, rotateStep = 45;
constexpr double largestRepeat = 2000;
constexpr double largestSizeCm = 2000;
constexpr size_t shortestBackupEntry = 20;
constexpr size_t backupNameAt = 27; // 0-based: position 28 of the entry
constexpr int16_t mirrorLeftRight = 0, mirrorTopBottom = 10;

bool isCopyLayout(int32_t layout) {
    return layout == messageCopyOffset || layout == messageStepRepeat || layout == messageSize ||
           layout == messageMoveOffset;
}

bool sizeLayout() {
    return dialogMode == messageSize;
}

std::string numberText(double v) {
    return vb::strDouble(v);
}

std::string cutAtPercent(const std::string& s) {
    // Without a percent sign find gives npos and the whole text comes back, so "50", "50%" and "50
    // %" all parse alike afterwards.
    return s.substr(0, s.find('%'));
}

// The copy frame's boxes by axis.
struct Axis {
    DialogControl& value;
    DialogControl& repeat;
    double start;
};
// The Axis holds references, so writing through it changes the form's own boxes, while start is a
// copy of the remembered number.
Axis axisOf(bool x) {
    UsermsgControls& f = usermsg;
    return x ? Axis{f.xbox, f.repeatxbox, f.startX} : Axis{f.ybox, f.repeatybox, f.startY};
}

// The repeat box of layout 204 as the value box's percentage of its start value; a start value
// of 0 has no percentage and leaves it as it is.
void showPercentage(const Axis& a) {
    if (!sizeLayout() || a.start == 0) return;
    // Scaling by 10000 before rounding and by 100 after it keeps two decimals: value 1 with start
    // 3 gives 3333.33, then 3333, then 33.33.
    const double percent = vb::roundHalfEven(vb::val(a.value.caption) * 10000 / a.start) / 100;
    if (std::isfinite(percent)) a.repeat.caption = numberText(percent) + "%";
}

void stepValue(bool x, int direction) {
    const Axis a = axisOf(x);
    const double step = (displayUnitFactor == 2.54f || displayUnitFactor == 1.0f) ? 0.1 : 1;
    a.value.caption = numberText(vb::val(a.value.caption) + direction * step);
    showPercentage(a);
}

void stepPercentage(bool x, int direction) {
    if (!sizeLayout()) return;
    const Axis a = axisOf(x);
    const double v = vb::val(cutAtPercent(a.repeat.caption));
    const double d = direction;
    // The step size depends on the direction so that 10 and 100 act as borders: from 100, up goes
    // to 150 in steps of 50, but down goes to 90 in steps of 10. Likewise 10 goes up to 20 and
    // down to 9.
    const double s = v > 100 - d ? 50 : v > 10 - d ? 10 : 1;
    // Rounding to a whole number of steps first pulls odd values onto the grid: 37 going up is 3.7
    // tens, rounds to 4, and becomes 50.
    double p = (vb::roundHalfEven(v / s) + d) * s;
    // One percent is the floor, so stepping down cannot bring the size to zero or turn it
    // negative.
    if (p < 1) p = 1;
    a.repeat.caption = numberText(p) + " %";
    // The size is worked out from the start value rather than from the present one, so rounding
    // does not build up over many steps.
    a.value.caption = numberText(a.start / 100 * p);
}

void stepRotation(int direction) {
    int32_t& position = usermsg.rotatescrollValue;
    // The step continues from the scroll position, not from the text in the box, and stops at a
    // full turn either way: 360 stepped up stays 360.
    position = std::clamp(position + direction * rotateStep, -rotateLimit, rotateLimit);
    usermsg.gradenbox.caption = numberText(position);
    gradenbox_Change();
}

void valueBoxLeft(bool x) {
    const Axis a = axisOf(x);
    const double v = vb::val(a.value.caption);
    // Rewriting the parsed number tidies the typed text; a result that is not finite falls back to
    // the start value.
    a.value.caption = numberText(std::isfinite(v) ? v : a.start);
    showPercentage(a);
}

// The box means a percentage in layout 204 and a count elsewhere. With start 80, a typed "25"
// there sets the value box to 20 and becomes "25%"; as a count, "2.6" becomes "3".
void repeatBoxLeft(bool x) {
    const Axis a = axisOf(x);
    const double v = vb::val(cutAtPercent(a.repeat.caption));
    if (!std::isfinite(v)) {
        // An unusable entry returns to the neutral state: 100% with the start value restored, or a
        // count of 1.
        a.repeat.caption = sizeLayout() ? "100" : "1";
        if (!sizeLayout()) return;
        a.value.caption = numberText(a.start);
        a.repeat.caption += "%";
        return;
    }
    if (!sizeLayout()) {
        a.repeat.caption = numberText(vb::roundHalfEven(v));
        return;
    }
    a.value.caption = numberText(a.start / 100 * v);
    a.repeat.caption = cutAtPercent(a.repeat.caption) + "%";
}

void showCopyFrame(int32_t layout) {
    UsermsgControls& f = usermsg;
    f.kopieframe.visible = f.kopieframe.enabled = true;
    const bool repeats = layout == messageStepRepeat || layout == messageSize;
    f.repeatxbox.visible = f.repeatybox.visible = repeats;
    f.percentXscroll.visible = f.percentYscroll.visible = layout == messageSize;
    if (layout == messageSize) f.repeatxbox.caption = f.repeatybox.caption = "100%";
    f.Shape = {true, layout != messageSize, layout == messageStepRepeat, layout == messageStepRepeat,
               layout == messageStepRepeat, layout == messageStepRepeat};
    f.Line7 = layout == messageCopyOffset || layout == messageMoveOffset;
}

void replaceFirst(std::string& s, char from, char to) {
    if (const size_t p = s.find(from); p != std::string::npos) s[p] = to;
}

} // namespace

void firstCommaToPoint(std::string& text) {
    replaceFirst(text, ',', '.');
}

std::string typedValue(std::string text) {
    replaceFirst(text, ',', '.');
    // "(22,5)" has become "(22.5)" by now and ends as "22.5 ": the leading blank goes, the one
    // left by the closing bracket stays.
    if (const size_t open = text.find('('); open != std::string::npos) {
        text[open] = ' ';
        replaceFirst(text, ')', ' ');
        text = withoutLeadingBlanks(text);
    }
    return text;
}

// The two strings go in holding the texts for the value boxes and come out holding the button
// captions, so the boxes must be filled before the strings are overwritten. A layout without a
// frame returns early with both untouched.
void setUpValueFrame(int32_t layout, std::string& button1, std::string& button2) {
    UsermsgControls& f = usermsg;
    if (!isCopyLayout(layout) && layout != messageRotate && layout != messageMirror) return;
    f.xbox.caption = button1;
    f.ybox.caption = button2;
    if (isCopyLayout(layout)) {
        showCopyFrame(layout);
    } else if (layout == messageRotate) {
        f.rotateframe.visible = f.rotateframe.enabled = true;
        f.gradenlabel.caption = languageText(textAngle);
        f.gradenbox.caption = "(0)";
    } else {
        f.mirrorframe.visible = f.mirrorframe.enabled = true;
    }
    button1 = okCaption;
    button2 = languageText(textCancel);
    f.continuebutton.caption = button1;
    f.abortbutton.caption = button2;
}

void rememberCopyStart() {
    usermsg.startX = vb::val(usermsg.xbox.caption);
    usermsg.startY = vb::val(usermsg.ybox.caption);
}

// The frame's visible flag decides, not the layout number. The mirror frame has no branch here, so
// its answer is left as it was and its choice is read in handBackValueFrames.
void valueFramesOnFirstButton() {
    UsermsgControls& f = usermsg;
    if (f.kopieframe.visible) {
        firstCommaToPoint(f.xbox.caption);
        firstCommaToPoint(f.ybox.caption);
        f.continuebutton.caption = f.xbox.caption;
        f.abortbutton.caption = f.ybox.caption;
        dialogResult = answerValueGiven;
    }
    if (f.rotateframe.visible) {
        const std::string angle = typedValue(f.gradenbox.caption);
        f.gradenbox.caption = angle;
        f.continuebutton.caption = angle;
        dialogResult = answerValueGiven;
    }
}

void handBackValueFrames(int32_t layout, const std::string& button1, const std::string& button2) {
    const UsermsgControls& f = usermsg;
    if (layout == messageStepRepeat) {
        dialogCountX = dialogCountY = 1;
        const double x = vb::val(f.repeatxbox.caption), y = vb::val(f.repeatybox.caption);
        // One count of 2000 or more rejects both: 3 and 2500 give 1 and 1.
        if (x < largestRepeat && y < largestRepeat) {
            // The sign is dropped and halves round to even, so -3 gives 3 and 2.5 gives 2.
            dialogCountX = vb::CInt(std::fabs(vb::roundHalfEven(x)));
            dialogCountY = vb::CInt(std::fabs(vb::roundHalfEven(y)));
        }
    } else if (layout == messageMirror) {
        // With neither box ticked dialogCountX keeps its earlier value; with both, the second
        // would win, but Check_Click keeps them opposite.
        if (f.Check1.ticked) dialogCountX = mirrorLeftRight;
        if (f.Check2.ticked) dialogCountX = mirrorTopBottom;
    } else if (layout == messageSize) {
        // The factor converts the shown unit to centimetres: at 2.54, a size of 800 is 2032 cm and
        // is refused as a cancel.
        if (vb::val(button1) * displayUnitFactor > largestSizeCm || vb::val(button2) * displayUnitFactor > largestSizeCm)
            dialogResult = answerCancelled;
    }
}

// ---- The frames' events

DialogControl* valueBox(DialogFocus box) {
    UsermsgControls& f = usermsg;
    switch (box) {
    case DialogFocus::xbox:
        return &f.xbox;
    case DialogFocus::ybox:
        return &f.ybox;
    case DialogFocus::repeatxbox:
        return &f.repeatxbox;
    case DialogFocus::repeatybox:
        return &f.repeatybox;
    case DialogFocus::gradenbox:
        return &f.gradenbox;
    case DialogFocus::inbox:
        return &f.inbox;
    default:
        return nullptr;
    }
}

void spinner_Change(DialogSpinner spinner, int direction) {
    switch (spinner) {
    case DialogSpinner::xscroll:
        stepValue(true, direction);
        break;
    case DialogSpinner::yscroll:
        stepValue(false, direction);
        break;
    case DialogSpinner::percentXscroll:
        stepPercentage(true, direction);
        break;
    case DialogSpinner::percentYscroll:
        stepPercentage(false, direction);
        break;
    case DialogSpinner::rotatescroll:
        stepRotation(direction);
        break;
    }
}

void box_LostFocus(DialogFocus box) {
    switch (box) {
    case DialogFocus::xbox:
        valueBoxLeft(true);
        break;
    case DialogFocus::ybox:
        valueBoxLeft(false);
        break;
    case DialogFocus::repeatxbox:
        repeatBoxLeft(true);
        break;
    case DialogFocus::repeatybox:
        repeatBoxLeft(false);
        break;
    default:
        break;
    }
}

void gradenbox_Change() {
    const double angle = vb::val(usermsg.gradenbox.caption);
    // An angle beyond a full turn is reset to 0, not cut to the limit; 360 and -360 themselves are
    // accepted.
    if (angle > rotateLimit || angle < -rotateLimit) usermsg.gradenbox.caption = "0";
}

void Check_Click(DialogFocus checkBox) {
    UsermsgControls& f = usermsg;
    const bool first = checkBox == DialogFocus::Check1;
    DialogCheckBox& clicked = first ? f.Check1 : f.Check2;
    DialogCheckBox& other = first ? f.Check2 : f.Check1;
    // The clicked box must already carry its new state. Unticking one therefore ticks the other,
    // and the pair works like option buttons.
    other.ticked = !clicked.ticked;
}

void backlistbox_Click() {
    const int32_t i = usermsg.backlistboxIndex;
    // A negative index means no row is chosen, and it has to be ruled out before the cast to
    // size_t would make it huge.
    if (i < 0 || static_cast<size_t>(i) >= backlistbox.size()) return;
    const std::string& entry = backlistbox[static_cast<size_t>(i)];
    if (entry.size() < shortestBackupEntry) return;
    // The preview owns its file: the one an earlier click is still drawing is closed first.
    closeBackupPreview();
    previewDrawingFile(withoutTrailingBlanks(withoutLeadingBlanks(entry.substr(backupNameAt))));
}

void backlistbox_DblClick() {
    closeBackupPreview();
    continue_Click();
}

} // namespace startup
