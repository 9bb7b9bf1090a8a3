#pragma once

[[noreturn]] void MainLoop();
void DispatchKey();
