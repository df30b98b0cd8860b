// Game pads for the windowed kit's tests: SDL's virtual joysticks, one with
// SDL's automatic controller layout, and a plain joystick with a hat whose
// layout comes from a mapping, as most pads in SDL's database.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

// Virtual pad button numbers in SDL's automatic layout: A B X Y then back, guide, start...
inline constexpr int pad_south = 0, pad_east = 1, pad_west = 2, pad_north = 3;
inline constexpr int pad_back = 4, pad_start = 6;
inline constexpr int pad_dpad_up = 11, pad_dpad_down = 12, pad_dpad_left = 13, pad_dpad_right = 14;

struct virtual_pad {
    int device = -1;
    SDL_Joystick* joystick = nullptr;

    static SDL_VirtualJoystickDesc described(SDL_JoystickType type, int axes, int buttons, int hats, const char* name)
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = static_cast<Uint16>(type);
        desc.naxes = static_cast<Uint16>(axes);
        desc.nbuttons = static_cast<Uint16>(buttons);
        desc.nhats = static_cast<Uint16>(hats);
        desc.name = name;
        return desc;
    }

    // A controller as SDL knows one: six axes, fifteen buttons.
    static virtual_pad controller()
    {
        return attach(described(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0, "Kit Test Controller"));
    }

    // A plain joystick with a hat, made a controller by a database-style mapping.
    static virtual_pad hat_joystick()
    {
        SDL_VirtualJoystickDesc desc = described(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1, "Kit Test Hat Pad");
        desc.vendor_id = 0x1234;
        desc.product_id = 0x5678;
        virtual_pad pad = attach(desc);
        char guid[64];
        SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(pad.joystick), guid, sizeof guid);
        // Buttons: 0 west, 1 south, 2 east, 3 north (a PlayStation-style order).
        std::string mapping = std::string(guid) +
                              ",Kit Test Hat Pad,x:b0,a:b1,b:b2,y:b3,leftx:a0,lefty:a1,"
                              "dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,";
        EXPECT_GE(SDL_GameControllerAddMapping(mapping.c_str()), 0) << SDL_GetError();
        return pad;
    }

    static virtual_pad attach(const SDL_VirtualJoystickDesc& desc)
    {
        virtual_pad pad;
        pad.device = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(pad.device, 0) << SDL_GetError();
        pad.joystick = SDL_JoystickOpen(pad.device);
        EXPECT_NE(pad.joystick, nullptr) << SDL_GetError();
        return pad;
    }

    void axis(int index, Sint16 value) const { SDL_JoystickSetVirtualAxis(joystick, index, value); }
    void button(int index, bool down) const { SDL_JoystickSetVirtualButton(joystick, index, down ? 1 : 0); }
    void hat(Uint8 value) const { SDL_JoystickSetVirtualHat(joystick, 0, value); }

    void pull_out()
    {
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        SDL_JoystickDetachVirtual(device);
    }
};
