// The game's sound calls. Every play and stop is also recorded by file name
// for the frame, which is how headless runs and tests hear the game. A file
// still on its way (a page downloading it) gets its handle at once and is
// loaded when it arrives; a play asked before then waits for it with the frame.
#include <algorithm>
#include <cstdio>
#include <new>

#include "kit/core/media_waiting.h"
#include "kit/kit_internal.h"
#include "kit/platform/file_open.h"
#include "kit/sound/mixer.h"
#include "kit/sound/sound_stream.h"

namespace {

using namespace kit::detail;

std::vector<std::string> names;  // by sound index: the file as the game passed it
std::vector<std::string> events;
std::vector<int> awaited;  // sounds whose files have not arrived yet

struct held_play {
    int sound = 0;
    bool looping = false;
};
std::vector<held_play> held_plays;  // asked for while their sounds were on their way

int index_of(int handle)
{
    long index = long(handle) - sound_handle_base;
    if (handle <= 0 || index < 0 || index >= long(names.size())) return -1;
    return int(index);
}

// Whether the sound file opens as one the game may read, and is a WAV; the
// reason, logged by name, when it does not.
bool opens_as_sound(const std::string& path, bool& wav)
{
    std::string error;
    std::uint64_t size = 0;
    std::FILE* file = open_file(path, kit::file_kind::music, size, error);
    if (!file) {
        kit::log("cannot load sound " + path + ": " + error);
        return false;
    }
    std::vector<unsigned char> start(4);
    start.resize(std::fread(start.data(), 1, start.size(), file));
    std::fclose(file);
    wav = is_wav(start);
    return true;
}

// Effects (WAV) are held decoded; music (MP3) is only checked here and read
// from its file while it plays (by the mixer's feeder thread), so no track
// takes memory while it is silent.
bool load_checked_samples(int sound, const std::string& path)
{
    bool wav = false;
    if (!opens_as_sound(path, wav)) return false;
    std::string error;
    if (!wav) {
        if (!check_sound_stream(path, error)) {
            kit::log("cannot load sound " + path + ": " + error);
            return false;
        }
        mixer_set_stream_file(sound, path);
        return true;
    }
    std::vector<unsigned char> bytes;
    auto samples = std::make_shared<pcm>();
    if (!kit::read_file(path, kit::file_kind::sound, bytes, error) || !decode_wav(bytes, *samples, error)) {
        kit::log("cannot load sound " + path + ": " + error);
        return false;
    }
    mixer_set_samples(sound, std::move(samples));
    return true;
}

bool load_samples(int sound, const std::string& path)
{
    try {
        return load_checked_samples(sound, path);
    } catch (const std::bad_alloc&) {
        kit::log("cannot load sound " + path + ": no memory for it");
        return false;
    }
}

// Reads an arrived sound's file, as LoadSoundMem would have; a file that
// cannot be read leaves the handle silent.
void load_arrived(int sound, const std::string& path)
{
    if (!load_samples(sound, path)) names[std::size_t(sound)].clear();
}

bool is_awaited(int sound) { return std::find(awaited.begin(), awaited.end(), sound) != awaited.end(); }

bool silenced = false;
std::vector<int> loops_started_in_silence;

void play(int sound, bool looping)
{
    events.push_back("play " + names[std::size_t(sound)]);
    if (!silenced) {
        mixer_play(sound, looping);
        return;
    }
    std::erase(loops_started_in_silence, sound);
    if (looping) loops_started_in_silence.push_back(sound);
}

}  // namespace

namespace kit {

const std::vector<std::string>& sound_events_this_frame() { return events; }

void silence_sounds(bool silence)
{
    if (silence == silenced) return;
    silenced = silence;
    if (silence) {
        loops_started_in_silence.clear();
        stop_all_sounds();
        return;
    }
    for (int sound : loops_started_in_silence) mixer_play(sound, true);
    loops_started_in_silence.clear();
}

std::vector<std::string> sounds_played_this_frame()
{
    std::vector<std::string> played;
    for (const std::string& event : events)
        if (event.rfind("play ", 0) == 0) played.push_back(event.substr(5));
    return played;
}

}  // namespace kit

namespace kit::detail {

void clear_sound_events() { events.clear(); }

bool sounds_pending() { return !awaited.empty(); }

void load_arrived_sounds(const std::function<bool()>& time_left)
{
    bool first = true;
    std::erase_if(awaited, [&](int sound) {
        const std::string path = local_path(names[std::size_t(sound)].c_str());
        if ((!first && !time_left()) || media_pending(path)) return false;
        first = false;
        load_arrived(sound, path);
        return true;
    });
}

bool frame_waits_for_sounds()
{
    return std::any_of(held_plays.begin(), held_plays.end(), [](const held_play& p) { return is_awaited(p.sound); });
}

void play_held_sounds()
{
    for (const held_play& p : held_plays)
        if (!names[std::size_t(p.sound)].empty()) play(p.sound, p.looping);
    held_plays.clear();
}

void release_sounds()
{
    awaited.clear();
    held_plays.clear();
    mixer_clear();
    names.clear();
    events.clear();
}

}  // namespace kit::detail

int LoadSoundMem(const char* file, int buffers, int)
{
    if (!file || !started()) return -1;
    std::string path = local_path(file);
    const bool on_its_way = media_pending(path);
    bool wav = false;
    if (!on_its_way && !opens_as_sound(path, wav)) return -1;
    int sound = mixer_add_sound(buffers);
    names.emplace_back(file);
    if (on_its_way) {
        awaited.push_back(sound);
        return sound_handle_base + sound;
    }
    if (!load_samples(sound, path)) {
        names.back().clear();  // the handle is never given out, its slot stays silent
        return -1;
    }
    return sound_handle_base + sound;
}

int PlaySoundMem(int handle, int play_type, int)
{
    int sound = index_of(handle);
    if (sound < 0 || names[std::size_t(sound)].empty()) return -1;
    if (is_awaited(sound)) held_plays.push_back(held_play{sound, play_type == DX_PLAYTYPE_LOOP});
    else play(sound, play_type == DX_PLAYTYPE_LOOP);
    return 0;
}

int StopSoundMem(int handle)
{
    int sound = index_of(handle);
    if (sound < 0 || names[std::size_t(sound)].empty()) return -1;
    std::erase_if(held_plays, [sound](const held_play& p) { return p.sound == sound; });  // never heard
    events.push_back("stop " + names[std::size_t(sound)]);
    std::erase(loops_started_in_silence, sound);
    mixer_stop(sound);
    return 0;
}

int SetLoopPosSoundMem(int loop_ms, int handle)
{
    int sound = index_of(handle);
    if (sound < 0 || names[std::size_t(sound)].empty()) return -1;
    mixer_set_loop_frame(sound, static_cast<long long>(loop_ms) * mix_rate / 1000);
    return 0;
}
