#include "edit/envelope.h"

namespace edit {

EnvelopeFrame envelopeFrame;

void resetEnvelope() {
    envelopeFrame = EnvelopeFrame{};
}

} // namespace edit
