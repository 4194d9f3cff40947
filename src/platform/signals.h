// SIGINT and SIGTERM end the program through its normal shut-down.
//
// InstallStopHandlers, called first thing at start-up, makes both signals
// only record a stop request; the program then polls StopRequested: the
// script host raises an error in any running script, the start-up and the
// frame loop give way to the shut-down, and no message box opens (a modal box
// would hold the shut-down). The first signal is the one recorded; later ones
// change nothing, as the shut-down under way is already bounded.
//
// The program owns these two signals: SDL is told to install no handler of
// its own (SDL_HINT_NO_SIGNAL_HANDLERS), so it never turns them into quit
// events.
//
// After a stop the program's exit status is 128 + the signal number (130 for
// SIGINT, 143 for SIGTERM), as a shell reports a process ended by a signal;
// otherwise it is 0.
#pragma once

namespace platform {

// Installs the handlers of SIGINT and SIGTERM; call before SDL starts.
void InstallStopHandlers();

// Whether SIGINT or SIGTERM has arrived since InstallStopHandlers.
bool StopRequested();

// The signal number of the first stop request; 0 when there was none.
int StopSignal();

// The program's exit status: 128 + StopSignal() after a stop, else 0.
int ExitStatus();

}  // namespace platform
