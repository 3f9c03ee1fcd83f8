// The self-check that every start runs before the menu: Catch2's session
// with its default configuration and console report over every registered
// test case. Its verdict is for the user to read; nothing depends on it.
#pragma once

void runSelfCheck();
