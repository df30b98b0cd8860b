// The kit's own mixer: every loaded sound with its play buffers (voices),
// summed in the audio callback or on demand for tests.
#pragma once

#include <memory>

#include "kit/sound_decoding.h"

namespace kit::detail {

int mixer_add_sound(int buffers);  // the sound's index
// Samples arrive later for music decoded in the background; until then the
// sound's plays wait at their start.
void mixer_set_samples(int sound, std::shared_ptr<const pcm> samples);
void mixer_set_loop_frame(int sound, long long frame);
void mixer_play(int sound, bool looping);  // restarts the oldest play when all buffers play
void mixer_stop(int sound);                // every play of the sound
void mixer_stop_all();
void mixer_clear();
void mixer_mix(std::int16_t* out, int frames);

}  // namespace kit::detail
