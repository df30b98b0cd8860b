#include "replay/runner_options.h"

#include <charconv>
#include <limits>

namespace {

// The whole text must be the number: "12x", " 12" and "+12" are refused. A number outside the
// range may already have been stored in value when false is returned, so callers must not use it
// then.
bool read_number(const std::string& text, std::int64_t low, std::int64_t high, std::int64_t& value)
{
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, error] = std::from_chars(first, last, value);
    return !text.empty() && error == std::errc() && end == last && value >= low && value <= high;
}

constexpr std::int64_t no_limit = std::numeric_limits<std::int64_t>::max();

// Walks the arguments once from front to back. It holds a reference, so the list must outlive the
// reader.
class argument_reader {
public:
    explicit argument_reader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    bool done() const { return next_ >= arguments_.size(); }
    // Requires that done() is false, as there is no bounds check here.
    const std::string& take() { return arguments_[next_++]; }

    // The value after an option, or false when it is missing.
    bool value(const std::string& option, std::string& out, std::string& error)
    {
        if (done()) {
            error = "option " + option + " needs a value";
            return false;
        }
        // The next argument is taken whatever it looks like. That lets "--input -" work, and it
        // also means "--input --window" names a file called --window.
        out = take();
        return true;
    }

private:
    const std::vector<std::string>& arguments_;
    std::size_t next_ = 0;
};

std::string bad_value(const std::string& option, const std::string& text, const char* expected)
{
    return "bad value \"" + text + "\" for " + option + " (" + expected + ")";
}

// Reads "10,20" as 10 and 20. An empty entry, as in "10,,20" or "10,", is refused, and a repeated
// number is stored once.
bool read_frame_list(const std::string& text, std::set<std::int64_t>& frames)
{
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        std::int64_t frame = 0;
        // For the last entry comma is npos; the count is then still larger than what is left, and
        // substr stops at the end of the text.
        if (!read_number(text.substr(start, comma - start), 0, no_limit, frame)) return false;
        frames.insert(frame);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

bool read_shot(const std::string& text, shot_request& shot)
{
    // Split at the first colon, so the file name may contain more of them: "30:a:b.png" is frame
    // 30 and file a:b.png. An empty file name is refused.
    std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 == text.size()) return false;
    shot.file = text.substr(colon + 1);
    return read_number(text.substr(0, colon), 0, no_limit, shot.frame);
}

// Reads one option and its value into the options; returns the reason it is refused, or "".
std::string read_option(const std::string& option, argument_reader& reader, runner_options& o)
{
    std::string text, error;
    std::int64_t number = 0;
    auto needs_value = [&] { return reader.value(option, text, error); };
    if (option == "--help" || option == "-h") {
        o.help = true;
    } else if (option == "--version") {
        o.version = true;
    } else if (option == "--any-version") {
        o.any_version = true;
    } else if (option == "--window") {
        o.window = true;
    } else if (option == "--seed") {
        if (!needs_value()) return error;
        o.seed_from_clock = text == "clock";
        if (o.seed_from_clock) return "";
        if (!read_number(text, 0, std::numeric_limits<unsigned int>::max(), number))
            return bad_value(option, text, "a whole number from 0 to 4294967295, or clock");
        o.seed = static_cast<unsigned int>(number);
    } else if (option == "--input") {
        if (!needs_value()) return error;
        if (text.empty()) return bad_value(option, text, "a file name, or - for standard input");
        o.has_input = true;
        o.input_file = text;
    } else if (option == "--frames") {
        if (!needs_value()) return error;
        if (!read_number(text, 0, no_limit, o.frames))
            return bad_value(option, text, "a whole number of frames, 0 or more");
    } else if (option == "--stage") {
        if (!needs_value()) return error;
        if (!read_number(text, 1, 3, number)) return bad_value(option, text, "1, 2 or 3");
        o.stage = static_cast<int>(number);
    } else if (option == "--dump-every") {
        if (!needs_value()) return error;
        if (!read_number(text, 1, no_limit, o.dump_every))
            return bad_value(option, text, "a whole number of frames, 1 or more");
    } else if (option == "--dump-at") {
        if (!needs_value()) return error;
        if (!read_frame_list(text, o.dump_at)) return bad_value(option, text, "frame numbers separated by commas");
    } else if (option == "--shot") {
        if (!needs_value()) return error;
        shot_request shot;
        if (!read_shot(text, shot)) return bad_value(option, text, "FRAME:FILE.png");
        o.shots.push_back(shot);
    } else if (option == "--dir") {
        if (!needs_value()) return error;
        if (text.empty()) return bad_value(option, text, "a folder");
        o.dir = text;
    } else if (option == "--record") {
        if (!needs_value()) return error;
        if (text.empty()) return bad_value(option, text, "a file name");
        o.record_file = text;
    } else if (option == "--record-script" || option == "--verify" || option == "--info") {
        if (!needs_value()) return error;
        if (text.empty()) return bad_value(option, text, "a file name");
        (option == "--verify" ? o.verify_file : option == "--info" ? o.info_file : o.record_script_file) = text;
    } else if (option == "--mix") {
        if (!needs_value()) return error;
        if (text.empty()) return bad_value(option, text, "a file name");
        o.mix_file = text;
    } else {
        return "unknown option \"" + option + "\"";
    }
    return "";
}

}  // namespace

