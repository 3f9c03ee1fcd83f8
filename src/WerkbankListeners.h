// The Werkbank's listening side, made ready before the first connection:
// the secret of the address, the temporaries a killed save left behind,
// and the two loopback sockets on one port. Apart from the connection loop
// (WerkbankServer.h), which never changes when the way to a port does.
#pragma once

#include <optional>
#include <string>
#include <vector>

// A secret from the kernel's random source, as 64 hexadecimal digits.
std::string werkbankSecret();

// A temporary file of a save, ".werkbank-DIGITS.tmp", left older than this
// (a save killed midway) is removed when a Werkbank starts on the folder.
constexpr long werkbankStaleSeconds = 60;
bool isStaleTemporary(const std::string& name);
// Removes those that are regular files; returns how many.
int removeStaleTemporaries(const std::string& folder);

// Listening, non-blocking sockets, and the port they share; or no sockets,
// a port of -1 and in `error` the line to say why.
struct WerkbankListeners {
    std::vector<int> fds;
    int port = -1;
    std::string error;
};

// 127.0.0.1 and [::1] on `port` (a free one when none is given), both or
// neither; [::1] is left out only on a machine without IPv6.
WerkbankListeners bindWerkbankListeners(std::optional<int> port);
