// Scores: a header of tempo, metre, loop bar and voices, then the voices'
// parts in an MML-like notation (see assets/music/README.md).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "params.h"
#include "synth.h"

namespace soundgen {

constexpr long ticks_per_whole = 384;
constexpr long ticks_per_beat = ticks_per_whole / 4;

struct NoteEvent {
    long tick = 0;    // start, from the top of the score
    long length = 0;  // until the next event of the voice
    long gate = 0;    // how long the note is held, at most its length
    int midi = 60;    // pitch; unused by drums
    char drum = 0;    // the drum sound's letter, 0 for a pitched note
    double velocity = 0.8;
};

struct Echo {
    double beats = 0.0;  // delay
    double feedback = 0.0;
    double mix = 0.0;
};

struct Voice {
    std::string name;
    bool drums = false;
    Tone tone;         // the instrument; pitch and length come from each note
    double pan = 0.0;  // -1 left .. +1 right
    Echo echo;
    std::string text;  // the part, as written
    std::vector<NoteEvent> events;
    long end_tick = 0;
};

struct Score {
    std::string title;
    double tempo = 120.0;  // quarter notes per minute
    int beats_per_bar = 4, beat_unit = 4;
    int loop_bar = -1;  // the bar the track loops back to; -1 plays once
    double tail = 2.0;  // seconds rendered past the end for ringing notes
    std::vector<Voice> voices;
    std::map<char, std::vector<Tone>> drum_sounds;
    long end_tick = 0;

    long bar_ticks() const { return ticks_per_whole * beats_per_bar / beat_unit; }
    double samples_per_tick() const { return sample_rate * 60.0 / (tempo * ticks_per_beat); }
};

Score read_score(const std::string& path);

// Exposed for tests of the notation: fills the voice's events from its text.
void parse_part(Voice& voice, const Score& score, const std::map<std::string, std::string>& macros);

}  // namespace soundgen
