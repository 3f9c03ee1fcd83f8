// kantenwerk --werkbank [ORDNER] [--port N]: the Werkbank's handler
// (WerkbankHandler.h) behind a small HTTP/1.1 server (WerkbankHttp.h) on
// the listening sockets of WerkbankListeners.h.
#pragma once

#include <optional>
#include <string>

// Serves `folder` on `port` (a free one when none is given) until SIGINT or
// SIGTERM, after printing the one line with the address to open. Returns
// the exit status: 0 after a signal, 2 when `folder` is none, 1 when the
// server cannot start.
int runWerkbank(const std::string& folder, std::optional<int> port);
