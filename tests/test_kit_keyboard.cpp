// The keyboard: SDL scancodes to DirectInput key codes, and key events (real
// or synthetic) reaching GetHitKeyStateAll, minus the keys the window keeps.
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>
#include <vector>

#include "kit/input/input_sample.h"
#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "test_kit_windowed.h"
#include "test_support.h"

namespace {

// Pairs a physical key with the code the game should see. The table below serves twice: for the
// bare conversion, and for sending each key through the window.
struct key_case {
    SDL_Scancode scancode;
    int dik;
};

// DirectInput numbering of a standard keyboard, written out independently.
const std::vector<key_case> standard_keys = {
    // the game's own keys
    {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_UP, 200},
    {SDL_SCANCODE_LEFT, 203},
    {SDL_SCANCODE_RIGHT, 205},
    {SDL_SCANCODE_DOWN, 208},
    // the main block
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    // function keys
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_PAUSE, 0xC5},
    // the editing block
    {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},
    // the number pad
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    // Japanese keys: kana, ro, henkan, muhenkan, yen
    {SDL_SCANCODE_INTERNATIONAL2, 0x70},
    {SDL_SCANCODE_INTERNATIONAL1, 0x73},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79},
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
};

// Fills in a key event as SDL would deliver it. The modifiers travel inside the event because
// pushing events does not change SDL's own keyboard state: an Enter meant as Alt+Enter must carry
// KMOD_LALT itself, even after a pushed Alt press. A repeat of 1 marks auto-repeat.
SDL_Event key_event(Uint32 type, SDL_Scancode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0)
{
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    e.key.keysym.mod = mod;
    return e;
}

// SDL_PushEvent returns 1 when the event is queued, 0 when it is filtered out and a negative value
// on error. The ASSERT only leaves this helper, so the calling test carries on after a failure.
// SDL copies the event, and it is passed by value here, so callers can alter and reuse theirs.
void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
// This only queues the event. Nothing changes for the game until the next keys_down(), so all that
// is pushed between two such calls falls within one frame.
void press(SDL_Scancode code, Uint16 mod = KMOD_NONE) { push(key_event(SDL_KEYDOWN, code, mod)); }
void release(SDL_Scancode code, Uint16 mod = KMOD_NONE) { push(key_event(SDL_KEYUP, code, mod)); }

// The codes GetHitKeyStateAll reports down after the pending events.
std::vector<int> keys_down()
{
    // Handles the queued events first; each call to keys_down() therefore acts as one frame of the
    // game.
    EXPECT_EQ(ProcessMessage(), 0);
    char keys[256];
    // The junk value makes an entry the kit did not write fail the 0-or-1 check below.
    for (char& k : keys) k = 0x55;
    EXPECT_EQ(GetHitKeyStateAll(keys), 0);
    std::vector<int> down;
    // Scanning upwards returns the codes in ascending order whatever order the keys were pressed
    // in, so expected lists must be sorted too.
    for (int i = 0; i < 256; ++i) {
        EXPECT_TRUE(keys[i] == 0 || keys[i] == 1) << "key " << i << " is " << int(keys[i]);
        if (keys[i]) down.push_back(i);
    }
    return down;
}

}  // namespace

TEST(KitKeyboard, ScancodesGiveDirectInputCodes)
{
    for (const key_case& k : standard_keys)
        EXPECT_EQ(kit::dik_from_scancode(k.scancode), k.dik) << SDL_GetScancodeName(k.scancode);
}

TEST(KitKeyboard, KeysWithoutADirectInputCodeGiveZero)
{
    // 0 is the answer for "no code", which callers can test for because no key in the table above
    // uses it.
    for (SDL_Scancode code : {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_F24, SDL_SCANCODE_AC_BACK, SDL_SCANCODE_BRIGHTNESSUP})
        EXPECT_EQ(kit::dik_from_scancode(code), 0) << SDL_GetScancodeName(code);
    // Numbers outside SDL's scancode range, below and above, get the same 0 as keys without a
    // code.
    EXPECT_EQ(kit::dik_from_scancode(-1), 0);
    EXPECT_EQ(kit::dik_from_scancode(SDL_NUM_SCANCODES + 5), 0);
}

