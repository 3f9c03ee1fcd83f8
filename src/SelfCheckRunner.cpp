// Catch2's implementation lives in this unit alone, so that a change to the
// console does not recompile it.
#define CATCH_CONFIG_RUNNER
#include "SelfCheckRunner.h"

#include <catch2/catch.hpp>

void runSelfCheck() {
    Catch::Session session;
    session.run();
}
