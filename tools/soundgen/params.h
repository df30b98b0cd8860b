// The key=value words that describe a tone in the sound and music sources.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "synth.h"

namespace soundgen {

// A mistake in a source file, with where it was found.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Settings {
    std::map<std::string, std::string> values;
    std::string where;  // "file:line" for messages

    bool has(const std::string& key) const { return values.count(key) != 0; }
    double number(const std::string& key, double fallback) const;
    std::string text(const std::string& key, const std::string& fallback) const;
    // "a>b" gives (a, b), "a" gives (a, a).
    std::pair<double, double> range(const std::string& key, double fallback) const;
    // "a:b:c" split at colons into numbers.
    std::vector<double> list(const std::string& key) const;
    // Removes and returns a key so that only tone keys are left for tone_from.
    std::string take(const std::string& key, const std::string& fallback);
};

std::vector<std::string> split_words(const std::string& line);
std::string strip_comment(const std::string& line);

// Reads key=value words; a word without '=' is an error.
Settings parse_settings(const std::vector<std::string>& words, size_t first, const std::string& where);

// Applies every tone key found to `base`; an unknown key is an error.
Tone tone_from(const Settings& settings, const Tone& base);

}  // namespace soundgen
