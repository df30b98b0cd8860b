// The window around the game's 640 x 480 picture: where the picture goes in a
// window of any size, the first window size, full screen, pausing and closing,
// and headless frames.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <ostream>
#include <thread>

#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "test_kit_windowed.h"
#include "test_support.h"

namespace kit {
void PrintTo(const screen_rect& r, std::ostream* os)
{
    *os << "{" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << "}";
}
void PrintTo(const window_size& s, std::ostream* os) { *os << s.w << " x " << s.h; }
}  // namespace kit

TEST(KitWindow, LetterboxTable)
{
    struct box_case {
        int window_w, window_h;
        kit::screen_rect drawn;
    };
    const box_case cases[] = {
        {640, 480, {0, 0, 640, 480}},       // the game's own size
        {1280, 960, {0, 0, 1280, 960}},     // exactly twice
        {1279, 959, {319, 239, 640, 480}},  // one pixel short of twice: once, centred
        {800, 600, {80, 60, 640, 480}},
        {1920, 1080, {320, 60, 1280, 960}},    // full HD: twice, bars all round
        {2560, 1440, {320, 0, 1920, 1440}},    // three times, bars left and right
        {3840, 2160, {640, 120, 2560, 1920}},  // 4K: four times
        {1280, 480, {320, 0, 640, 480}},       // wide: bars left and right
        {640, 2000, {0, 760, 640, 480}},       // tall: bars above and below
        {320, 240, {0, 0, 320, 240}},          // under the game's size: shrunk to fit
        {400, 240, {40, 0, 320, 240}},
        {320, 400, {0, 80, 320, 240}},
        {639, 480, {0, 0, 639, 479}},
        {0, 0, {}},
        {-5, 100, {}},
    };
    for (const box_case& c : cases)
        EXPECT_EQ(kit::letterbox(c.window_w, c.window_h), c.drawn) << "window " << c.window_w << " x " << c.window_h;
}

TEST(KitWindow, LetterboxKeepsAspectCentresAndUsesTheLargestWholeScale)
{
    for (int w = 200; w <= 4000; w += 37) {
        for (int h = 150; h <= 2400; h += 29) {
            kit::screen_rect r = kit::letterbox(w, h);
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
            ASSERT_GE(r.x, 0);
            ASSERT_GE(r.y, 0);
            ASSERT_LE(r.x + r.w, w);
            ASSERT_LE(r.y + r.h, h);
            ASSERT_LE(std::abs((w - r.x - r.w) - r.x), 1) << "not centred across";
            ASSERT_LE(std::abs((h - r.y - r.h) - r.y), 1) << "not centred down";
            if (w >= 640 && h >= 480) {
                ASSERT_EQ(r.w % 640, 0);
                ASSERT_EQ(r.w * 3, r.h * 4);
                const int next = r.w / 640 + 1;
                ASSERT_TRUE(640 * next > w || 480 * next > h) << "a larger whole scale fits";
            } else {
                ASSERT_LE(std::abs(r.w * 3 - r.h * 4), 4) << "aspect lost";
                ASSERT_TRUE(r.w == w || r.h == h) << "shrunk further than needed";
            }
        }
    }
}

TEST(KitWindow, StartsAtTwiceTheGameWhereTheDesktopHasRoom)
{
    struct size_case {
        int usable_w, usable_h;
        kit::window_size first;
    };
    const size_case cases[] = {
        {1920, 1050, {1280, 960}}, {3840, 2100, {1280, 960}}, {1280, 1024, {1280, 960}}, {1280, 1023, {640, 480}},
        {1279, 1200, {640, 480}},  {1366, 728, {640, 480}},   {1024, 768, {640, 480}},   {0, 0, {640, 480}},
    };
    for (const size_case& c : cases)
        EXPECT_EQ(kit::starting_window_size(kit::desktop_room{c.usable_w, c.usable_h}), c.first)
            << "desktop " << c.usable_w << " x " << c.usable_h;
}

