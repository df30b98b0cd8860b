/*
 * Reads a score file into voices of timed events in two passes. read_score first gathers the
 * header, the macros and the raw text of each part, then parse_part expands macros and repeats and
 * has PartReader walk the result with a running tick counter. Times are whole ticks, so bar
 * positions compare exactly. At the end the voices are checked against each other, because a loop
 * needs them to finish together on a bar line.
 */
#include "score.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace soundgen {
namespace {

// Replaces each $name by its macro's text, expanding macros inside that text as well. The depth
// limit stops a macro that refers to itself. The added spaces keep the text apart from its
// neighbours: with x set to 4, "c$x" becomes "c 4", not the quarter note "c4".
std::string expand_macros(const std::string& text, const std::map<std::string, std::string>& macros,
                          const std::string& where, int depth = 0)
{
    if (depth > 8) throw SourceError(where + ": macros nest too deep");
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '$') {
            out += text[i++];
            continue;
        }
        // The name runs as far as letters, digits and underscores go, so "$riff2" looks up riff2,
        // not riff followed by a 2.
        size_t end = i + 1;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
        std::string name = text.substr(i + 1, end - i - 1);
        auto it = macros.find(name);
        if (it == macros.end()) throw SourceError(where + ": unknown macro $" + name);
        out += " " + expand_macros(it->second, macros, where, depth + 1) + " ";
        i = end;
    }
    return out;
}

// "[ body ]n" becomes the body n times (twice without n); brackets nest.
std::string expand_repeats(const std::string& text, const std::string& where)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ']') throw SourceError(where + ": ']' without '['");
        if (text[i] != '[') {
            out += text[i++];
            continue;
        }
        int depth = 1;
        size_t close = i + 1;
        // Leaves close one past the matching bracket, which is why the body is close - i - 2 long.
        // For "[ab]3" from i = 0, close ends at 4 and the body is the 2 characters from index 1.
        for (; close < text.size() && depth > 0; ++close) {
            if (text[close] == '[') ++depth;
            if (text[close] == ']') --depth;
        }
        if (depth != 0) throw SourceError(where + ": '[' without ']'");
        std::string body = expand_repeats(text.substr(i + 1, close - i - 2), where);
        size_t after = close;
        int count = 0;
        // The count must touch the bracket. A written 0 drops the body, which is why missing
        // digits are told by position and not by a count of 0.
        while (after < text.size() && std::isdigit(static_cast<unsigned char>(text[after])))
            count = count * 10 + (text[after++] - '0');
        if (after == close) count = 2;
        for (int n = 0; n < count; ++n) out += " " + body + " ";
        i = after;
    }
    return out;
}

// Walks the expanded text once, turning notes into events at tick_ and other commands into state
// for the notes that follow. Each branch of read() steps past its command character first, so that
// number() and length() start right at the argument. Octave, default length, velocity and gate
// stay in force until changed.
class PartReader {
public:
    PartReader(Voice& voice, const Score& score, std::string text)
        : voice_(voice), score_(score), text_(std::move(text))
    {
    }

