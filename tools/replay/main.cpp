// torlune-replay: runs the game headless from a replay or an input script,
// checking a replay's digests, printing the state as JSON lines and saving
// pictures of chosen frames.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "kit/kit.h"
#include "kit/platform/console.h"
#include "program/data_folder.h"
#include "program/game.h"
#include "program/replay_check.h"
#include "program/replay_file.h"
#include "program/replay_outline.h"
#include "program/replay_recorder.h"
#include "replay/input_recorder.h"
#include "replay/replay_session.h"
#include "replay/runner_options.h"
#include "services/random.h"

namespace {

constexpr int exit_bad_usage = 2;
constexpr int exit_differs = 1;

int refuse(const std::string& message)
{
    std::fprintf(stderr, "torlune-replay: %s\n", message.c_str());
    return exit_bad_usage;
}

// Standard input is bounded as a file of its kind is by the kit's reader.
bool read_standard_input(kit::file_kind kind, std::string& text, std::string& reason)
{
    const std::uint64_t most = kit::file_kind_most_bytes(kind);
    char chunk[64 * 1024];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) {
        if (text.size() + got > most) {
            reason = "is larger than " + std::to_string(most >> 20) + " MB, the most a " + kit::file_kind_name(kind) +
                     " may be";
            return false;
        }
        text.append(chunk, got);
    }
    if (std::ferror(stdin)) reason = "cannot be read";
    return reason.empty();
}

// Output files are named from where the runner was started, not from the game folder.
void anchor_output_paths(runner_options& options)
{
    for (shot_request& shot : options.shots) shot.file = std::filesystem::absolute(shot.file).string();
    for (std::string* file : {&options.record_file, &options.record_script_file, &options.verify_file,
                              &options.info_file, &options.input_file})
        if (!file->empty() && *file != "-") *file = std::filesystem::absolute(*file).string();
    if (!options.mix_file.empty()) options.mix_file = std::filesystem::absolute(options.mix_file).string();
}

// Written once the game has seeded itself, so a clock seed is named by its value.
std::string replay_hint(const runner_options& options)
{
    // The line starts with '#', so the parser skips it when the recording is played back.
    std::string hint = "# TORLUNE input, replay with: torlune-replay --seed " + std::to_string(game_seed());
    if (options.stage > 0) hint += " --stage " + std::to_string(options.stage);
    return hint + " --input FILE\n";
}

program_options game_options(const runner_options& options)
{
    program_options game;
    game.headless = !options.window;
    game.seeded = !options.seed_from_clock;
    game.seed = options.seed;
    game.start_stage = options.stage;
    return game;
}

// A canonical 44-byte header, little-endian as WAV files are.
bool write_wav(const std::string& file, const std::vector<std::int16_t>& samples)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Sends the lowest byte first whatever the machine's own byte order: 44100 is 0xAC44 and goes
    // out as 44 AC 00 00.
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    constexpr std::uint32_t rate = 44100, channels = 2, bytes_per_sample = 2;
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * bytes_per_sample);
    out.write("RIFF", 4);
    // The RIFF size counts what follows its own first 8 bytes: the other 36 bytes of the header
    // and the samples.
    put(36 + data_bytes, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);  // integer PCM
    put(channels, 2);
    put(rate, 4);
    // Bytes per second, 44100 * 2 * 2 = 176400, followed by the 4 bytes of one stereo frame.
    put(rate * channels * bytes_per_sample, 4);
    put(channels * bytes_per_sample, 2);
    put(8 * bytes_per_sample, 2);
    out.write("data", 4);
    put(data_bytes, 4);
    // Going through the unsigned type keeps the two's complement bits, so -2 is written as FE FF.
    for (std::int16_t sample : samples) put(static_cast<std::uint16_t>(sample), 2);
    return static_cast<bool>(out);
}

int report_missing_shots(const replay_session& session)
{
    std::vector<shot_request> missing = session.missing_shots();
    // Missing shots include pictures that failed to save, which the session reported at the time.
    // Only frames not reached are named here, but both kinds make the result 1. After 100 frames
    // the last is 99, so a shot of frame 100 is reported.
    for (const shot_request& shot : missing)
        if (shot.frame >= session.frames_run())
            std::fprintf(stderr, "torlune-replay: frame %lld was never reached; no picture %s\n",
                         static_cast<long long>(shot.frame), shot.file.c_str());
    return missing.empty() ? 0 : 1;
}

// What the run is fed: a replay (with its seed and stage), or a script's steps.
struct loaded_input {
    std::string name;
    std::optional<replay> run;
    std::vector<script_step> steps;
};

