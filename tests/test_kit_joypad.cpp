// The first game pad as DirectInput's record, driven through SDL's virtual
// joysticks: one with SDL's automatic controller layout, and a plain joystick
// with a hat whose layout comes from a mapping, as most pads in SDL's database.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "kit/kit.h"
#include "test_kit_windowed.h"
#include "test_support.h"
#include "test_virtual_pad.h"

namespace {

// Lets the kit take in the queued SDL events, then reads pad 1 into a record pre-filled with junk.
// A pre-filled field that the read skips comes back as 12345, 777 or 0x55 and fails the caller's
// checks. The checks here are EXPECTs, so a record is returned even when a call reports an error.
DINPUT_JOYSTATE read_pad()
{
    EXPECT_EQ(ProcessMessage(), 0);
    DINPUT_JOYSTATE state;
    state.X = 12345;  // every field must be written
    state.POV[0] = state.POV[1] = state.POV[3] = 777;
    state.Buttons[0] = state.Buttons[31] = 0x55;
    EXPECT_EQ(GetJoypadDirectInputState(1, &state), 0);
    return state;
}

// Buttons are compared as whole values, not just by bit 7, so a stray low bit fails too. A POV at
// rest is -1, because 0 already means up.
void expect_empty(const DINPUT_JOYSTATE& s)
{
    EXPECT_EQ(s.X, 0);
    EXPECT_EQ(s.Y, 0);
    for (int pov : s.POV) EXPECT_EQ(pov, -1);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(s.Buttons[i], 0) << "button " << i;
}

// The game's three buttons as down (bit 7) or up.
std::string game_buttons(const DINPUT_JOYSTATE& s)
{
    std::string shown;
    // Button 1 is the first character, so "010" is button 2 alone. Only bit 7 counts: 0x80 gives
    // '1', while 0x55 has that bit clear and gives '0'.
    for (int i = 1; i <= 3; ++i) shown += (s.Buttons[i] & 0x80) ? '1' : '0';
    return shown;
}

// One d-pad position in two forms: SDL's hat mask, fed to the virtual joystick, and four direction
// flags, fed straight to the conversion. Both routes must end at the same pov.
struct hat_case {
    Uint8 hat;
    bool up, right, down, left;
    int pov;
};
// Each eighth of a turn adds 4500, so right and down together, at 135 degrees, give 13500.
const hat_case hat_cases[] = {
    {SDL_HAT_CENTERED, false, false, false, false, -1},   {SDL_HAT_UP, true, false, false, false, 0},
    {SDL_HAT_RIGHTUP, true, true, false, false, 4500},    {SDL_HAT_RIGHT, false, true, false, false, 9000},
    {SDL_HAT_RIGHTDOWN, false, true, true, false, 13500}, {SDL_HAT_DOWN, false, false, true, false, 18000},
    {SDL_HAT_LEFTDOWN, false, false, true, true, 22500},  {SDL_HAT_LEFT, false, false, false, true, 27000},
    {SDL_HAT_LEFTUP, true, false, false, true, 31500},
};

}  // namespace

TEST(KitJoypad, DpadGivesHundredthsOfADegreeClockwiseFromUp)
{
    for (const hat_case& c : hat_cases)
        EXPECT_EQ(kit::pov_from_dpad(c.up, c.right, c.down, c.left), c.pov)
            << "up " << c.up << " right " << c.right << " down " << c.down << " left " << c.left;
    // Opposite directions cancel.
    EXPECT_EQ(kit::pov_from_dpad(true, false, true, false), -1);
    // Left and right together cancel just as up and down do, and with no direction left the result
    // is -1.
    EXPECT_EQ(kit::pov_from_dpad(false, true, false, true), -1);
    EXPECT_EQ(kit::pov_from_dpad(true, true, true, true), -1);
    // Only the opposed pair drops out and the third direction survives: up remains here (0), and
    // right remains in the next case (9000).
    EXPECT_EQ(kit::pov_from_dpad(true, true, false, true), 0);
    EXPECT_EQ(kit::pov_from_dpad(true, true, true, false), 9000);
}

