#include "replay/input_script.h"

#include <charconv>
#include <limits>

namespace {

struct named_key {
    std::string_view name;
    int code;
};

// The keys the game reads have names; any other key is written KEY=<code>.
constexpr named_key named_keys[] = {
    {"Z", 44}, {"X", 45}, {"M", 50}, {"UP", 200}, {"LEFT", 203}, {"RIGHT", 205}, {"DOWN", 208},
};

constexpr int hat_lowest = -1, hat_highest = 35999;
constexpr int stick_lowest = -1000, stick_highest = 1000;

std::string quoted(std::string_view word) { return "\"" + std::string(word) + "\""; }

// The whole word as a decimal integer within [low, high], or false.
bool read_integer(std::string_view word, long long low, long long high, long long& value)
{
    if (word.empty()) return false;
    const char* first = word.data();
    const char* last = first + word.size();
    // from_chars takes no plus sign, so one is skipped here and "+5" reads as 5. A lone "+" leaves
    // nothing to convert and is refused.
    if (*first == '+') ++first;
    auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && first != last && value >= low && value <= high;
}

// Carriage return counts as blank, so text with CRLF line ends parses like text with LF. Newline
// is absent because lines are already cut at it.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The words are views into the caller's text and are valid only as long as that text is.
std::vector<std::string_view> split_words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) ++i;
        std::size_t start = i;
        while (i < line.size() && !is_blank(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::string_view without_comment(std::string_view line)
{
    std::size_t hash = line.find('#');
    return hash == std::string_view::npos ? line : line.substr(0, hash);
}

// Applies one input word to the frame's input; returns the reason it is refused, or "".
std::string apply_input_word(std::string_view word, script_input& input, bool& hat_given, bool& stick_given)
{
    // Naming a key or button twice just sets the same flag again, so repeats are accepted, unlike
    // a second hat or stick.
    for (const named_key& key : named_keys) {
        if (word == key.name) {
            input.keys[key.code] = true;
            return "";
        }
    }
    long long value = 0;
    if (word.starts_with("KEY=")) {
        if (!read_integer(word.substr(4), 0, 255, value))
            return "key code in " + quoted(word) + " is not a number from 0 to 255";
        input.keys[value] = true;
        return "";
    }
    if (word.starts_with("PAD")) {
        std::string_view number = word.substr(3);
        // read_integer alone would let a sign or extra zeros through. With this test PAD7 and
        // PAD07 both mean button 7, while PAD+7 and PAD007 are refused.
        bool digits =
            !number.empty() && number.size() <= 2 && number.find_first_not_of("0123456789") == std::string_view::npos;
        if (!digits || !read_integer(number, 0, 31, value))
            return "unknown input " + quoted(word) + " (pad buttons are PAD0 to PAD31)";
        input.pad[value] = true;
        return "";
    }
    if (word.starts_with("HAT=")) {
        // A second value would silently replace the first, so it is refused even when both are
        // equal.
        if (hat_given) return "the hat is given twice";
        if (!read_integer(word.substr(4), hat_lowest, hat_highest, value))
            return "hat value in " + quoted(word) + " is not a number from -1 to 35999";
        input.hat = static_cast<int>(value);
        hat_given = true;
        return "";
    }
    if (word.starts_with("STICK=")) {
        if (stick_given) return "the stick is given twice";
        if (!read_integer(word.substr(6), stick_lowest, stick_highest, value))
            return "stick value in " + quoted(word) + " is not a number from -1000 to 1000";
        input.stick = static_cast<int>(value);
        stick_given = true;
        return "";
    }
    return "unknown input " + quoted(word);
}

// Reads one non-blank line into a step; returns the reason it is refused, or "".
std::string parse_step(const std::vector<std::string_view>& words, script_step& step)
{
    long long count = 0;
    // The caller skips blank lines, so words[0] exists. Zero is refused because the replay session
    // spends at least one frame on each step it reaches, which would disagree with the total from
    // script_frames.
    if (!read_integer(words[0], 1, std::numeric_limits<int>::max(), count))
        return "bad frame count " + quoted(words[0]) + " (a whole number from 1 to 2147483647)";
    step.count = static_cast<int>(count);
    bool hat_given = false, stick_given = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::string reason = apply_input_word(words[i], step.input, hat_given, stick_given);
        if (!reason.empty()) return reason;
    }
    return "";
}

}  // namespace

script_parse_result parse_input_script(std::string_view text)
{
    script_parse_result result;
    int line_number = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline. It then has to empty the text explicitly: npos + 1
        // wraps to 0, and the loop would read the same line again without end.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++line_number;
        std::vector<std::string_view> words = split_words(without_comment(line));
        if (words.empty()) continue;
        script_step step;
        std::string reason = parse_step(words, step);
        if (!reason.empty()) {
            // Steps from the good lines before this one are dropped too, so a caller cannot play
            // half a script.
            result.steps.clear();
            result.error_line = line_number;
            result.error = reason;
            return result;
        }
        result.steps.push_back(step);
    }
    return result;
}

std::int64_t script_frames(const std::vector<script_step>& steps)
{
    // Summed in 64 bits, since two steps of 2147483647 frames already exceed an int.
    std::int64_t frames = 0;
    for (const script_step& step : steps) frames += step.count;
    return frames;
}

std::string format_script_step(const script_step& step)
{
    std::string line = std::to_string(step.count);
    const script_input& input = step.input;
    for (const named_key& key : named_keys)
        if (input.keys[key.code]) line += " " + std::string(key.name);
    // Keys in the table were written by name above and are skipped here, so each held key appears
    // once: code 44 gives Z, code 30 gives KEY=30.
    for (int code = 0; code < 256; ++code) {
        bool named = false;
        for (const named_key& key : named_keys) named = named || key.code == code;
        if (input.keys[code] && !named) line += " KEY=" + std::to_string(code);
    }
    for (int button = 0; button < 32; ++button)
        if (input.pad[button]) line += " PAD" + std::to_string(button);
    // A centred hat and a resting stick are what the parser starts from, so they need no word.
    // Twelve frames of Z with the stick at -500 become "12 Z STICK=-500".
    if (input.hat >= 0) line += " HAT=" + std::to_string(input.hat);
    if (input.stick != 0) line += " STICK=" + std::to_string(input.stick);
    return line;
}
