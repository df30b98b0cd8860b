#include <array>

#include "kit/kit.h"
#include "services/media.h"
#include "services/tables.h"

music_track music_tracks[16];
int current_track = -1;

namespace {

struct track_file {
    const char* file;
    int loop_ms;  // where a looping play resumes after the end
};

// In the order of music_track_id. The title and stage themes have intros that
// are not repeated.
constexpr std::array<track_file, track_count> track_files = one_row_each<track_file, track_count>({
    {.file = "media/bgm/title.mp3", .loop_ms = 19800},
    {.file = "media/bgm/stage.mp3", .loop_ms = 60000},
    {.file = "media/bgm/boss.mp3", .loop_ms = 0},
    {.file = "media/bgm/epi.mp3", .loop_ms = 0},
    {.file = "media/bgm/gameover.mp3", .loop_ms = 0},
    {.file = "media/bgm/clear.mp3", .loop_ms = 0},
});

}  // namespace

void load_music_tracks()
{
    int index = 0;
    for (const track_file& track : track_files) {
        int handle = LoadSoundMem(track.file, 3, -1);
        music_tracks[index++].handle = handle;
        SetLoopPosSoundMem(track.loop_ms, handle);
    }
}

void switch_music(music_track_id track, int play_type)
{
    if (current_track >= 0) StopSoundMem(music_tracks[current_track].handle);
    PlaySoundMem(music_tracks[track].handle, play_type, TRUE);
    current_track = track;
}

void clear_music_table()
{
    for (music_track& track : music_tracks) track.handle = 0;
    current_track = -1;
}