TEST(KitJoypad, StickAxisScalesToPlusMinusAThousand)
{
    struct axis_case {
        int sdl, pad;
    };
    // The expected numbers fit v * 1000 / 32767 cut towards zero. 32 gives 0.98 and so 0, -33
    // gives -1.007 and so -1, and 32734 gives 998.99 and so 998, where rounding to nearest would
    // say 999. -32768 comes out just past -1000 and is also cut back to it.
    for (axis_case c : {axis_case{0, 0},
                        {32767, 1000},
                        {-32768, -1000},
                        {16384, 500},
                        {-16384, -500},
                        {3277, 100},
                        {-3277, -100},
                        {32, 0},
                        {-33, -1},
                        {32735, 999},
                        {-32736, -999},
                        {32734, 998}})
        EXPECT_EQ(kit::stick_from_axis(c.sdl), c.pad) << "SDL axis " << c.sdl;
    // Samples the whole SDL range and compares each value with its direct neighbour below. The
    // first neighbour is -32769, one step outside SDL's range, which must not scale higher than
    // -32768 does.
    for (int v = -32768; v <= 32767; v += 97) {
        int pad = kit::stick_from_axis(v);
        ASSERT_GE(pad, -1000);
        ASSERT_LE(pad, 1000);
        ASSERT_LE(kit::stick_from_axis(v - 1), pad) << "not monotonic at " << v;
    }
}

TEST(KitJoypad, HeadlessPadComesFromTheScript)
{
    ensure_headless_kit();
    DINPUT_JOYSTATE scripted;
    scripted.X = -1000;
    scripted.POV[0] = 27000;
    scripted.Buttons[3] = 0x80;
    // The null key table means no key is held; this test scripts only the pad.
    kit::set_scripted_input(nullptr, scripted);
    DINPUT_JOYSTATE s;
    ASSERT_EQ(GetJoypadDirectInputState(1, &s), 0);
    EXPECT_EQ(s.X, -1000);
    EXPECT_EQ(s.POV[0], 27000);
    EXPECT_EQ(game_buttons(s), "001");
    // Only pad 1 exists.
    ASSERT_EQ(GetJoypadDirectInputState(2, &s), 0);
    expect_empty(s);
    // The script stays in force until it is replaced, so the default record is put back for
    // whatever runs next.
    kit::set_scripted_input(nullptr, DINPUT_JOYSTATE{});
    EXPECT_EQ(GetJoypadDirectInputState(1, nullptr), -1);
}

TEST(KitJoypadWindowed, NoPadGivesTheEmptyRecord)
{
    in_windowed_kit([] { expect_empty(read_pad()); });
}

TEST(KitJoypadWindowed, ControllerStickAndFaceButtons)
{
    in_windowed_kit([] {
        virtual_pad pad = virtual_pad::controller();
        struct axis_case {
            Sint16 sdl;
            int x;
        };
        // These values pass through SDL's events as well as the scaling. -8192 must give -250, so
        // no dead zone may swallow a quarter deflection.
        for (axis_case c : {axis_case{0, 0}, {32767, 1000}, {-32768, -1000}, {16384, 500}, {-8192, -250}}) {
            pad.axis(0, c.sdl);
            EXPECT_EQ(read_pad().X, c.x) << "axis " << c.sdl;
        }
        pad.axis(0, 0);

        struct button_case {
            int sdl_button;
            const char* game;  // buttons 1 (west), 2 (south), 3 (east)
        };
        // The north button belongs to none of the game's three, hence "000" while it is held.
        for (button_case c :
             {button_case{pad_west, "100"}, {pad_south, "010"}, {pad_east, "001"}, {pad_north, "000"}}) {
            pad.button(c.sdl_button, true);
            DINPUT_JOYSTATE s = read_pad();
            EXPECT_EQ(game_buttons(s), c.game) << "virtual button " << c.sdl_button;
            // A face button must not leak into the POV.
            EXPECT_EQ(s.POV[0], -1);
            pad.button(c.sdl_button, false);
            EXPECT_EQ(game_buttons(read_pad()), "000");
        }
        pad.button(pad_dpad_up, true);
        pad.button(pad_dpad_left, true);
        EXPECT_EQ(read_pad().POV[0], 31500);
        // Up and left have to go up before down and right are pressed, or the opposite pairs would
        // cancel and the POV would read -1.
        pad.button(pad_dpad_up, false);
        pad.button(pad_dpad_left, false);
        pad.button(pad_dpad_down, true);
        pad.button(pad_dpad_right, true);
        EXPECT_EQ(read_pad().POV[0], 13500);
        pad.pull_out();
    });
}

