/*
 * Turns the palette and the sectioned text files into lookup tables for the painters. Both readers
 * load the whole file through read_text_file, trim its lines, skip blanks and lines that start
 * with '#', and stop with an exception at a line of the wrong shape. Asking for an unknown section
 * or colour throws as well, while a missing key quietly gives the caller's fallback.
 */
#include "sources.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

// The first entry with the key wins. A key with nothing after its colon counts as found and gives
// "", not the fallback.
std::string section::get(const std::string& key, const std::string& fallback) const
{
    for (const auto& [k, v] : entries)
        if (k == key) return v;
    return fallback;
}

std::vector<std::string> section::all(const std::string& key) const
{
    std::vector<std::string> values;
    for (const auto& [k, v] : entries)
        if (k == key) values.push_back(v);
    return values;
}

// Looks up with find, since the map's own [] would insert an empty section for a misspelt name.
const section& sources::operator[](const std::string& name) const
{
    auto found = sections.find(name);
    if (found == sections.end()) throw std::runtime_error("no section [" + name + "] in the screen texts");
    return found->second;
}

std::string read_text_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

static std::string trimmed(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

sources read_sources(const std::string& path)
{
    sources out;
    std::istringstream lines(read_text_file(path));
    std::string line;
    section* current = nullptr;
    while (std::getline(lines, line)) {
        std::string t = trimmed(line);
        if (t.empty() || t[0] == '#') continue;
        if (t.front() == '[' && t.back() == ']') {
            std::string name = t.substr(1, t.size() - 2);
            // A header seen twice reopens its section, so the later lines join the earlier
            // entries. The pointer stays valid because std::map does not move its elements.
            current = &out.sections[name];
            current->name = name;
            continue;
        }
        // The first colon splits the line, so "hint: a: b" has the key "hint" and the value "a:
        // b".
        size_t colon = t.find(':');
        if (!current || colon == std::string::npos) throw std::runtime_error(path + ": stray line: " + t);
        current->entries.emplace_back(trimmed(t.substr(0, colon)), trimmed(t.substr(colon + 1)));
    }
    return out;
}

palette read_palette(const std::string& path)
{
    palette out;
    std::istringstream lines(read_text_file(path));
    std::string line;
    while (std::getline(lines, line)) {
        std::string t = trimmed(line);
        if (t.empty() || t[0] == '#') continue;
        std::istringstream fields(t);
        std::string name, hex;
        fields >> name >> hex;
        if (hex.size() != 7 || hex[0] != '#') throw std::runtime_error(path + ": bad colour line: " + t);
        // "#f2b33d" becomes 0xf2b33d; the shifts and the cut to eight bits give 242, 179 and 61.
        unsigned value = std::stoul(hex.substr(1), nullptr, 16);
        out.colours[name] = {std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value), 255};
    }
    return out;
}

rgba palette::operator()(const std::string& name) const
{
    auto found = colours.find(name);
    if (found == colours.end()) throw std::runtime_error("colour '" + name + "' is not in the palette");
    return found->second;
}
