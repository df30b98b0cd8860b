// torlune-replay: runs the game headless from an input script, printing its
// state as JSON lines and saving pictures of chosen frames.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include "kit/kit.h"
#include "kit/platform/console.h"
#include "program/data_folder.h"
#include "program/game.h"
#include "replay/input_recorder.h"
#include "replay/replay_session.h"
#include "replay/runner_options.h"
#include "services/random.h"

namespace {

// Returned for bad arguments, an unusable script, recording file or game folder, all before the
// game starts. Missing pictures or sound give 1 instead.
constexpr int exit_bad_usage = 2;

int refuse(const std::string& message)
{
    std::fprintf(stderr, "torlune-replay: %s\n", message.c_str());
    return exit_bad_usage;
}

// A single dash reads standard input to its end. An empty file counts as read and gives an empty
// text, which parses to a script with no steps.
bool read_script_text(const std::string& file, std::string& text)
{
    if (file == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

// Output files are named from where the runner was started, not from the game folder.
void anchor_output_paths(runner_options& options)
{
    // Has to run before main changes the working folder, or relative names would land in the game
    // folder. Empty names mean the output was not asked for and stay empty, because later code
    // tests for that.
    for (shot_request& shot : options.shots) shot.file = std::filesystem::absolute(shot.file).string();
    if (!options.record_file.empty()) options.record_file = std::filesystem::absolute(options.record_file).string();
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

    // The script is read before the folder changes, so its name is relative to where the runner
    // was started. It is also parsed before the recording is opened, so a bad script does not
    // truncate an existing recording.
    std::vector<script_step> steps;
    if (options.has_input) {
        std::string name = options.input_file == "-" ? "standard input" : options.input_file;
        std::string text;
        if (!read_script_text(options.input_file, text)) return refuse("cannot read the input script " + name);
        script_parse_result script = parse_input_script(text);
        if (!script.ok()) return refuse(name + ", line " + std::to_string(script.error_line) + ": " + script.error);
        steps = std::move(script.steps);
    }

    anchor_output_paths(options);
    // Declared before the recorder, which holds a reference to this stream, so that it is
    // destroyed after it.
    std::ofstream record_out;
    std::optional<input_recorder> recorder;
    if (!options.record_file.empty()) {
        record_out.open(options.record_file, std::ios::binary | std::ios::trunc);
        if (!record_out) return refuse("cannot write the recording " + options.record_file);
        recorder.emplace(record_out, [options] { return replay_hint(options); });
    }

    // Only the --dir branch can set this; with the default folder it stays clear and the test
    // below passes.
    std::error_code error;
    if (options.dir.empty()) enter_data_folder();
    else std::filesystem::current_path(options.dir, error);
    if (error) return refuse("cannot enter the game folder " + options.dir + ": " + error.message());

    // The session keeps a plain pointer to the recorder, or null without --record, so the recorder
    // must outlive it.
    replay_session session(options, std::move(steps), recorder ? &*recorder : nullptr, stdout);
    session.install();
    int status = run_game_program(game_options(options));
    // The hook captured the session's address, so it is removed before the session goes out of
    // scope.
    kit::set_frame_hook(nullptr);
    // Writes the last run, and the header as well if no frame was played.
    if (recorder) recorder->finish();
    std::fflush(stdout);
    int shots_status = report_missing_shots(session);
    if (!options.mix_file.empty() && !write_wav(options.mix_file, session.mixed())) {
        std::fprintf(stderr, "torlune-replay: could not write the sound to %s\n", options.mix_file.c_str());
        shots_status = 1;
    }
    // A failure of the game itself outranks missing pictures or sound.
    return status != 0 ? status : shots_status;
}
