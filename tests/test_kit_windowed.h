// The kit with a real window (on SDL's dummy video driver, so no display is
// needed) for tests of what only a window does: key events, the pad, full
// screen. Each such test runs in a fresh copy of the test process, because the
// other tests share one headless kit that must not be torn down under them.
#pragma once

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "kit/kit.h"

namespace windowed_kit {

[[noreturn]] inline void run_child(const std::function<void()>& body, const char* audio_driver)
{
    // The child's failures are caught here and written to its standard error,
    // which the parent shows.
    ::testing::TestPartResultArray failures;
    ::testing::ScopedFakeTestPartResultReporter catcher(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", audio_driver, 1);
    DxLib_End();  // a headless kit this copy may have inherited
    kit::set_headless(false);
    ChangeWindowMode(TRUE);
    SetMainWindowText("kit test");
    if (DxLib_Init() != 0) {
        std::fprintf(stderr, "the kit could not open a window on the dummy video driver\n");
        _exit(3);
    }
    SetDrawScreen(DX_SCREEN_BACK);
    body();
    DxLib_End();
    int failed = 0;
    for (int i = 0; i < failures.size(); ++i) {
        const ::testing::TestPartResult& r = failures.GetTestPartResult(i);
        if (!r.failed()) continue;
        ++failed;
        std::fprintf(stderr, "%s:%d: %s\n", r.file_name() ? r.file_name() : "?", r.line_number(), r.message());
    }
    std::fflush(stderr);
    _exit(failed ? 1 : 0);
}

}  // namespace windowed_kit

// Runs `body` with a windowed kit in a child process; its failures fail the test.
inline void in_windowed_kit(const std::function<void()>& body, const char* audio_driver = "dummy")
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(windowed_kit::run_child(body, audio_driver), ::testing::ExitedWithCode(0), "")
        << "the windowed part of the test failed";
}
