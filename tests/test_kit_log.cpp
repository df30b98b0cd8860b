#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kit/kit.h"
#include "kit/kit_internal.h"

namespace {

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A windowed game appends its log to the player's state folder; where that
// cannot be written, standard error says so once, not on every line.
TEST(KitLog, AFolderThatCannotBeWrittenIsSaidOnce)
{
    kit::detail::kit_settings& s = kit::detail::settings();
    const kit::detail::kit_settings before = s;
    const char* state = std::getenv("XDG_STATE_HOME");
    const std::string state_before = state ? state : "";
    setenv("XDG_STATE_HOME", "/dev/null/no-folder", 1);  // under a file: no folder can be made there
    s.headless = false;
    s.log_to_file = true;
    testing::internal::CaptureStderr();
    kit::log("first line");
    kit::log("second line");
    kit::log("third line");
    const std::string said = testing::internal::GetCapturedStderr();
    s = before;
    if (state) setenv("XDG_STATE_HOME", state_before.c_str(), 1);
    else unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(count_of(said, "cannot write the log file /dev/null/no-folder/torlune/torlune.log"), 1u) << said;
    EXPECT_EQ(count_of(said, "TORLUNE kit: third line"), 1u) << said;
}

}  // namespace
