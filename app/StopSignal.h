#pragma once

namespace app {

/// SIGTERM and SIGINT (a logout, a kill, Ctrl-C) ask the game to stop the way closing its window
/// does: the frame loop ends after the frame under way and the game quits, saving its progress.
/// A second signal ends the process at once.
void CatchStopSignals();
/// The signal that asked the game to stop, or 0.
int StopSignal();
/// The exit code of a run that a signal stopped: 128 plus the signal, as a shell reports it.
int StoppedExitCode();

}  // namespace app