TEST(KitJoypadWindowed, MappedHatBecomesThePovTable)
{
    in_windowed_kit([] {
        virtual_pad pad = virtual_pad::hat_joystick();
        // The hat moves from one position to the next without centring, so a direction left over
        // from the last step would show: an up still held after right-up would turn right's 9000
        // into 4500.
        for (const hat_case& c : hat_cases) {
            pad.hat(c.hat);
            DINPUT_JOYSTATE s = read_pad();
            EXPECT_EQ(s.POV[0], c.pov) << "hat " << int(c.hat);
            EXPECT_EQ(s.POV[1], -1);
            EXPECT_EQ(s.POV[2], -1);
            EXPECT_EQ(s.POV[3], -1);
        }
        pad.hat(SDL_HAT_CENTERED);
        // This pad numbers its buttons differently; the mapping puts them in place.
        struct button_case {
            int joystick_button;
            const char* game;
        };
        // Joystick buttons 0, 1 and 2 must arrive as record buttons 1, 2 and 3; joystick button 3
        // must reach none of them.
        for (button_case c : {button_case{0, "100"}, {1, "010"}, {2, "001"}, {3, "000"}}) {
            pad.button(c.joystick_button, true);
            EXPECT_EQ(game_buttons(read_pad()), c.game) << "joystick button " << c.joystick_button;
            pad.button(c.joystick_button, false);
        }
        pad.axis(0, -32768);
        EXPECT_EQ(read_pad().X, -1000);
        pad.pull_out();
    });
}

TEST(KitJoypadWindowed, PullingThePadOutMidPressLeavesNothingDown)
{
    in_windowed_kit([] {
        virtual_pad pad = virtual_pad::hat_joystick();
        pad.axis(0, 32767);
        pad.hat(SDL_HAT_RIGHTUP);
        pad.button(0, true);
        pad.button(1, true);
        pad.button(2, true);
        // Shows that everything really was down before the pad goes, so the empty records below
        // mean something. Nothing is released first.
        DINPUT_JOYSTATE held = read_pad();
        EXPECT_EQ(held.X, 1000);
        EXPECT_EQ(held.POV[0], 4500);
        EXPECT_EQ(game_buttons(held), "111");
        pad.pull_out();
        expect_empty(read_pad());
        // The second read shows that the cleared state lasts and that no old value returns on a
        // later frame.
        expect_empty(read_pad());
    });
}

TEST(KitJoypadWindowed, PadPluggedInDuringPlayWorks)
{
    in_windowed_kit([] {
        // A few frames run with no pad, so the one below is attached to a kit already in play
        // rather than found at the start.
        for (int frame = 0; frame < 3; ++frame) {
            ClearDrawScreen();
            ScreenFlip();
            expect_empty(read_pad());
        }
        virtual_pad first = virtual_pad::controller();
        // Pressed before the kit has had a chance to process the new pad, so a single read must
        // both pick the pad up and report the button.
        first.button(pad_east, true);
        EXPECT_EQ(game_buttons(read_pad()), "001");
        first.pull_out();
        expect_empty(read_pad());
        // A second pad, plugged in after the first went, takes its place.
        virtual_pad second = virtual_pad::hat_joystick();
        second.hat(SDL_HAT_DOWN);
        second.button(0, true);
        DINPUT_JOYSTATE s = read_pad();
        EXPECT_EQ(s.POV[0], 18000);
        EXPECT_EQ(game_buttons(s), "100");
        second.pull_out();
        expect_empty(read_pad());
    });
}