    void read()
    {
        while (skip_space()) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[pos_])));
            // Drum letters are looked up as written, before lower-casing matters, so an upper-case
            // letter can name a drum. In a drum voice the letters a to g are not notes and end in
            // the error below unless declared in that case.
            if (voice_.drums && score_.drum_sounds.count(text_[pos_])) {
                ++pos_;
                drum_hit(text_[pos_ - 1]);
            } else if (c >= 'a' && c <= 'g' && !voice_.drums) {
                ++pos_;
                // The accidentals come before the length in the text, as in "c+8". A separate
                // statement fixes that order, since function arguments may be evaluated in either
                // order.
                auto midi = pitch(c);
                add_notes({midi}, length());
            } else if (c == '(') {
                ++pos_;
                chord();
            } else if (c == 'r') {
                ++pos_;
                tick_ += length();
                // A rest cancels a pending tie, so the note before it keeps its normal gate.
                tie_ = false;
            } else if (c == 'o') {
                ++pos_;
                octave_ = static_cast<int>(number(4));
            } else if (c == '>') {
                ++pos_;
                ++octave_;
            } else if (c == '<') {
                ++pos_;
                --octave_;
            } else if (c == 'l') {
                ++pos_;
                // The new default passes through length(), so "l8." sets 48 + 24 = 72 ticks and a
                // bare "l" changes nothing.
                default_length_ = length();
            } else if (c == 'v') {
                ++pos_;
                // Velocity is written in fifteenths: v15 is full level and v12, also the meaning
                // of a bare "v", is the starting 0.8.
                velocity_ = static_cast<double>(number(12)) / 15.0;
            } else if (c == 'q') {
                ++pos_;
                // q8 holds notes for their full length and q1 for an eighth of it. The clamp keeps
                // a gate from outlasting its note.
                gate_eighths_ = std::clamp(static_cast<int>(number(7)), 1, 8);
            } else if (c == '&') {
                ++pos_;
                // Only sets a flag. What the tie does depends on the next note, so add_notes
                // settles it.
                tie_ = true;
            } else if (c == '^') {
                ++pos_;
                extend_last(length());
            } else if (c == '|') {
                ++pos_;
                bar_check();
            } else {
                fail(std::string("unexpected '") + text_[pos_] + "'");
            }
        }
        voice_.end_tick = tick_;
    }

