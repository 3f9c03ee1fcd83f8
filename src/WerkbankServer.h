// kantenwerk --werkbank [ORDNER] [--port N]: the Werkbank's handler
// (WerkbankHandler.h) behind a small HTTP/1.1 server (WerkbankHttp.h) on
// 127.0.0.1 and [::1], one port for both.
#pragma once

#include <optional>
#include <string>

// Serves `folder` on `port` (a free one when none is given) until SIGINT or
// SIGTERM, after printing the one line with the address to open. Returns
// the exit status: 0 after a signal, 2 when `folder` is none, 1 when the
// server cannot start.
int runWerkbank(const std::string& folder, std::optional<int> port);

// A secret from the kernel's random source, as 64 hexadecimal digits.
std::string werkbankSecret();

// A temporary file of a save, ".werkbank-DIGITS.tmp", left older than this
// (a save killed midway) is removed when a Werkbank starts on the folder.
constexpr long werkbankStaleSeconds = 60;
bool isStaleTemporary(const std::string& name);
// Removes those that are regular files; returns how many.
int removeStaleTemporaries(const std::string& folder);
