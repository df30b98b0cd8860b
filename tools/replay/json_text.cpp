/*
 * Builds JSON text by appending to strings. Strings are escaped and their UTF-8 checked byte by
 * byte, while the object and array builders keep an unclosed body that starts with its bracket;
 * text() adds the closing one to a copy, so more can be added afterwards. Raw values go in
 * unchecked, so callers must pass finished JSON, such as the result of json_string or json_float.
 */
#include "replay/json_text.h"

#include <cmath>
#include <cstdio>

#include "kit/platform/number_text.h"

namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0.
std::size_t utf8_sequence_length(std::string_view text, std::size_t i)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned int lowest = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, lowest = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, lowest = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, lowest = 0x10000;
    else return 0;
    // Must come before the loop, which would otherwise read past the end when a sequence is cut
    // short.
    if (i + length > text.size()) return 0;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For C3
    // A9, 3 is shifted up by 6 and joined with 0x29, giving 0xE9.
    unsigned int code = lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(i + k) & 0x3F);
    }
    bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // The lower bound refuses overlong forms: E0 80 80 decodes to 0, below the 0x800 that needs
    // three bytes.
    return code >= lowest && code <= 0x10FFFF && !surrogate ? length : 0;
}

}  // namespace

std::string json_string(std::string_view text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else if (c >= 0x80) {
            std::size_t length = utf8_sequence_length(text, i);
            if (length == 0) {
                // Only one byte is replaced before scanning resumes, so a good character right
                // after a broken sequence is kept.
                out += "\\ufffd";
                ++i;
                continue;
            }
            out.append(text.substr(i, length));
            i += length;
            continue;
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    out += '"';
    return out;
}

// As printf's %.9g, the same text everywhere.
std::string json_float(float value)
{
    if (!std::isfinite(value)) return "null";
    return kit::general_number_text(static_cast<double>(value), 9);
}

json_object& json_object::field(std::string_view name, const std::string& raw_value)
{
    // The body begins as a single bracket, so a longer one already holds a member and needs a
    // comma first. Repeated names are not merged.
    if (body_.size() > 1) body_ += ',';
    body_ += json_string(name);
    body_ += ':';
    body_ += raw_value;
    return *this;
}

json_object& json_object::field(std::string_view name, long long value) { return field(name, std::to_string(value)); }

json_array& json_array::item(const std::string& raw_value)
{
    if (body_.size() > 1) body_ += ',';
    body_ += raw_value;
    return *this;
}
