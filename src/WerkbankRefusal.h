// A request the Werkbank refuses: its status and the one German line the
// page shows. Thrown wherever the refusal is found, answered by the handler.
#pragma once

#include <string>
#include <utility>

struct WerkbankRefusal {
    int status;
    std::string reason;
};

[[noreturn]] inline void refuse(int status, std::string reason) { throw WerkbankRefusal{status, std::move(reason)}; }
