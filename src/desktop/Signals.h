// SPDX-License-Identifier: MIT
// The signals that end a session (SIGTERM at logout or shutdown, SIGHUP when the terminal goes,
// SIGINT from Ctrl+C) close nemori as its close boxes would: the game window stores the place
// and the lines read. Then nemori ends by the same signal, as whoever sent it expects (a shell
// sees 143, 129 or 130 as before, a script run with Ctrl+C stops).
#pragma once

// Once the QApplication is made. A signal ignored when nemori started (nohup) stays ignored. A
// second signal while the windows close ends nemori at once.
void Signals_close_on_end();
