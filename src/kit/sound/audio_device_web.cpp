// The page's sound card: an AudioWorklet node (the page's sound-worklet.js,
// through audio_device_web.js) plays on the browser's audio thread what the
// mixer makes here. The node reports what it took; the mixer keeps it a
// tenth of a second ahead, so that a long frame on the page's thread is not a
// gap in the sound. Without Web Audio the game runs silent.
#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "kit/kit_internal.h"
#include "kit/sound/mixer.h"
#include "kit/sound/mixer_voices.h"

extern "C" {
// audio_device_web.js: 1 opened (the node follows once its script loaded),
// 0 no Web Audio here, -1 no AudioWorklet (a page served over plain http).
int torlune_sound_open(int rate, int ahead_frames);
int torlune_sound_room();  // the frames the node's queue has room for
void torlune_sound_post(const std::int16_t* stereo, int frames);
void torlune_sound_drop();  // what was queued is not played
void torlune_sound_close();
}

namespace {

// 100 ms: more than a slow phone's longest frame, little enough that an effect starts with its frame.
constexpr int ahead_frames = kit::detail::mix_rate / 10;
// What the node is sent at a time (it reports every 1024 frames it took).
constexpr int piece_frames = 2048;

bool opened = false;
bool paused = false;

void feed()
{
    static std::vector<std::int16_t> block(2 * piece_frames);
    for (int room = torlune_sound_room(); room > 0;) {
        const int piece = std::min(room, piece_frames);
        if (paused) std::fill_n(block.begin(), 2 * piece, std::int16_t(0));
        else {
            kit::detail::feed_plays_here();  // the music's rings first, so none runs dry
            kit::detail::mixer_mix(block.data(), piece);
        }
        torlune_sound_post(block.data(), piece);
        room -= piece;
    }
}

}  // namespace

// The node asks whenever it took a piece.
extern "C" EMSCRIPTEN_KEEPALIVE void torlune_feed_sound()
{
    if (opened) feed();
}

namespace kit::detail {

void start_audio(bool open_device)
{
    if (!open_device || opened) return;
    const int result = torlune_sound_open(mix_rate, ahead_frames);
    if (result == 0) return kit::log("no sound device, the game runs silent: this browser has no Web Audio");
    if (result < 0)
        return kit::log(
            "no sound device, the game runs silent: this browser gives no AudioWorklet to a page"
            " not served over https");
    opened = true;
    kit::log("sound device: an AudioWorklet kept " + std::to_string(ahead_frames) + " frames ahead at " +
             std::to_string(mix_rate) + " Hz");
}

void pause_audio(bool now_paused)
{
    if (!opened || paused == now_paused) return;
    paused = now_paused;
    if (paused) torlune_sound_drop();  // quiet at once, not a tenth of a second later
}

void stop_audio()
{
    if (opened) torlune_sound_close();
    opened = false;
    paused = false;
}

}  // namespace kit::detail