TEST(KitKeyboard, NoTwoKeysShareACode)
{
    std::map<int, SDL_Scancode> owner;
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        int dik = kit::dik_from_scancode(code);
        // 0 is shared by all keys without a code, so it must not count as a clash.
        if (dik == 0) continue;
        // The code is used as an index into the 256-entry key tables.
        EXPECT_LT(dik, 256);
        // emplace leaves an existing entry alone, so on a clash fresh is false and at->second is
        // the scancode that took the code first. The message can then name both keys.
        auto [at, fresh] = owner.emplace(dik, SDL_Scancode(code));
        EXPECT_TRUE(fresh) << SDL_GetScancodeName(SDL_Scancode(code)) << " and " << SDL_GetScancodeName(at->second)
                           << " both give " << dik;
    }
}

TEST(KitKeyboard, HeadlessKeysComeFromTheScript)
{
    ensure_headless_kit();
    unsigned char scripted[256] = {};
    scripted[44] = 1;
    scripted[208] = 7;  // any non-zero flag reads as down
    kit::set_scripted_input(scripted, DINPUT_JOYSTATE{});
    char keys[256];
    ASSERT_EQ(GetHitKeyStateAll(keys), 0);
    // The flag of 7 must come back as exactly 1, and the unscripted keys as 0 although the array
    // starts uninitialised.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(keys[i], (i == 44 || i == 208) ? 1 : 0) << i;
    // A null key table stands for no keys held; it also clears the script for later tests.
    kit::set_scripted_input(nullptr, DINPUT_JOYSTATE{});
    ASSERT_EQ(GetHitKeyStateAll(keys), 0);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(keys[i], 0) << i;
    EXPECT_EQ(GetHitKeyStateAll(nullptr), -1);
}

// The sample a test reads back is what the game was last given, keys and pad together.
TEST(KitKeyboard, TheInputSampleSaysWhatTheGameLastRead)
{
    ensure_headless_kit();
    unsigned char scripted[256] = {};
    scripted[44] = 1;
    scripted[205] = 1;
    DINPUT_JOYSTATE pad;
    pad.Buttons[2] = 0x80;
    pad.X = -1000;
    pad.POV[0] = 9000;
    kit::set_scripted_input(scripted, pad);
    char keys[256];
    DINPUT_JOYSTATE read;
    // The sample follows the reads, not the script, so both calls are needed before its text is
    // checked. Their results are not used here.
    GetHitKeyStateAll(keys);
    GetJoypadDirectInputState(1, &read);
    // Keys are listed by code and buttons by index, so 0x80 in Buttons[2] shows as "buttons 2". Y
    // was never scripted and reads 0.
    EXPECT_EQ(kit::detail::input_sample_text(), "keys 44 205 | buttons 2 | x -1000 y 0 | pov 9000");
    kit::set_scripted_input(nullptr, DINPUT_JOYSTATE{});
    // Clearing the script is not enough: the game has to read again before the sample shows the
    // empty state.
    GetHitKeyStateAll(keys);
    GetJoypadDirectInputState(1, &read);
    // With nothing held the lists shrink to their bare words, while the axes and the POV still
    // show their resting values.
    EXPECT_EQ(kit::detail::input_sample_text(), "keys | buttons | x 0 y 0 | pov -1");
}