// Windows laptops scale their desktops: usable areas are real pixels less a
// taskbar of 40 pixels at 100 % (48 from Windows 11 on), scaled like the title
// bar of 32. The window is the largest whole multiple of the game's pixels up
// to twice its size in the desktop's units; a DPI-unaware window would get the
// desktop's units and be stretched by Windows instead.
TEST(KitWindow, SizesTheWindowInRealPixelsFromTheDisplaysScale)
{
    constexpr int windows_title_bar = 32;
    struct scale_case {
        const char* display;
        kit::desktop_room room;
        kit::window_size first;
    };
    const scale_case cases[] = {
        {"1920 x 1080 at 100 %", {1920, 1040, 1.0, windows_title_bar}, {1280, 960}},
        {"1920 x 1080 at 125 %", {1920, 1020, 1.25, windows_title_bar}, {1280, 960}},
        {"1920 x 1080 at 150 %", {1920, 1008, 1.5, windows_title_bar}, {1280, 960}},
        // What a DPI-unaware game sees there: 1280 x 672 units, so 640 x 480, stretched to a blurry 960 x 720.
        {"1920 x 1080 at 150 %, DPI-unaware", {1280, 672, 1.0, windows_title_bar}, {640, 480}},
        {"1920 x 1080 at 200 %", {1920, 984, 2.0, windows_title_bar}, {640, 480}},
        {"1366 x 768 at 100 %", {1366, 728, 1.0, windows_title_bar}, {640, 480}},
        {"2560 x 1440 at 150 %", {2560, 1368, 1.5, windows_title_bar}, {1280, 960}},
        {"2560 x 1600 at 150 %", {2560, 1528, 1.5, windows_title_bar}, {1920, 1440}},
        {"2880 x 1800 at 175 %", {2880, 1716, 1.75, windows_title_bar}, {1920, 1440}},
        {"3840 x 2160 at 150 %", {3840, 2088, 1.5, windows_title_bar}, {1920, 1440}},
        {"3840 x 2160 at 200 %", {3840, 2064, 2.0, windows_title_bar}, {2560, 1920}},
        {"no scale known", {1920, 1008, 0.0, windows_title_bar}, {1280, 960}},
    };
    for (const scale_case& c : cases) {
        SCOPED_TRACE(c.display);
        const kit::window_size size = kit::starting_window_size(c.room);
        EXPECT_EQ(size, c.first) << "got " << size.w << " x " << size.h;
        // Whole multiples of the game's pixels, and within the usable area with the scaled title bar.
        EXPECT_EQ(size.w % 640, 0);
        EXPECT_EQ(size.w * 3, size.h * 4);
        if (size.w > 640) {
            EXPECT_LE(size.h + windows_title_bar * c.room.scale, c.room.usable_height);
        }
    }
}

// The desktop's schedule of deadlines, on a clock whose ticks a second no
// sixtieth divides: frames on time meet deadlines counted from one base, a frame
// a little late goes at once and the next keeps its deadline, one far behind
// starts afresh from its own time.
TEST(KitWindow, TheFrameScheduleKeepsItsBaseCatchesUpALittleAndStartsAfreshAfterAStall)
{
    constexpr Uint64 second = 1'000'000'007, base = 5'000;
    auto on_time = [&](Uint64 n) { return base + n * second / 60; };
    kit::detail::frame_schedule schedule{second, base, 0};
    for (Uint64 n = 1; n <= 36'000; ++n) {
        const Uint64 deadline = schedule.next_deadline(base);
        if (deadline != on_time(n)) {
            ADD_FAILURE() << "frame " << n << " is due at " << deadline << ", not " << on_time(n);
            break;
        }
    }
    schedule = {second, base, 0};
    const Uint64 a_little_late = on_time(1) + second / 120;  // half a frame
    EXPECT_EQ(schedule.next_deadline(a_little_late), a_little_late) << "a late frame waits";
    EXPECT_EQ(schedule.next_deadline(a_little_late), on_time(2)) << "a little late dropped the schedule";
    const Uint64 stalled = on_time(2) + second / 2;
    EXPECT_EQ(schedule.next_deadline(stalled), stalled);
    EXPECT_EQ(schedule.next_deadline(stalled), stalled + second / 60) << "after a stall the frames race to catch up";
}

