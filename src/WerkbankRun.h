// kantenwerk --werkbank [ORDNER] [--port N]: the Werkbank's start and stop.
// The handler (WerkbankHandler.h) comes first, so that a wrong folder is
// said before any port is taken; then the listening sockets
// (WerkbankListeners.h), the connection loop (WerkbankServer.h) and the one
// line with the address; a signal ends it.
#pragma once

#include <optional>
#include <string>

// Serves `folder` on `port` (a free one when none is given) until SIGINT or
// SIGTERM, after printing the one line with the address to open. Returns
// the exit status: 0 after a signal, 2 when `folder` is none, 1 when the
// server cannot start.
int runWerkbank(const std::string& folder, std::optional<int> port);