runner_options_result parse_runner_arguments(const std::vector<std::string>& arguments)
{
    runner_options_result result;
    argument_reader reader(arguments);
    while (!reader.done()) {
        std::string option = reader.take();
        result.error = read_option(option, reader, result.options);
        if (!result.ok()) return result;
    }
    const runner_options& o = result.options;
    if (!o.verify_file.empty() + !o.info_file.empty() + o.has_input > 1)
        result.error = "give one of --input, --verify and --info";
    return result;
}

std::string runner_usage()
{
    return "usage: torlune-replay [options]\n"
           "Runs TORLUNE headless from the game folder, fed by a replay or an input script.\n"
           "  --seed N            seed of the game's generator (default 1); clock seeds it\n"
           "                      from the clock as the game does at start-up\n"
           "  --verify FILE       play a replay and check every digest of the game's state it\n"
           "                      holds: exit 0 when all match, else 1 naming the first frame\n"
           "                      that differs and what differs\n"
           "  --info FILE         print a replay's header and what its run did\n"
           "  --input FILE        a replay (its seed and starting stage with it), or an input\n"
           "                      script, - for standard input; lines \"COUNT [INPUT ...]\"\n"
           "                      with inputs Z X M UP DOWN LEFT RIGHT KEY=code PAD0..PAD31\n"
           "                      HAT=hundredths STICK=-1000..1000\n"
           "  --frames N          end after N frames (default: when the script ends)\n"
           "  --stage K           begin in the stage select on entry K (1, 2 or 3), with the\n"
           "                      stages up to K open\n"
           "  --dump-every N      print the state as JSON after every N-th frame (0, N, 2N ...)\n"
           "  --dump-at F1,F2,..  print the state as JSON after these frames\n"
           "  --shot F:FILE.png   save frame F as a picture (repeatable)\n"
           "  --dir DIR           the game folder (default: beside the runner when it holds\n"
           "                      the media, else the installed data, else the working folder)\n"
           "  --window            play in a real window, paced at 60 frames a second: the\n"
           "                      script's input with --input, else the keyboard and pads\n"
           "  --record FILE       write the run as a replay (FILE.torlune-replay)\n"
           "  --any-version       play a replay from another version or other stage files\n"
           "                      anyway, to record it again after an intended change\n"
           "  --record-script FILE  write the input of every frame as an input script\n"
           "  --mix FILE.wav      write what the speakers would play, 735 stereo frames at\n"
           "                      44100 Hz after each game frame, as a 16-bit WAV file\n"
           "  --version           print the version and end\n";
}
