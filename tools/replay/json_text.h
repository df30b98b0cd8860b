// The few pieces of JSON the state dump is made of.
#pragma once

#include <string>
#include <string_view>

// A JSON string literal; bytes that are not valid UTF-8 become U+FFFD so the
// line always parses.
std::string json_string(std::string_view text);

// A float that reads back as the same float (%.9g); null when not finite,
// as JSON has no infinities.
std::string json_float(float value);

inline std::string json_bool(bool value) { return value ? "true" : "false"; }

// Builds {"name":value,...} in the order the fields are added.
class json_object {
public:
    json_object& field(std::string_view name, const std::string& raw_value);
    json_object& field(std::string_view name, long long value);
    std::string text() const { return body_ + "}"; }

private:
    std::string body_ = "{";
};

// Builds [a,b,...] from raw JSON values.
class json_array {
public:
    json_array& item(const std::string& raw_value);
    std::string text() const { return body_ + "]"; }

private:
    std::string body_ = "[";
};
