// Shared by the fuzz targets: a private working directory and a way to run game code that
// may end the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Makes a fresh temporary directory the working directory, once per process.
void EnterScratchDirectory();
void WriteScratchFile(const std::string& name, const uint8_t* data, std::size_t size);
// Runs the routine on a fresh scripted machine. Ending through an error exit (2) or a
// start-up stop (1) is allowed; any other end aborts, so the fuzzer reports it.
void RunAllowingExits(const std::function<void()>& routine);
