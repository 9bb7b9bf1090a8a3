/*
 * Startup and ExitProgram never return to their callers; PrepareBackScreen does.
 */
#pragma once

[[noreturn]] void Startup();
void PrepareBackScreen();
[[noreturn]] void ExitProgram();
