#include "params.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>

namespace soundgen {
namespace {

// strtod stops at the first character it cannot use, so the whole text counts as a number only if
// it stopped at the terminator: "0.5s" is an error. Empty text needs its own test because there
// the start is already the terminator.
double to_number(const std::string& text, const std::string& where)
{
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0') throw SourceError(where + ": not a number: '" + text + "'");
    return value;
}

Wave wave_named(const std::string& name, const std::string& where)
{
    if (name == "sine") return Wave::sine;
    if (name == "square") return Wave::square;
    if (name == "saw") return Wave::saw;
    if (name == "triangle") return Wave::triangle;
    if (name == "noise") return Wave::noise;
    throw SourceError(where + ": unknown wave '" + name + "'");
}

FilterKind filter_named(const std::string& name, const std::string& where)
{
    if (name == "none") return FilterKind::none;
    if (name == "lowpass") return FilterKind::lowpass;
    if (name == "highpass") return FilterKind::highpass;
    if (name == "bandpass") return FilterKind::bandpass;
    throw SourceError(where + ": unknown filter '" + name + "'");
}

}  // namespace

double Settings::number(const std::string& key, double fallback) const
{
    auto it = values.find(key);
    return it == values.end() ? fallback : to_number(it->second, where);
}

std::string Settings::text(const std::string& key, const std::string& fallback) const
{
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

// Splits at the first '>', and both halves must be numbers: "880>220" gives (880, 220), while
// "880>" fails on its empty right half.
std::pair<double, double> Settings::range(const std::string& key, double fallback) const
{
    auto it = values.find(key);
    if (it == values.end()) return {fallback, fallback};
    auto arrow = it->second.find('>');
    if (arrow == std::string::npos) {
        double v = to_number(it->second, where);
        return {v, v};
    }
    return {to_number(it->second.substr(0, arrow), where), to_number(it->second.substr(arrow + 1), where)};
}

// A missing key gives an empty list. An empty piece between colons is an error, but a single colon
// at the end adds no piece, so "5:0.3:" still gives two numbers.
std::vector<double> Settings::list(const std::string& key) const
{
    std::vector<double> out;
    auto it = values.find(key);
    if (it == values.end()) return out;
    std::stringstream stream(it->second);
    std::string piece;
    while (std::getline(stream, piece, ':')) out.push_back(to_number(piece, where));
    return out;
}

std::string Settings::take(const std::string& key, const std::string& fallback)
{
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    std::string value = it->second;
    values.erase(it);
    return value;
}

std::vector<std::string> split_words(const std::string& line)
{
    std::vector<std::string> words;
    std::stringstream stream(line);
    std::string word;
    while (stream >> word) words.push_back(word);
    return words;
}

std::string strip_comment(const std::string& line)
{
    auto at = line.find(';');
    std::string kept = at == std::string::npos ? line : line.substr(0, at);
    // Files with CRLF line ends leave a '\r' after getline. When a comment was cut off, the '\r'
    // went with it.
    if (!kept.empty() && kept.back() == '\r') kept.pop_back();
    return kept;
}

Settings parse_settings(const std::vector<std::string>& words, size_t first, const std::string& where)
{
    Settings settings;
    settings.where = where;
    for (size_t i = first; i < words.size(); ++i) {
        auto eq = words[i].find('=');
        // Splits at the first '=', so a value may contain more of them. A key given twice keeps
        // its last value.
        if (eq == std::string::npos || eq == 0)
            throw SourceError(where + ": expected key=value, got '" + words[i] + "'");
        settings.values[words[i].substr(0, eq)] = words[i].substr(eq + 1);
    }
    return settings;
}

Tone tone_from(const Settings& settings, const Tone& base)
{
    static const std::set<std::string> known = {"wave",   "length",       "freq",      "sweep",   "duty", "detune",
                                                "attack", "decay",        "sustain",   "release", "gain", "filter",
                                                "cutoff", "cutoff_sweep", "resonance", "vibrato"};
    for (const auto& [key, value] : settings.values)
        if (!known.count(key)) throw SourceError(settings.where + ": unknown key '" + key + "'");
    Tone t = base;
    if (settings.has("wave")) t.wave = wave_named(settings.text("wave", ""), settings.where);
    t.length = settings.number("length", t.length);
    std::tie(t.freq_from, t.freq_to) =
        settings.has("freq") ? settings.range("freq", 0) : std::pair{t.freq_from, t.freq_to};
    t.sweep = settings.number("sweep", t.sweep);
    t.duty = settings.number("duty", t.duty);
    t.detune_cents = settings.number("detune", t.detune_cents);
    t.attack = std::max(settings.number("attack", t.attack), 0.0005);
    t.decay = settings.number("decay", t.decay);
    t.sustain = settings.number("sustain", t.sustain);
    t.release = std::max(settings.number("release", t.release), 0.002);
    t.gain = settings.number("gain", t.gain);
    if (settings.has("filter")) t.filter = filter_named(settings.text("filter", ""), settings.where);
    if (settings.has("cutoff")) {
        std::tie(t.cutoff_from, t.cutoff_to) = settings.range("cutoff", 0);
        if (t.filter == FilterKind::none) t.filter = FilterKind::lowpass;
    }
    t.cutoff_sweep = settings.number("cutoff_sweep", t.cutoff_sweep);
    t.resonance = settings.number("resonance", t.resonance);
    auto vib = settings.list("vibrato");
    if (!vib.empty()) {
        if (vib.size() < 2) throw SourceError(settings.where + ": vibrato=rate:depth[:delay]");
        t.vibrato_rate = vib[0];
        t.vibrato_depth = vib[1];
        t.vibrato_delay = vib.size() > 2 ? vib[2] : 0.0;
    }
    return t;
}

}  // namespace soundgen