TEST(KitKeyboardWindowed, SyntheticKeyEventsReachTheGame)
{
    in_windowed_kit([] {
        EXPECT_TRUE(keys_down().empty());
        press(SDL_SCANCODE_Z);
        press(SDL_SCANCODE_RIGHT);
        press(SDL_SCANCODE_X);
        // Right was pressed before X, yet 45 comes before 205 because keys_down() sorts by code.
        EXPECT_EQ(keys_down(), (std::vector<int>{44, 45, 205}));
        release(SDL_SCANCODE_Z);
        press(SDL_SCANCODE_M);
        press(SDL_SCANCODE_DOWN);
        EXPECT_EQ(keys_down(), (std::vector<int>{45, 50, 205, 208}));
        EXPECT_EQ(keys_down(), (std::vector<int>{45, 50, 205, 208})) << "held keys stay down from frame to frame";
        for (SDL_Scancode code : {SDL_SCANCODE_X, SDL_SCANCODE_M, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN}) release(code);
        EXPECT_TRUE(keys_down().empty());

        // Sends each remaining key through the window alone and checks that it goes up again, so a
        // stuck key is reported under its own name and not as part of the next one.
        for (const key_case& k : standard_keys) {
            if (k.scancode == SDL_SCANCODE_F11) continue;     // the window's key
            if (k.scancode == SDL_SCANCODE_ESCAPE) continue;  // the pause's key, never the game's
            press(k.scancode);
            EXPECT_EQ(keys_down(), std::vector<int>{k.dik}) << SDL_GetScancodeName(k.scancode);
            release(k.scancode);
            EXPECT_TRUE(keys_down().empty()) << SDL_GetScancodeName(k.scancode);
        }
    });
}

TEST(KitKeyboardWindowed, ATapWithinOneFrameCountsOnce)
{
    in_windowed_kit([] {
        press(SDL_SCANCODE_Z);
        release(SDL_SCANCODE_Z);
        // Both events are handled in the same ProcessMessage, so the key is already up when the
        // game reads. The press must still be remembered for one read, or quick taps would be
        // lost.
        EXPECT_EQ(keys_down(), std::vector<int>{44}) << "pressed and let go between two frames";
        EXPECT_TRUE(keys_down().empty()) << "and only once";
        press(SDL_SCANCODE_X);
        EXPECT_EQ(keys_down(), std::vector<int>{45});
        // X is already held. If the repeat counted as a press, the release in the same frame would
        // make it look like a tap, as with Z above, and 45 would be reported once more.
        push(key_event(SDL_KEYDOWN, SDL_SCANCODE_X, KMOD_NONE, 1));
        release(SDL_SCANCODE_X);
        EXPECT_TRUE(keys_down().empty()) << "an auto-repeat is not a new press";
    });
}

TEST(KitKeyboardWindowed, KeysHeldWhenTheFocusGoesAreReleased)
{
    in_windowed_kit([] {
        press(SDL_SCANCODE_LEFT);
        press(SDL_SCANCODE_Z);
        EXPECT_EQ(keys_down(), (std::vector<int>{44, 203}));
        // Focus goes and comes back before the next frame; the key-ups went to another window.
        SDL_Event focus{};
        // No key-up is pushed for Left or Z, so losing the focus has to clear them by itself.
        // Since the focus is back before the frame ends, looking only at the final focus state
        // would miss the loss.
        focus.type = SDL_WINDOWEVENT;
        focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        push(focus);
        focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        push(focus);
        EXPECT_TRUE(keys_down().empty());
    });
}

