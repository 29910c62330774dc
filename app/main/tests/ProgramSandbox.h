// A test's own program, configuration and runtime folders under its temporary folder, with the
// program's modules taken from the build.
#pragma once

#include <string>

#include "PlatformUi.h"
#include "TestHarness.h"
#include "TestSupport.h"

namespace shell_test {

// Returns the program folder.
inline std::string EnterProgramSandbox(const testing_support::TempDir& dir) {
    platform::EnsureUiRuntime();
    platform::test::Reset();
    const std::string program = dir.dir() + "program/";
    CreateDirectory(program.c_str(), nullptr);
    CreateDirectory((dir.dir() + "config").c_str(), nullptr);
    CreateDirectory((dir.dir() + "run").c_str(), nullptr);
    platform::SetProgramDir(program.c_str());
    platform::SetModuleDir(SUITE_BIN_DIR);
    platform::SetConfigDir((dir.dir() + "config").c_str());
    platform::SetRuntimeDir((dir.dir() + "run").c_str());
    return program;
}

}  // namespace shell_test
