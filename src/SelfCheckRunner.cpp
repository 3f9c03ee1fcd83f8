// Catch2's implementation lives in this unit alone, so that a change to the
// console does not recompile it.
#define CATCH_CONFIG_RUNNER
#include "SelfCheckRunner.h"

#include <catch2/catch.hpp>

#include "GraphFile.h"

void runSelfCheck() {
    const RememberedParses parses;  // every section reads the same files anew
    Catch::Session session;
    session.run();
}
