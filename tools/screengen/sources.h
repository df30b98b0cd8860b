// The readable sources under assets/screens: a palette and sectioned text files.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "image.h"

// One "[name]" block of a sources file: its "key: value" lines in order.
struct section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;

    std::string get(const std::string& key, const std::string& fallback = "") const;
    std::vector<std::string> all(const std::string& key) const;
};

struct sources {
    std::map<std::string, section> sections;
    const section& operator[](const std::string& name) const;
};

sources read_sources(const std::string& path);

// Named colours ("name #rrggbb"), the small shared palette of every screen.
struct palette {
    std::map<std::string, rgba> colours;
    rgba operator()(const std::string& name) const;
};

palette read_palette(const std::string& path);

// Throws with the file's name when a source is missing: a broken build beats a silent hole.
std::string read_text_file(const std::string& path);
