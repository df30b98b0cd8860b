// The sound card: SDL's audio callback pulls from the mixer. Without a device
// (no driver, no card, headless) the game runs silent.
#include "kit/sound/mixer.h"

#include "kit/kit_internal.h"

namespace {

SDL_AudioDeviceID device = 0;
bool subsystem_started = false;

void SDLCALL fill(void*, Uint8* stream, int bytes)
{
    kit::detail::mixer_mix(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
}

void run_silent(const std::string& reason) { kit::log("no sound device, the game runs silent: " + reason); }

}  // namespace

namespace kit::detail {

void start_audio(bool open_device)
{
    if (!open_device || device) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        run_silent(SDL_GetError());
        return;
    }
    subsystem_started = true;
    SDL_AudioSpec wanted{};
    wanted.freq = mix_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;  // 23 ms: short enough that a sound starts with its frame
    wanted.callback = fill;
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts to exactly this, so the callback's buffer is the one asked for.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (!device) {
        run_silent(SDL_GetError());
        return;
    }
    kit::log("sound device: " + std::to_string(got.samples) + " frames a buffer at " + std::to_string(got.freq) +
             " Hz");
    SDL_PauseAudioDevice(device, 0);
}

void pause_audio(bool paused)
{
    if (device) SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

void stop_audio()
{
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
    if (subsystem_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_started = false;
}

}  // namespace kit::detail
