// The music feeder: a thread of the mixer's own that opens, reads, decodes and
// closes the streamed sounds' files ahead of their plays, jumping back to the
// loop frame at a looping play's end, so a slow disk never holds up the sound
// card or the game's own play and stop calls. Complaints are kept for the
// game's thread to log.
#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

#include "kit/core/media_waiting.h"
#include "kit/kit_internal.h"
#include "kit/sound/mixer.h"
#include "kit/sound/mixer_voices.h"

namespace kit::detail {

// Defined here, before the feeder thread, so that at exit the thread stops
// before what it uses goes.
std::mutex mixer_lock;
std::condition_variable feeder_wanted;
std::condition_variable feed_grew;
std::vector<mixed_sound> mixed_sounds;

}  // namespace kit::detail

namespace {

using kit::detail::feed;
using kit::detail::feed_block;
using kit::detail::feed_frames;
using kit::detail::mixer_lock;
using kit::detail::sound_stream;

bool feeder_stopping = false;

std::mutex complaints_lock;
std::vector<std::string> complaints;

void complain(std::string line)
{
    std::lock_guard<std::mutex> guard(complaints_lock);
    complaints.push_back(std::move(line));
}

void put_in_ring(feed& f, const std::int16_t* block, std::size_t count)
{
    const std::size_t start = f.written % feed_frames;
    const std::size_t first = std::min(count, feed_frames - start);
    std::copy_n(block, 2 * first, f.ring.data() + 2 * start);
    std::copy_n(block + 2 * first, 2 * (count - first), f.ring.data());
    f.written += count;
}

// The playing feed with the least decoded ahead that has room for a block; under the lock.
std::shared_ptr<feed> hungriest_feed()
{
    std::shared_ptr<feed> chosen;
    for (kit::detail::mixed_sound& s : kit::detail::mixed_sounds)
        for (kit::detail::voice& v : s.voices) {
            if (!v.playing || !v.streamed || v.streamed->finished || v.streamed->awaiting_file) continue;
            if (feed_frames - v.streamed->held() < feed_block) continue;
            if (!chosen || v.streamed->held() < chosen->held()) chosen = v.streamed;
        }
    return chosen;
}

// Decodes up to `wanted` frames of the feed's file into `block`, jumping back
// to the loop frame at the end of a looping play. Sets `done` when nothing
// more will come. Runs without the lock: only the feeder touches the decoder.
std::size_t decode_ahead(feed& f, std::int16_t* block, std::size_t wanted, bool& done)
{
    std::string error;
    if (!f.stream && !(f.stream = sound_stream::open(f.file, error))) {
        complain("cannot play sound " + f.file + ": " + error);
        done = true;
        return 0;
    }
    std::size_t got_total = 0;
    while (got_total < wanted) {
        const int got = f.stream->read(block + 2 * got_total, int(wanted - got_total), error);
        if (got < 0) {
            complain("sound " + f.file + " broke off while playing: " + error);
            done = true;
            break;
        }
        if (got == 0 && f.stream->waiting()) break;  // the rest of a growing file is still on its way
        if (got == 0) {
            if (!f.looping) {
                done = true;
                break;
            }
            // Each pass must end where the first did: otherwise the file changed under the play.
            if (!f.heard_since_jump || f.position == 0 || (f.length != 0 && f.position != f.length)) {
                complain("sound " + f.file + " broke off while playing: it ends early");
                done = true;
                break;
            }
            f.length = f.position;
            const long long target = f.loop_frame < (long long)f.length ? f.loop_frame : 0;
            if (!f.stream->seek(target, error)) {
                complain("sound " + f.file + " cannot loop: " + error);
                done = true;
                break;
            }
            f.position = std::size_t(target);
            f.heard_since_jump = false;
            continue;
        }
        got_total += std::size_t(got);
        f.position += std::size_t(got);
        f.heard_since_jump = true;
    }
    return got_total;
}

// A file's end may have come since: each play waiting for one tries again.
void try_growing_files_again()
{
    std::lock_guard<std::mutex> guard(mixer_lock);
    for (kit::detail::mixed_sound& s : kit::detail::mixed_sounds)
        for (kit::detail::voice& v : s.voices)
            if (v.streamed) v.streamed->awaiting_file = false;
}

// Decodes one block for the hungriest play; false when none needs one, or
// when the one chosen waits for the rest of its file.
bool feed_one_block(std::vector<std::int16_t>& block)
{
    std::shared_ptr<feed> work;
    std::size_t room = 0;
    {
        std::lock_guard<std::mutex> guard(mixer_lock);
        work = hungriest_feed();
        if (!work) return false;
        room = feed_frames - work->held();
    }
    bool done = false;
    const std::size_t got = decode_ahead(*work, block.data(), std::min(room, feed_block), done);
    if (done) work->stream.reset();  // the file is closed here, away from the lock
    {
        std::lock_guard<std::mutex> guard(mixer_lock);
        put_in_ring(*work, block.data(), got);
        work->finished = done;
        work->awaiting_file = got == 0 && !done;
    }
    kit::detail::feed_grew.notify_all();
    return got > 0 || done;
}  // a play stopped meanwhile is freed here, by its last owner

void feed_plays()
{
    std::vector<std::int16_t> block(2 * feed_block);
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(mixer_lock);
            kit::detail::feeder_wanted.wait(guard, [] { return feeder_stopping || hungriest_feed(); });
            if (feeder_stopping) return;
        }
        if (!feed_one_block(block)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));  // for a growing file's next piece
            try_growing_files_again();
        }
    }
}

struct feeder_thread {
    std::thread thread;
    bool on_game_thread = false;
    void start()
    {
        if (thread.joinable() || on_game_thread) return;
        if (!kit::detail::threads_available()) {
            on_game_thread = true;
            return;
        }
        try {
            thread = std::thread(feed_plays);
        } catch (const std::system_error&) {
            on_game_thread = true;
        }
    }
    void feed_here()
    {
        if (!on_game_thread) return;
        try_growing_files_again();
        thread_local std::vector<std::int16_t> block(2 * feed_block);
        while (feed_one_block(block)) {
        }
    }
    void stop()
    {
        if (!thread.joinable()) return;
        {
            std::lock_guard<std::mutex> guard(mixer_lock);
            feeder_stopping = true;
        }
        kit::detail::feeder_wanted.notify_all();
        thread.join();
        feeder_stopping = false;
    }
    ~feeder_thread() { stop(); }
} feeder;  // after everything it uses, so it stops before they go

}  // namespace

namespace kit::detail {

void start_feeder() { feeder.start(); }

void stop_feeder() { feeder.stop(); }

void feed_plays_here() { feeder.feed_here(); }

bool feeds_ready(int frames)
{
    for (const mixed_sound& s : mixed_sounds)
        for (const voice& v : s.voices)
            if (v.playing && v.streamed && !v.streamed->finished && v.streamed->held() < std::size_t(frames) &&
                !(v.streamed->awaiting_file && media_growing(v.streamed->file)))
                return false;
    return true;
}

std::vector<std::string> mixer_take_complaints()
{
    std::vector<std::string> taken;
    std::lock_guard<std::mutex> guard(complaints_lock);
    taken.swap(complaints);
    return taken;
}

}  // namespace kit::detail