TEST(KitWindow, HeadlessFlipDoesNotWaitForTheDisplay)
{
    ensure_headless_kit();
    EXPECT_FALSE(kit::window_fullscreen());
    // Two seconds of frames at 60 per second; headless they take a fraction of that.
    auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 120; ++frame) {
        ClearDrawScreen();
        ASSERT_EQ(ScreenFlip(), 0);
        ASSERT_EQ(ProcessMessage(), 0);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0);
}

TEST(KitWindowed, FramesAreLikeHeadlessOnesThroughResizesAndFullScreen)
{
    in_windowed_kit([] {
        auto draw_frame = [] {
            ClearDrawScreen();
            DrawBox(100, 50, 200, 150, GetColor(255, 128, 0), TRUE);
            ASSERT_EQ(ScreenFlip(), 0);
            ASSERT_EQ(ProcessMessage(), 0);
            EXPECT_EQ(kit::screen_pixel(150, 100), 0xff8000u);
            EXPECT_EQ(kit::screen_pixel(99, 100), 0u);
            EXPECT_EQ(kit::screen_pixel(639, 479), 0u);
        };
        // A windowed frame is paced at 60 per second.
        auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 30; ++frame) draw_frame();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GT(seconds, 0.45);
        EXPECT_LT(seconds, 3.0);

        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        resized.window.data1 = 1000;
        resized.window.data2 = 500;
        SDL_PushEvent(&resized);
        draw_frame();
        for (int toggle = 0; toggle < 4; ++toggle) {
            SDL_Event f11{};
            f11.type = SDL_KEYDOWN;
            f11.key.state = SDL_PRESSED;
            f11.key.keysym.scancode = SDL_SCANCODE_F11;
            SDL_PushEvent(&f11);
            draw_frame();
            EXPECT_EQ(kit::window_fullscreen(), toggle % 2 == 0);
            f11.type = SDL_KEYUP;
            f11.key.state = SDL_RELEASED;
            SDL_PushEvent(&f11);
            draw_frame();
        }
    });
}

TEST(KitWindowed, TheWindowIsResizableHighDpiAwareAndStartsToFitTheDesktop)
{
    in_windowed_kit([] {
        SDL_Window* window = nullptr;
        for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
        ASSERT_NE(window, nullptr);
        const Uint32 flags = SDL_GetWindowFlags(window);
        EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
        EXPECT_TRUE(flags & SDL_WINDOW_ALLOW_HIGHDPI);
        EXPECT_STREQ(SDL_GetWindowTitle(window), "kit test");
        SDL_Rect usable{};
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        EXPECT_EQ((kit::window_size{w, h}), kit::starting_window_size(kit::desktop_room{usable.w, usable.h}));
    });
}

