// torlune-soak: plays the whole game headless for many frames of seeded random
// input and checks that every scene came round and that resident memory stayed
// flat once the first round through the game was over. (The kit makes each
// picture's drawable form the first time it is drawn and lets large ones go
// when unseen, so memory rises and falls with the scenes; after the first
// round nothing may rise above what that round reached.)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "program/game.h"
#include "program/scene_rows.h"
#include "program/scenes.h"
#include "soak/resident_memory.h"
#include "soak/soak_director.h"

namespace {

// These defaults hold for every option the command line leaves out. When an option is given twice,
// the later value wins.
struct soak_options {
    std::int64_t frames = 200000;
    std::uint64_t seed = 1;
    int patience = 2400;
    std::int64_t max_growth_kb = 8192;
    std::string dir;
    bool every_scene = true;
    std::int64_t report_every = 50000;
};

const char* const usage =
    "usage: torlune-soak [--frames N] [--seed S] [--patience FRAMES] [--max-growth-kb KB]\n"
    "                    [--dir GAME_FOLDER] [--not-every-scene] [--report-every FRAMES]\n"
    "Plays N frames (default 200000) of seeded random input headless; the director helps\n"
    "a stage to its end after FRAMES of play (default 2400). Fails when a scene never\n"
    "came round or resident memory rose more than KB (default 8192) above the most it\n"
    "reached in the first round through every scene (up to the first ending).\n";

// Takes the text only if all of it is a decimal number of at least low. "12x" fails because the
// parse stops at the x, and an empty text fails because end never moves. value is written even on
// failure, so use it only after true.
bool read_number(const char* text, long long low, long long& value)
{
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end && end != text && *end == '\0' && value >= low;
}

// Stops at the first argument it cannot use and returns false. Options read before that one stay
// changed, which does no harm as main then prints the usage and leaves.
bool parse(int argc, char** argv, soak_options& options)
{
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--not-every-scene") {
            options.every_scene = false;
            continue;
        }
        // Every option below takes a value, so one without a value has to be handled above this
        // check, or it would swallow the next argument.
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        long long number = 0;
        if (option == "--dir") {
            options.dir = value;
        } else if (option == "--frames" && read_number(value, 1, number)) {
            options.frames = number;
        } else if (option == "--seed" && read_number(value, 0, number)) {
            options.seed = static_cast<std::uint64_t>(number);
        } else if (option == "--patience" && read_number(value, 1, number)) {
            options.patience = static_cast<int>(number);
        } else if (option == "--report-every" && read_number(value, 1, number)) {
            options.report_every = number;
        } else if (option == "--max-growth-kb" && read_number(value, 0, number)) {
            options.max_growth_kb = number;
        } else {
            // A known option with a bad number ends here too, since read_number is part of its
            // condition: "--frames 0" misses the lower bound of 1.
            return false;
        }
    }
    return true;
}

// Resident memory after the first stage, after the first round (back on the
// title after the ending), the most seen in that round (a stage's large
// pictures are held while it plays and let go on the title, so the round's
// high point, not its calm end, is what a leak would pass) and the most seen after it.
struct memory_watch {
    // In these fields -1 means no sample yet. resident_kb also gives -1 when it cannot read, so a
    // failed reading leaves the "first" fields open for the next sample.
    std::int64_t at_start = -1;
    std::int64_t after_first_stage = -1;
    std::int64_t after_first_round = -1;
    std::int64_t peak_in_first_round = -1;
    std::int64_t peak_after = -1;
    std::int64_t at_end = -1;

    // Each sample counts toward the first round's peak or toward the peak after it, not both. The
    // flags must stay true once set, or later samples would raise the baseline they are measured
    // against.
    void sample(bool first_stage_over, bool first_round_over)
    {
        std::int64_t now = resident_kb();
        if (at_start < 0) at_start = now;
        at_end = now;
        if (first_stage_over && after_first_stage < 0) after_first_stage = now;
        if (!first_round_over) {
            if (first_stage_over) peak_in_first_round = std::max(peak_in_first_round, now);
            return;
        }
        // The first sample past the round sets both fields, so peak_after is not left below
        // after_first_round.
        if (after_first_round < 0) after_first_round = now;
        peak_after = std::max(peak_after, now);
    }
    // With a peak of 90000 KB in the round and 60000 KB back on the title, the baseline is 90000,
    // and a later 95000 counts as growth of 5000. A field still at -1 drops out of the max.
    std::int64_t baseline() const { return std::max(after_first_round, peak_in_first_round); }
};

}  // namespace

