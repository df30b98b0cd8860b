// The kit's own mixer: every loaded sound with its play buffers (voices),
// summed in the audio callback or on demand for tests. Music is decoded ahead
// of its plays on the mixer's own feeder thread (music_feeder.cpp).
#pragma once

#include <memory>

#include "kit/sound/sound_decoding.h"

namespace kit::detail {

int mixer_add_sound(int buffers);  // the sound's index
// A sound is either held decoded (effects) or read from its file as it plays (music).
// Sounds are added and cleared on the game's thread only.
void mixer_set_samples(int index, std::shared_ptr<const pcm> samples);
void mixer_set_stream_file(int index, const std::string& path);
void mixer_set_loop_frame(int index, long long frame);
void mixer_play(int index, bool looping);  // restarts the oldest play when all buffers play
void mixer_stop(int index);                // every play of the sound
void mixer_stop_all();
void mixer_clear();
// What is ready, never waiting: a streamed play whose decoding lags is silent for the moment.
void mixer_mix(std::int16_t* out, int frames);
// The same for offline mixes, first waiting until each streamed play has the
// frames decoded (or has ended), so the result never depends on timing.
void mixer_mix_when_fed(std::int16_t* out, int frames);
// What went wrong while mixing (a file that broke off while playing), for the main thread to log.
std::vector<std::string> mixer_take_complaints();

}  // namespace kit::detail
