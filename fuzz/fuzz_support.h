// Shared by the fuzz targets: a private working directory and a way to run game code that
// may end the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Makes a fresh temporary directory the working directory, once per process.
void EnterScratchDirectory();
// Runs the routine on the scripted machine. Ending through an error exit (2) or a start-up
// stop (1) is allowed; any other end aborts, so the fuzzer reports it.
void RunAllowingExits(const std::function<void()>& routine);

// libFuzzer's own mutation, for the targets' mutators to fall back on.
extern "C" std::size_t LLVMFuzzerMutate(uint8_t* data, std::size_t size, std::size_t maxSize);
