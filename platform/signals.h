// The signals a terminal program acts on: Ctrl-C, Ctrl-Z and its continue, a resize, and the
// signals that end it. The handlers only set flags and write a byte to a self-pipe, which wakes
// the keyboard wait; the wait takes the flags and acts on them outside the handlers.
#pragma once

namespace platform::signals {

// Catches the signals, making the self-pipe on the first call.
void install();
// Gives the signals their default actions again.
void remove();

// The end of the self-pipe to poll: readable once a signal has come.
int wake_fd();
// Reads away what the self-pipe holds, so that the next poll waits for a new signal.
void drain_wake();

// Each gives whether its signal came since it was last taken, and forgets it.
bool take_break();    // SIGINT, Ctrl-C
bool take_suspend();  // SIGTSTP, Ctrl-Z
bool take_resumed();  // SIGCONT
bool take_resized();  // SIGWINCH
// The signal that asks the program to end (SIGTERM, SIGHUP), or 0. It is not forgotten.
int end_signal();

}  // namespace platform::signals