private:
    Voice& voice_;
    const Score& score_;
    std::string text_;
    size_t pos_ = 0;
    long tick_ = 0;
    int octave_ = 4;
    long default_length_ = ticks_per_whole / 4;
    double velocity_ = 0.8;
    int gate_eighths_ = 7;
    bool tie_ = false;
    size_t last_first_ = 0, last_count_ = 0;  // the events of the latest note or chord

    // Bars are counted from 1 in messages: with 384 ticks to a bar, tick 400 is reported as bar 2.
    [[noreturn]] void fail(const std::string& message) const
    {
        throw SourceError("voice " + voice_.name + ", bar " + std::to_string(tick_ / score_.bar_ticks() + 1) + ": " +
                          message);
    }

    bool skip_space()
    {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        return pos_ < text_.size();
    }

    // Reads unsigned digits at the cursor. With none there it returns the fallback and moves
    // nothing, which lets length() tell a bare note from one with a length.
    long number(long fallback)
    {
        if (pos_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_]))) return fallback;
        long value = 0;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
            value = value * 10 + (text_[pos_++] - '0');
        return value;
    }

    // Reads a divisor of the whole note, then dots. "4" is 384 / 4 = 96 ticks, "4." is 96 + 48 =
    // 144 and "4.." is 168. Without digits the default length is used, and dots still extend it.
    long length()
    {
        long divisor = number(0);
        long ticks = default_length_;
        if (divisor != 0) {
            // Only exact divisors of 384 are accepted, so rounding can never push voices apart: 12
            // gives 32 ticks, while 5 is refused.
            if (ticks_per_whole % divisor != 0) fail("length " + std::to_string(divisor) + " does not fit the grid");
            ticks = ticks_per_whole / divisor;
        }
        for (long add = ticks / 2; pos_ < text_.size() && text_[pos_] == '.'; add /= 2) {
            ticks += add;
            ++pos_;
        }
        return ticks;
    }

    int pitch(char letter)
    {
        static const int steps[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
        // Octave 4 starts at MIDI note 60, so "c" in it is 12 * 5 + 0 = 60 and "a" is 69.
        // Accidentals add up and may cross into the next octave.
        int midi = 12 * (octave_ + 1) + steps[letter - 'a'];
        while (pos_ < text_.size()) {
            if (text_[pos_] == '+' || text_[pos_] == '#') ++midi;
            else if (text_[pos_] == '-') --midi;
            else break;
            ++pos_;
        }
        return midi;
    }

    // Reads the pitches between the brackets, then one length for them all after the ')', as in
    // "(ceg)2". Lengths inside are an error. Octave shifts inside stay in force after the chord.
    void chord()
    {
        std::vector<int> notes;
        while (skip_space() && text_[pos_] != ')') {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[pos_++])));
            if (c == '>') ++octave_;
            else if (c == '<') --octave_;
            else if (c >= 'a' && c <= 'g') notes.push_back(pitch(c));
            else fail(std::string("unexpected '") + c + "' in a chord");
        }
        if (pos_ >= text_.size()) fail("'(' without ')'");
        ++pos_;
        if (notes.empty()) fail("empty chord");
        add_notes(notes, length());
    }

    // At least one tick, so that short notes under a small q still sound. A quarter note at the
    // starting q7 is held for 96 * 7 / 8 = 84 ticks.
    long gate_of(long ticks) const { return std::max(1L, ticks * gate_eighths_ / 8); }

    void add_notes(const std::vector<int>& notes, long ticks)
    {
        // A tie between two single notes of equal pitch makes one longer event with no new attack:
        // "c4&c4" becomes a single note of 192 ticks.
        if (tie_ && last_count_ == 1 && notes.size() == 1 && voice_.events[last_first_].midi == notes[0]) {
            tie_ = false;
            extend_last(ticks);
            return;
        }
        // Other ties are slurs: the earlier notes are held for their full length, right up to the
        // start of the new ones.
        if (tie_)
            for (size_t i = 0; i < last_count_; ++i)
                voice_.events[last_first_ + i].gate = voice_.events[last_first_ + i].length;
        tie_ = false;
        // Kept as an index, not a pointer, because push_back can move the events. The notes of a
        // chord lie next to each other, so a start and a count describe them.
        last_first_ = voice_.events.size();
        last_count_ = notes.size();
        for (int midi : notes) {
            NoteEvent e;
            e.tick = tick_;
            e.length = ticks;
            e.gate = gate_of(ticks);
            e.midi = midi;
            e.velocity = velocity_;
            voice_.events.push_back(e);
        }
        tick_ += ticks;
    }

    void drum_hit(char letter)
    {
        NoteEvent e;
        e.tick = tick_;
        e.length = length();
        // Drums ignore q and keep their whole length as the gate. extend_last keeps to the same
        // rule.
        e.gate = e.length;
        e.drum = letter;
        e.velocity = velocity_;
        voice_.events.push_back(e);
        last_first_ = voice_.events.size() - 1;
        last_count_ = 1;
        tick_ += e.length;
    }

    void extend_last(long ticks)
    {
        if (last_count_ == 0) fail("nothing to lengthen");
        for (size_t i = 0; i < last_count_; ++i) {
            NoteEvent& e = voice_.events[last_first_ + i];
            e.length += ticks;
            // The gate is worked out anew from the total length, so the silent gap grows with the
            // note: "c4^8" at q7 is 144 ticks long and held for 126.
            e.gate = e.drum ? e.length : gate_of(e.length);
        }
        tick_ += ticks;
    }

    // A '|' takes no time. It only checks that the notes so far fill whole bars, so a wrong length
    // is reported near where it was written.
    void bar_check()
    {
        if (tick_ % score_.bar_ticks() != 0)
            fail("bar line " + std::to_string(tick_ % score_.bar_ticks()) + " ticks into the bar");
    }
};

void declare_voice(Score& score, const std::vector<std::string>& words, const std::string& where)
{
    if (words.size() < 2) throw SourceError(where + ": voice needs a name");
    Voice voice;
    voice.name = words[1];
    Settings settings = parse_settings(words, 2, where);
    // kind, pan and echo belong to the voice and are taken out here, before tone_from sees the
    // rest and rejects them as unknown.
    voice.drums = settings.take("kind", "tone") == "drums";
    voice.pan = std::stod(settings.take("pan", "0"));
    std::string echo = settings.take("echo", "");
    if (!echo.empty()) {
        // The echo text goes into a Settings of its own so that list() can split it and report
        // errors with the same position.
        Settings e;
        e.where = where;
        e.values["echo"] = echo;
        auto parts = e.list("echo");
        if (parts.size() != 3) throw SourceError(where + ": echo=beats:feedback:mix");
        voice.echo = {parts[0], parts[1], parts[2]};
    }
    voice.tone = tone_from(settings, Tone{});
    score.voices.push_back(voice);
}

