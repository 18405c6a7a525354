/*
 * Reports a pulse as a trace event when tracing is on.
 */
#include "engine/input/Haptics.h"

#include "engine/io/Trace.h"

namespace engine {

void HeadlessHaptics::Vibrate(int milliseconds) {
    if (Trace::enabled()) Trace::Event("haptic", {{"ms", milliseconds}});
}

}  // namespace engine