int main(int argc, char** argv)
{
    soak_options options;
    if (!parse(argc, argv, options)) {
        std::fputs(usage, stderr);
        return 2;
    }
    std::error_code error;
    // The error_code form reports a bad folder instead of throwing. Without --dir nothing touches
    // error, so the check below passes.
    if (!options.dir.empty()) std::filesystem::current_path(options.dir, error);
    if (error) {
        std::fprintf(stderr, "torlune-soak: cannot enter %s: %s\n", options.dir.c_str(), error.message().c_str());
        return 2;
    }

    soak_director director(options.seed, options.patience);
    memory_watch memory;
    std::int64_t frame = 0;
    bool first_stage_over = false, first_round_over = false;
    auto started = std::chrono::steady_clock::now();
    // The soak's work happens in this hook while run_game_program runs. Calls made while no game
    // is running are not counted as frames.
    kit::set_frame_hook([&] {
        game* g = running_game();
        if (!g) return;
        ++frame;
        // This refers to the director's live counts and is not a copy, so was_playing has to be
        // read before after_frame counts the present scene.
        const soak_counts& before = director.counts();
        bool was_playing = before.entered[scene_play] > 0;
        director.after_frame(*g);
        // The stage select also comes before the first stage, so it marks the end of one only if
        // play was entered on an earlier frame.
        if (!first_stage_over && was_playing && g->scene == scene_stage_select) first_stage_over = true;
        if (!first_round_over && director.counts().entered[scene_restart] > 0 && g->scene == scene_title)
            first_round_over = true;
        // Runs after both flags are settled, so the sample lands on the right side of the round's
        // end. Frame 1 is taken as well, or the start figure would only come from frame 250. A
        // rise and fall between two samples goes unseen.
        if (frame % 250 == 0 || frame == 1) memory.sample(first_stage_over, first_round_over);
        if (frame % options.report_every == 0)
            std::fprintf(stderr, "torlune-soak: frame %lld, scene %d, resident %lld KB\n",
                         static_cast<long long>(frame), static_cast<int>(g->scene),
                         static_cast<long long>(resident_kb()));
        // Asks again on any further frame, so the final count may pass options.frames. The check
        // after the run therefore tests only for too few.
        if (frame >= options.frames) kit::request_quit();
    });

    program_options game_options;
    game_options.headless = true;
    game_options.seeded = true;
    // The director gets the full 64-bit seed but the game only what fits an unsigned int, so seeds
    // that differ in the high bits alone change the input and not the game's own seed.
    game_options.seed = static_cast<unsigned int>(options.seed);
    const int status = run_game_program(game_options);
    // The hook holds references to locals of main, so it is taken out as soon as the game returns.
    kit::set_frame_hook(nullptr);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const soak_counts& counts = director.counts();
    std::printf("frames %lld in %.1f s (%.0f per second), seed %llu, helped %lld\n", static_cast<long long>(frame),
                seconds, seconds > 0 ? frame / seconds : 0.0, static_cast<unsigned long long>(options.seed),
                static_cast<long long>(counts.helped_frames));
    std::vector<std::string> never;
    for (int s = 0; s < scene_count; ++s) {
        std::printf("  %-12s entered %6lld, frames %8lld\n", scene_name(s), static_cast<long long>(counts.entered[s]),
                    static_cast<long long>(counts.frames_in[s]));
        if (counts.entered[s] == 0) never.push_back(scene_name(s));
    }
    std::printf(
        "resident KB: start %lld, after the first stage %lld, most in the first round %lld, after it %lld, "
        "most after it %lld, end %lld\n",
        static_cast<long long>(memory.at_start), static_cast<long long>(memory.after_first_stage),
        static_cast<long long>(memory.peak_in_first_round), static_cast<long long>(memory.after_first_round),
        static_cast<long long>(memory.peak_after), static_cast<long long>(memory.at_end));

    // Failures are added up instead of ending at the first, so one run reports all of them. The
    // exit status is 1 for a failed soak and 2 for a bad command line or folder.
    int failures = 0;
    if (status != 0) {
        std::fprintf(stderr, "torlune-soak: the game ended with status %d\n", status);
        ++failures;
    }
    if (frame < options.frames) {
        std::fprintf(stderr, "torlune-soak: the game stopped after %lld of %lld frames\n",
                     static_cast<long long>(frame), static_cast<long long>(options.frames));
        ++failures;
    }
    if (options.every_scene) {
        for (const std::string& name : never) {
            std::fprintf(stderr, "torlune-soak: the scene %s never came round\n", name.c_str());
            ++failures;
        }
    }
    // Without a sample after the first round there is nothing to compare, and memory is not
    // judged. The bound itself still passes: over a baseline of 90000 KB, a peak of 98192 is
    // accepted by default and 98193 is not.
    if (memory.after_first_round >= 0 && memory.peak_after - memory.baseline() > options.max_growth_kb) {
        std::fprintf(stderr, "torlune-soak: resident memory grew by %lld KB over the first round's (bound %lld KB)\n",
                     static_cast<long long>(memory.peak_after - memory.baseline()),
                     static_cast<long long>(options.max_growth_kb));
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
