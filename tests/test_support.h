// Shared set-up for tests that draw or play through the kit.
#pragma once

#include <string>

// Starts the kit headless once per test process (offscreen screen, recorded
// sound, scripted input) in the game folder of the build.
void ensure_headless_kit();

// A temporary folder for fixture files, removed at the end of the process.
std::string test_temp_dir();

// Writes a fixture file and returns its path.
std::string write_fixture(const std::string& name, const std::string& content);