TEST(KitWindowed, TheWindowShowsTheGameScaledWithSharpPixelsAndBlackBars)
{
    in_windowed_kit([] {
        SDL_Window* window = nullptr;
        for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
        ASSERT_NE(window, nullptr);
        struct size_case {
            int w, h;
        };
        for (size_case c : {size_case{1400, 1000}, {640, 480}, {2000, 1000}, {320, 300}}) {
            SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
            SDL_SetWindowSize(window, c.w, c.h);
            // A one-pixel checkerboard: any smoothing would turn it grey.
            ClearDrawScreen();
            for (int y = 0; y < 480; y += 2)
                for (int x = 0; x < 640; x += 2) DrawBox(x, y, x + 1, y + 1, GetColor(255, 255, 255), TRUE);
            ScreenFlip();
            ProcessMessage();
            ScreenFlip();
            SDL_Surface* shown = SDL_GetWindowSurface(window);
            ASSERT_NE(shown, nullptr);
            ASSERT_EQ(shown->w, c.w);
            const kit::screen_rect r = kit::letterbox(shown->w, shown->h);
            auto pixel = [shown](int x, int y) {
                Uint32 value = 0;
                std::memcpy(&value, static_cast<Uint8*>(shown->pixels) + y * shown->pitch + x * 4, 4);
                Uint8 red, green, blue;
                SDL_GetRGB(value, shown->format, &red, &green, &blue);
                return std::uint32_t(red << 16 | green << 8 | blue);
            };
            int wrong = 0;
            for (int y = 0; y < shown->h && wrong < 3; y += 3) {
                for (int x = 0; x < shown->w && wrong < 3; x += 5) {
                    std::uint32_t expected = 0;
                    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h && r.w >= 640) {
                        const int gx = (x - r.x) * 640 / r.w, gy = (y - r.y) * 480 / r.h;
                        expected = (gx % 2 == 0 && gy % 2 == 0) ? 0xffffffu : 0u;
                    } else if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) {
                        continue;  // shrunk below the game's size: some pixels must go
                    }
                    if (pixel(x, y) != expected) {
                        ADD_FAILURE() << "window pixel " << x << "," << y << " is " << std::hex << pixel(x, y)
                                      << ", expected " << expected;
                        ++wrong;
                    }
                }
            }
        }
    });
}

TEST(KitWindowed, ClosingTheWindowOrAStopSignalEndsTheLoop)
{
    in_windowed_kit([] {
        EXPECT_EQ(ProcessMessage(), 0);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        EXPECT_EQ(ProcessMessage(), -1);
        EXPECT_EQ(ProcessMessage(), -1) << "a closed window stays closed";
    });
    in_windowed_kit([] {
        EXPECT_EQ(ProcessMessage(), 0);
        std::raise(SIGTERM);
        EXPECT_EQ(ProcessMessage(), -1);
    });
}

namespace {

void push_window_event(Uint8 what)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
}

// Seconds ProcessMessage took to return `expected` while `later` is pushed after 0.4 s.
double seconds_until(int expected, const std::function<void()>& later)
{
    std::thread pusher([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        later();
    });
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ProcessMessage(), expected);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    pusher.join();
    return seconds;
}

}  // namespace

TEST(KitWindowed, AMinimisedGameWaitsUntilItIsBackOrClosed)
{
    in_windowed_kit([] {
        push_window_event(SDL_WINDOWEVENT_MINIMIZED);
        double seconds = seconds_until(0, [] { push_window_event(SDL_WINDOWEVENT_RESTORED); });
        EXPECT_GE(seconds, 0.35) << "the game ran on while minimised";
        EXPECT_LT(seconds, 3.0);

        push_window_event(SDL_WINDOWEVENT_MINIMIZED);
        seconds = seconds_until(-1, [] {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
        EXPECT_GE(seconds, 0.35);
        EXPECT_LT(seconds, 3.0) << "closing a minimised game did not end it";
    });
}

TEST(KitWindowedStart, NoWindowGivesMinusOneAndAReason)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto start_without_video = [] {
        setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
        DxLib_End();
        kit::set_headless(false);
        const std::size_t lines = kit::log_lines().size();
        const int result = DxLib_Init();
        const bool explained =
            kit::log_lines().size() > lines && kit::log_lines().back().find("window") != std::string::npos;
        const bool stopped = ProcessMessage() == -1 && ScreenFlip() == -1;
        _exit(result == -1 && explained && stopped ? 0 : 1);
    };
    EXPECT_EXIT(start_without_video(), ::testing::ExitedWithCode(0), "cannot open the game window");
}
