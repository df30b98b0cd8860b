// The first game controller as DirectInput's pad record. Any controller SDL
// has a mapping for works, plugged in before or during play; pulling it out
// gives the empty record at once, so no input stays down.
#include "kit/core/pause.h"
#include "kit/input/input_sample.h"
#include "kit/input/scripted_input.h"
#include "kit/kit_internal.h"

namespace {

SDL_GameController* controller = nullptr;
bool subsystem_started = false;

// The game's button numbers: 1 west (fast descent), 2 south (rise),
// 3 east (shoot and confirm: the circle on PlayStation pads).
constexpr SDL_GameControllerButton button_numbers[] = {
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_MISC1,
};

bool start_subsystem()
{
    if (subsystem_started) return true;
    // SDL drops pad input while no window has the keyboard focus, which is always
    // the case without a window manager; the kit pauses a game in the background itself.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Buttons by position, so Nintendo pads shoot with the east button like the rest.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    subsystem_started = true;
    return true;
}

void drop_controller()
{
    if (controller) SDL_GameControllerClose(controller);
    controller = nullptr;
}

SDL_GameController* first_controller()
{
    if (controller && !SDL_GameControllerGetAttached(controller)) drop_controller();
    for (int i = 0; !controller && i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
    return controller;
}

DINPUT_JOYSTATE state_of(SDL_GameController* pad)
{
    DINPUT_JOYSTATE state;
    auto axis = [pad](SDL_GameControllerAxis a) { return kit::stick_from_axis(SDL_GameControllerGetAxis(pad, a)); };
    auto down = [pad](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad, b) != 0; };
    state.X = axis(SDL_CONTROLLER_AXIS_LEFTX);
    state.Y = axis(SDL_CONTROLLER_AXIS_LEFTY);
    state.Rx = axis(SDL_CONTROLLER_AXIS_RIGHTX);
    state.Ry = axis(SDL_CONTROLLER_AXIS_RIGHTY);
    state.POV[0] = kit::pov_from_dpad(down(SDL_CONTROLLER_BUTTON_DPAD_UP), down(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                                      down(SDL_CONTROLLER_BUTTON_DPAD_DOWN), down(SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    // The Start that ended a pause belongs to the pause, not to the game.
    const bool start_held_back = kit::detail::start_button_held_back();
    for (std::size_t i = 0; i < std::size(button_numbers); ++i) {
        bool held_back = start_held_back && button_numbers[i] == SDL_CONTROLLER_BUTTON_START;
        state.Buttons[i] = down(button_numbers[i]) && !held_back ? 0x80 : 0;
    }
    return state;
}

}  // namespace

namespace kit {

int pov_from_dpad(bool up, bool right, bool down, bool left)
{
    // Hat values by (vertical, horizontal) step, each -1, 0 or 1; up and right positive.
    static constexpr int hat[3][3] = {
        {22500, 18000, 13500},  // down: left, none, right
        {27000, -1, 9000},      // level
        {31500, 0, 4500},       // up
    };
    int vertical = int(up) - int(down), horizontal = int(right) - int(left);
    return hat[vertical + 1][horizontal + 1];
}

int stick_from_axis(int sdl_axis)
{
    if (sdl_axis >= 0) return sdl_axis >= 32767 ? 1000 : sdl_axis * 1000 / 32767;
    const int full_left = kit::detail::axis_full_left();
    return sdl_axis <= full_left ? -1000 : sdl_axis * 1000 / -full_left;
}

DINPUT_JOYSTATE read_game_controller()
{
    if (!start_subsystem()) return DINPUT_JOYSTATE{};
    SDL_GameControllerUpdate();
    SDL_GameController* pad = first_controller();
    return pad ? state_of(pad) : DINPUT_JOYSTATE{};
}

}  // namespace kit

namespace kit::detail {

void start_game_controllers()
{
    if (!start_subsystem()) kit::log(std::string("game controllers unavailable: ") + SDL_GetError());
}

void close_game_controller()
{
    drop_controller();
    if (subsystem_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    subsystem_started = false;
}

}  // namespace kit::detail

int GetJoypadDirectInputState(int pad, DINPUT_JOYSTATE* state)
{
    if (!state) return -1;
    if (pad != 1) *state = DINPUT_JOYSTATE{};
    else *state = kit::input_scripted() ? kit::detail::scripted_pad() : kit::read_game_controller();
    if (pad == 1) kit::detail::keep_pad_sample(*state);
    return 0;
}
