// runWerkbank where cpp-httplib cannot be linked: Debian builds it as a
// library against libstdc++ alone, so a build on another standard library
// (libc++) has the Werkbank's handler, tested as everywhere, but no server.
#include <iostream>

#include "WerkbankServer.h"

int runWerkbank(const std::string& /*folder*/, std::optional<int> /*port*/) {
    std::cerr << "kantenwerk: --werkbank fehlt in diesem Build (cpp-httplib ist nicht für seine Standardbibliothek gebaut)\n";
    return 1;
}
