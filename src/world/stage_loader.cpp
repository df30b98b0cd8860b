// Reading a stage file into a grid, and making the world it describes current.
// A line is read whole, whatever its length, and a file that cannot give a
// playable map is refused with its reason rather than half-played.
#include <cctype>
#include <climits>
#include <new>

#include "kit/kit.h"
#include "services/stage_count.h"
#include "world/stage_file.h"

int read_stage_field(std::string_view field)
{
    std::size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    long long value = 0;
    for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i) {
        // Saturates instead of overflowing on absurdly long numbers.
        if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (field[i] - '0');
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

namespace {

// One line's values. Runs of commas are one separator and an empty field makes
// no value; the line end belongs to the last field, so a line that is empty or
// ends in a comma gets a final 0 when it has a line end.
std::vector<int> read_stage_line(std::string_view line, bool has_line_end)
{
    std::vector<int> row;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) comma = line.size();
        if (comma > start) row.push_back(read_stage_field(line.substr(start, comma - start)));
        start = comma + 1;
    }
    bool line_end_alone = line.empty() || line.back() == ',';
    if (has_line_end && line_end_alone) row.push_back(0);
    return row;
}

}  // namespace

bool parse_stage_text(std::string_view text, stage_grid& grid, std::string& reason)
{
    if (text.empty()) {
        reason = "is empty";
        return false;
    }
    stage_grid rows;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        bool has_line_end = end != std::string_view::npos;
        if (!has_line_end) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Text mode: a carriage return before the line feed is not part of the line.
        if (has_line_end && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (rows.size() == stage_most_cells_a_side) {
            reason = "has more than " + std::to_string(stage_most_cells_a_side) + " lines, the most a stage may have";
            return false;
        }
        rows.push_back(read_stage_line(line, has_line_end));
        if (rows.back().empty()) {
            reason = "line " + std::to_string(rows.size()) + " holds no value";
            return false;
        }
        if (rows.back().size() > stage_most_cells_a_side) {
            reason = "line " + std::to_string(rows.size()) + " holds more than " +
                     std::to_string(stage_most_cells_a_side) + " values, the most a stage row may have";
            return false;
        }
        start = end + 1;
    }
    grid = std::move(rows);
    return true;
}

bool read_stage_file(const std::string& file_name, stage_grid& grid, std::string& reason)
{
    std::string prefix = "Stage file " + file_name + ": ";
    std::vector<unsigned char> bytes;
    if (!kit::read_file(file_name, kit::file_kind::stage, bytes, reason)) {
        reason = prefix + reason;
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!parse_stage_text(text, grid, reason)) {
        reason = prefix + reason;
        return false;
    }
    return true;
}

std::unique_ptr<world> load_stage_file(const std::string& file_name, int stage_index)
{
    stage_grid grid;
    std::string reason;
    bool read = false;
    try {
        read = read_stage_file(file_name, grid, reason);
    } catch (const std::bad_alloc&) {
        reason = "Stage file " + file_name + ": no memory for it";
    }
    if (!read) {
        kit::log(reason);
        printfDx((reason + "\n").c_str());
        return nullptr;
    }
    auto built = std::make_unique<world>(std::move(grid), stage_index);
    // Played as the rules have it, but a modder should see why it ends at once;
    // the spider's lair has its parts from the spider.
    if (built->parts_left <= 0 && stage_index != boss_stage_index)
        kit::log("Stage file " + file_name + ": holds no parts, so the stage is cleared at once");
    return built;
}

bool create_world(const std::string& file_name, int stage_index)
{
    std::unique_ptr<world> built = load_stage_file(file_name, stage_index);
    if (!built) return false;
    // The old world dies while nothing points at it, then the new one moves in.
    current_world.reset();
    current_world = std::move(built);
    return true;
}