void declare_drum(Score& score, const std::vector<std::string>& words, const std::string& where)
{
    if (words.size() < 2 || words[1].size() != 1 || std::string("abcdefglqorv").find(words[1][0]) != std::string::npos)
        throw SourceError(where + ": a drum is named by one letter that is not a note or command");
    // Lines that repeat a letter add tones to the same drum, so one hit can have several layers.
    score.drum_sounds[words[1][0]].push_back(tone_from(parse_settings(words, 2, where), Tone{}));
}

// The reference points into score.voices and holds only until another voice is added.
Voice& voice_named(Score& score, const std::string& name, const std::string& where)
{
    for (auto& v : score.voices)
        if (v.name == name) return v;
    throw SourceError(where + ": part for undeclared voice '" + name + "'");
}

}  // namespace

void parse_part(Voice& voice, const Score& score, const std::map<std::string, std::string>& macros)
{
    std::string where = score.title + " voice " + voice.name;
    // Macros go first, so that a repeat can enclose a macro and a macro can bring its own
    // brackets.
    PartReader(voice, score, expand_repeats(expand_macros(voice.text, macros, where), where)).read();
}

Score read_score(const std::string& path)
{
    std::ifstream in(path);
    if (!in) throw SourceError(path + ": cannot open");
    Score score;
    score.title = path;
    std::map<std::string, std::string> macros;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string where = path + ":" + std::to_string(number);
        std::string kept = strip_comment(line);
        auto words = split_words(kept);
        if (words.empty()) continue;
        const std::string& head = words[0];
        if (head[0] == '$') {
            auto eq = kept.find('=');
            if (eq == std::string::npos) throw SourceError(where + ": macro needs '='");
            std::string name = split_words(kept.substr(0, eq)).at(0).substr(1);
            // Stored unexpanded and used only after the whole file is read, so a macro may stand
            // below the parts that use it. If it is defined twice, the last text applies
            // everywhere.
            macros[name] = kept.substr(eq + 1);
        } else if (head.back() == ':') {
            // A part may be spread over several lines, which are joined with a space. Its voice
            // must already be declared above.
            voice_named(score, head.substr(0, head.size() - 1), where).text += " " + kept.substr(kept.find(':') + 1);
        } else if (head == "tempo" && words.size() == 2) {
            score.tempo = std::stod(words[1]);
        } else if (head == "meter" && words.size() == 3) {
            score.beats_per_bar = std::stoi(words[1]);
            score.beat_unit = std::stoi(words[2]);
        } else if (head == "loop" && words.size() == 2) {
            score.loop_bar = words[1] == "none" ? -1 : std::stoi(words[1]);
        } else if (head == "tail" && words.size() == 2) {
            score.tail = std::stod(words[1]);
        } else if (head == "voice") {
            declare_voice(score, words, where);
        } else if (head == "drum") {
            declare_drum(score, words, where);
        } else {
            throw SourceError(where + ": unknown line '" + head + "'");
        }
    }
    for (auto& voice : score.voices) {
        parse_part(voice, score, macros);
        score.end_tick = std::max(score.end_tick, voice.end_tick);
    }
    std::string lengths;
    bool uneven = false;
    for (auto& voice : score.voices) {
        lengths += " " + voice.name + "=" + std::to_string(static_cast<double>(voice.end_tick) / score.bar_ticks());
        // A voice without events may end early. The lengths, in bars, are gathered for all voices
        // first so that the message can show them side by side.
        uneven = uneven || (voice.end_tick != score.end_tick && !voice.events.empty());
    }
    if (uneven) throw SourceError(path + ": the voices end at different bars:" + lengths);
    if (score.end_tick % score.bar_ticks() != 0) throw SourceError(path + ": the score does not end on a bar line");
    // The loop bar counts from 0 here: a score of 8 bars can loop to bars 0 to 7. The -1 for no
    // loop gives a negative tick and passes.
    if (score.loop_bar * score.bar_ticks() >= score.end_tick) throw SourceError(path + ": loop bar past the end");
    return score;
}

}  // namespace soundgen
