// The hooks registered with AtProgramEnd, for the backends' EndProgram.
#pragma once

#include <string>

// Runs every hook registered so far, last registered first, and forgets them, so that each
// runs once however often the program is ended. Every backend's EndProgram calls it first.
void RunProgramEndHooks();
// Drops the hooks without running them (a fresh machine in the tests).
void ForgetProgramEndHooks();
// The line ErrorExit wrote to standard error, empty before any.
std::string ErrorLine();