TEST(KitKeyboardWindowed, AltEnterAndF11ToggleFullScreenAndNeverReachTheGame)
{
    in_windowed_kit([] {
        ASSERT_FALSE(kit::window_fullscreen());
        // Alt is an ordinary key for the game and shows as 0x38; only the Enter pressed with it is
        // held back.
        press(SDL_SCANCODE_LALT);
        press(SDL_SCANCODE_RETURN, KMOD_LALT);
        EXPECT_EQ(keys_down(), std::vector<int>{0x38}) << "Enter pressed with Alt reached the game";
        EXPECT_TRUE(kit::window_fullscreen());
        push(key_event(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT, 1));  // auto-repeat toggles nothing
        EXPECT_EQ(keys_down(), std::vector<int>{0x38});
        EXPECT_TRUE(kit::window_fullscreen());
        // Alt let go first: Enter, still held, repeats without Alt but stays the window's.
        release(SDL_SCANCODE_LALT);
        // Which side owns Enter is settled when it is pressed. Judged by its modifiers alone, this
        // repeat would pass for a plain Enter and reach the game as 0x1C.
        push(key_event(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_NONE, 1));
        EXPECT_TRUE(keys_down().empty());
        release(SDL_SCANCODE_RETURN);
        EXPECT_TRUE(keys_down().empty());

        // No Alt press is pushed this time; the modifier in the event is enough, and either Alt
        // and either Enter will do. This second toggle brings the window back from full screen.
        press(SDL_SCANCODE_KP_ENTER, KMOD_RALT);
        EXPECT_TRUE(keys_down().empty()) << "keypad Enter pressed with Alt reached the game";
        EXPECT_FALSE(kit::window_fullscreen());
        release(SDL_SCANCODE_KP_ENTER);

        // F11 needs no modifier. Each fresh press toggles once, so the two presses here go to full
        // screen and back.
        press(SDL_SCANCODE_F11);
        EXPECT_TRUE(keys_down().empty());
        EXPECT_TRUE(kit::window_fullscreen());
        release(SDL_SCANCODE_F11);
        press(SDL_SCANCODE_F11);
        EXPECT_TRUE(keys_down().empty());
        EXPECT_FALSE(kit::window_fullscreen());
        release(SDL_SCANCODE_F11);

        // Plain Enter is the game's, repeats and all.
        press(SDL_SCANCODE_RETURN);
        EXPECT_EQ(keys_down(), std::vector<int>{0x1C});
        push(key_event(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_NONE, 1));
        EXPECT_EQ(keys_down(), std::vector<int>{0x1C});
        EXPECT_FALSE(kit::window_fullscreen());
        release(SDL_SCANCODE_RETURN);
        EXPECT_TRUE(keys_down().empty());

        // Frames go on in either mode.
        for (int frame = 0; frame < 3; ++frame) {
            ClearDrawScreen();
            EXPECT_EQ(ScreenFlip(), 0);
            EXPECT_EQ(ProcessMessage(), 0);
        }
    });
}

// A page's touch controls hold keys beside the keyboard's: the game reads
// them merged, a tap between two frames counts once, and the pause's release
// of the keyboard leaves them to the controls, which let go themselves.
TEST(KitKeyboardWindowed, KeysHeldByControlsReachTheGameAsKeysDo)
{
    in_windowed_kit([] {
        // hold_key_from_control takes DirectInput codes, not scancodes: Left is 203 and X is 45.
        const int left = kit::dik_from_scancode(SDL_SCANCODE_LEFT), rise = kit::dik_from_scancode(SDL_SCANCODE_X);
        // This acts at once and queues no SDL event, unlike press(), but the game sees both at its
        // next read.
        kit::detail::hold_key_from_control(left, true);
        press(SDL_SCANCODE_Z);
        EXPECT_EQ(keys_down(), (std::vector<int>{44, left}));
        EXPECT_EQ(keys_down(), (std::vector<int>{44, left})) << "a held control stays down from frame to frame";
        // The control and the keyboard hold the same code separately, and the key reads as down
        // while either has it. The key-up takes away only the keyboard's hold.
        release(SDL_SCANCODE_LEFT);  // the keyboard's Left let go: the control still holds it
        release(SDL_SCANCODE_Z);
        EXPECT_EQ(keys_down(), std::vector<int>{left});
        kit::detail::hold_key_from_control(left, false);
        EXPECT_TRUE(keys_down().empty());

        // Down and up before any read, as with the keyboard tap: the press must be kept for
        // exactly one read.
        kit::detail::hold_key_from_control(rise, true);
        kit::detail::hold_key_from_control(rise, false);
        EXPECT_EQ(keys_down(), std::vector<int>{rise}) << "a tap between two frames reaches the game";
        EXPECT_TRUE(keys_down().empty()) << "once";

        kit::detail::hold_key_from_control(rise, true);
        // Clears the keyboard's keys only. The control is still pressed, so its key stays down
        // until the control itself lets go below.
        kit::detail::release_all_keys();
        EXPECT_EQ(keys_down(), std::vector<int>{rise});
        kit::detail::hold_key_from_control(rise, false);
        EXPECT_TRUE(keys_down().empty());

        // 0 is the "no code" value and 256 is one past the last entry of the key table; both must
        // be ignored and leave no key down.
        kit::detail::hold_key_from_control(0, true);  // no key: nothing
        kit::detail::hold_key_from_control(256, true);
        EXPECT_TRUE(keys_down().empty());
    });
}