// A file by the kit's reader, as every file from outside is read (no folder,
// FIFO or device, no more than its kind's bound).
bool read_input_file(const std::string& file, kit::file_kind kind, std::string& text, std::string& reason)
{
    if (file == "-") return read_standard_input(kind, text, reason);
    std::vector<unsigned char> bytes;
    if (!kit::read_file(file, kind, bytes, reason)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

std::vector<script_step> steps_of(const replay& run)
{
    std::vector<script_step> steps;
    for (const input_run& r : run.runs) steps.push_back(script_step{static_cast<int>(r.frames), r.input});
    return steps;
}

// Returns why the input cannot be used, or "".
std::string load_input(runner_options& options, loaded_input& input)
{
    const bool replay_only = !options.verify_file.empty() || !options.info_file.empty();
    if (!replay_only && !options.has_input) return "";
    const std::string file = !options.verify_file.empty() ? options.verify_file
                             : !options.info_file.empty() ? options.info_file
                                                          : options.input_file;
    input.name = file == "-" ? "standard input" : file;
    std::string text, reason;
    const std::string cannot = replay_only ? "cannot read the replay " : "cannot read the input script ";
    if (!read_input_file(file, kit::file_kind::replay, text, reason)) return cannot + input.name + ": it " + reason;
    // A script is parsed into a step a line: it has a tighter bound than a replay.
    const std::uint64_t most_script = kit::file_kind_most_bytes(kit::file_kind::script);
    if (!replay_only && !looks_like_replay(text) && text.size() > most_script)
        return cannot + input.name + ": it is larger than " + std::to_string(most_script >> 20) +
               " MB, the most an input script may be";
    if (replay_only || looks_like_replay(text)) {
        replay_read_result got = read_replay(text);
        if (!got.ok()) return input.name + ": not a replay this game can play: " + got.error;
        input.steps = steps_of(got.run);
        input.run = std::move(got.run);
        options.has_input = true;
        return "";
    }
    script_parse_result script = parse_input_script(text);
    if (!script.ok()) return input.name + ", line " + std::to_string(script.error_line) + ": " + script.error;
    input.steps = std::move(script.steps);
    return "";
}

void print_header(const std::string& name, const replay_header& h)
{
    std::printf("replay: %s\n", name.c_str());
    std::printf("format version: %d\n", h.format_version);
    std::printf("game version: TORLUNE %s\n", h.game_version.c_str());
    std::printf("rules digest: %016llx\n", static_cast<unsigned long long>(h.rules_digest));
    std::printf("seed: %u\n", h.seed);
    std::printf("start: %s\n",
                h.start_stage == 0 ? "the title" : ("stage select, entry " + std::to_string(h.start_stage)).c_str());
    std::printf("frames: %lld\n", static_cast<long long>(h.frames));
    std::printf("digest every: %d frames\n", h.digest_interval);
}

bool write_replay(const std::string& file, const std::optional<replay_recorder>& recorder)
{
    std::optional<replay> run = recorder ? recorder->finished() : std::nullopt;
    if (!run) {
        std::fprintf(stderr, "torlune-replay: no frame was played; no replay written to %s\n", file.c_str());
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::string bytes = encode_replay(*run);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (out) return true;
    std::fprintf(stderr, "torlune-replay: could not write the replay %s\n", file.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    kit::write_plain_lines(stdout);  // the dumps are the same bytes on every system
    runner_options_result parsed = parse_runner_arguments({argv + 1, argv + argc});
    if (!parsed.ok()) return refuse(parsed.error + " (see --help)");
    runner_options options = parsed.options;
    if (options.help) {
        std::fputs(runner_usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("torlune-replay (TORLUNE) %s\n", TORLUNE_VERSION);
        return 0;
    }

    anchor_output_paths(options);
    loaded_input input;
    if (std::string reason = load_input(options, input); !reason.empty()) return refuse(reason);
    std::vector<script_step> steps = std::move(input.steps);
    if (input.run) {
        std::string why = replay_refusal(input.run->header, TORLUNE_VERSION);
        if (!why.empty() && !options.any_version) return refuse(input.name + ": " + why);
        options.seed = input.run->header.seed;
        options.seed_from_clock = false;
        options.stage = input.run->header.start_stage;
        if (!options.info_file.empty()) print_header(input.name, input.run->header);
    }

    std::ofstream record_out;
    std::optional<input_recorder> recorder;
    if (!options.record_script_file.empty()) {
        record_out.open(options.record_script_file, std::ios::binary | std::ios::trunc);
        if (!record_out) return refuse("cannot write the recording " + options.record_script_file);
        recorder.emplace(record_out, [options] { return replay_hint(options); });
    }

    std::error_code error;
    if (options.dir.empty()) enter_data_folder();
    else std::filesystem::current_path(options.dir, error);
    if (error) return refuse("cannot enter the game folder " + options.dir + ": " + error.message());

    replay_session session(options, std::move(steps), recorder ? &*recorder : nullptr, stdout);
    std::optional<replay_check> check;
    if (input.run) check.emplace(*input.run);
    replay_outline outline;
    std::optional<replay_recorder> replay_out;
    session.watch_frames([&](std::int64_t frame) {
        if (check) check->after_frame(frame);
        outline.after_frame(frame);
        if (!options.record_file.empty()) {
            // Made at the first frame, once a clock seed is known.
            if (!replay_out) replay_out.emplace(header_for_this_game(TORLUNE_VERSION, game_seed(), options.stage));
            replay_out->add_frame(input_sampled_this_frame());
        }
    });
    session.install();
    int status = run_game_program(game_options(options));
    kit::set_frame_hook(nullptr);
    if (recorder) recorder->finish();
    int shots_status = report_missing_shots(session);
    if (recorder && !record_out.flush()) {
        std::fprintf(stderr, "torlune-replay: could not write the recording %s\n", options.record_script_file.c_str());
        shots_status = 1;
    }
    if (!options.mix_file.empty() && !write_wav(options.mix_file, session.mixed())) {
        std::fprintf(stderr, "torlune-replay: could not write the sound to %s\n", options.mix_file.c_str());
        shots_status = 1;
    }
    if (!options.record_file.empty() && !write_replay(options.record_file, replay_out)) shots_status = 1;
    if (!options.info_file.empty())
        for (const std::string& line : outline.summary()) std::printf("%s\n", line.c_str());
    if (!options.verify_file.empty()) std::printf("%s\n", check->report(input.name, session.frames_run()).c_str());
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "torlune-replay: could not write to standard output\n");
        shots_status = 1;
    }
    if (status != 0) return status;
    if (!options.verify_file.empty()) return check->all_matched(session.frames_run()) ? 0 : exit_differs;
    return shots_status;
}
