/*
 * Turns sheet recipes into sprite sheets. load_recipes checks the headers but stores the step
 * lines as text. For each frame draw_sheet calls draw_frame, which passes every step to run_step;
 * that splits the line, handles variables, repeats and conditions, and leaves the painting to
 * draw_step. Steps run in order on one small canvas and share its variables, so a step can build
 * on the ones before it. Each frame starts afresh, and its result is enlarged into its cell.
 */
#include "sheets.h"

#include "expr.h"
#include "line_walk.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace {

std::vector<std::string> words_of(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Splits at the first x, so "64x48" gives 64 and 48. Text that does not begin with a number makes
// stoi throw.
std::pair<int, int> pair_of(const std::string& text)
{
    auto x = text.find('x');
    if (x == std::string::npos) throw std::runtime_error("expected WxH, got " + text);
    return {std::stoi(text.substr(0, x)), std::stoi(text.substr(x + 1))};
}

sheet_recipe start_recipe(const std::vector<std::string>& words, const std::string& origin)
{
    sheet_recipe r;
    r.path = words.at(1);
    r.origin = origin;
    for (size_t i = 2; i < words.size(); ++i) {
        auto eq = words[i].find('=');
        if (eq == std::string::npos) throw std::runtime_error(origin + ": bad sheet option " + words[i]);
        std::string key = words[i].substr(0, eq), value = words[i].substr(eq + 1);
        if (key == "cell") std::tie(r.cell_w, r.cell_h) = pair_of(value);
        else if (key == "grid") std::tie(r.across, r.down) = pair_of(value);
        else if (key == "count") r.count = std::stoi(value);
        else if (key == "scale") r.scale = std::stoi(value);
        else throw std::runtime_error(origin + ": unknown sheet option " + key);
    }
    // Checked after the loop because options may come in any order. This limit keeps every cell
    // that draw_sheet copies inside the sheet.
    if (r.count > r.across * r.down) throw std::runtime_error(origin + ": more cells than the grid holds");
    // The frame is drawn at cell / scale and enlarged again: a 64x48 cell at scale 2 is drawn at
    // 32x24. A remainder would leave part of the cell unfilled.
    if (r.cell_w % r.scale || r.cell_h % r.scale) throw std::runtime_error(origin + ": scale must divide the cell");
    return r;
}

// One step of a frame: the command word, its positional arguments and its name=value options.
struct step_words {
    std::string command;
    std::vector<std::string> args;
    // Kept in written order; when a key is repeated, option returns the first.
    std::vector<std::pair<std::string, std::string>> options;
    bool has(const std::string& key) const
    {
        return std::any_of(options.begin(), options.end(), [&](auto& o) { return o.first == key; });
    }
    std::string option(const std::string& key, const std::string& otherwise) const
    {
        for (auto& o : options)
            if (o.first == key) return o.second;
        return otherwise;
    }
};

step_words split_step(const std::string& line)
{
    step_words s;
    auto words = words_of(line);
    s.command = words.at(0);
    for (size_t i = 1; i < words.size(); ++i) {
        auto eq = words[i].find('=');
        // Only the first '=' decides, and only if it is not part of ==, <=, >= or !=. So "if=f==2"
        // is the option if with value f==2, while "f==2" alone is an argument. Words are split at
        // blanks, so an expression in a step cannot contain any.
        bool is_option = eq != std::string::npos && eq > 0 && words[i][eq - 1] != '=' && words[i][eq - 1] != '<' &&
                         words[i][eq - 1] != '>' && words[i][eq - 1] != '!' &&
                         (eq + 1 >= words[i].size() || words[i][eq + 1] != '=');
        // A bare "under" is a flag, written without "=" in the recipes.
        if (is_option) s.options.emplace_back(words[i].substr(0, eq), words[i].substr(eq + 1));
        else if (words[i] == "under") s.options.emplace_back("under", "");
        else s.args.push_back(words[i]);
    }
    return s;
}

// Everything a step works with. The target is a reference to the canvas being painted, while vars
// is a copy of its own.
struct frame_state {
    const art_library& lib;
    canvas& target;
    expr_vars vars;

    double num(const std::string& text) const { return evaluate(text, vars); }
    // Rounds to the nearest pixel with halves going up, so 2.5 gives 3 and -0.5 gives 0.
    int whole(const std::string& text) const { return static_cast<int>(std::floor(num(text) + 0.5)); }

    rgba colour(const std::string& text) const
    {
        // A single character is a palette key; longer text must be a hex colour.
        if (text.size() == 1) return lib.colour(text[0]);
        return parse_hex_colour(text);
    }

    // Grid names may carry {expression} parts, so a frame can pick "legs{f%4}".
    std::string name(const std::string& text) const
    {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '{') {
                out += text[i];
                continue;
            }
            auto close = text.find('}', i);
            if (close == std::string::npos) throw std::runtime_error("missing } in " + text);
            // With f = 6, "legs{f%4}" becomes "legs2". Setting i to the closing brace lets the
            // loop go on just after it.
            out += std::to_string(whole(text.substr(i + 1, close - i - 1)));
            i = close;
        }
        return out;
    }
};

// Applies the options in a fixed order, whatever their order in the line: map, rot, flip, flipv,
// then s. A flip therefore mirrors the picture as it stands after turning.
canvas transformed(canvas pic, const step_words& s, const frame_state& st)
{
    if (s.has("map")) {
        // map=ab,cd repaints palette key a as b and c as d.
        std::istringstream pairs(s.option("map", ""));
        for (std::string pair; std::getline(pairs, pair, ',');) {
            if (pair.size() != 2) throw std::runtime_error("bad map pair " + pair);
            rgba from = st.lib.colour(pair[0]), to = st.lib.colour(pair[1]);
            // Compares colours, not keys, so two keys with the same colour are both repainted.
            // Pairs work on the result of earlier ones: ab,bc turns a into c as well.
            for (auto& p : pic.pixels)
                if (p == from) p = to;
        }
    }
    // Brings the count into 0..3, so rot=-1 means three turns.
    for (int turns = ((st.whole(s.option("rot", "0")) % 4) + 4) % 4; turns > 0; --turns) {
        // One clockwise quarter turn: width and height swap, and the top left pixel moves to the
        // top right.
        canvas turned(pic.height, pic.width);
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) turned.at(pic.height - 1 - y, x) = pic.at(x, y);
        pic = turned;
    }
    // Only the presence of the option counts; its value is not read.
    if (s.has("flip")) {
        // Written to a second canvas, because mirroring in place would overwrite pixels still to
        // be read.
        canvas m = pic;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) m.at(pic.width - 1 - x, y) = pic.at(x, y);
        pic = m;
    }
    if (s.has("flipv")) {
        canvas m = pic;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) m.at(x, pic.height - 1 - y) = pic.at(x, y);
        pic = m;
    }
    if (s.has("s")) pic = scaled(pic, st.whole(s.option("s", "1")));
    return pic;
}

void draw_image(const step_words& s, frame_state& st)
{
    canvas pic = transformed(st.lib.picture(st.name(s.args.at(0))), s, st);
    int x = st.whole(s.args.at(1)), y = st.whole(s.args.at(2));
    // clipy: rows of the target at or below this line stay untouched (things rising from the ground).
    int clip = s.has("clipy") ? st.whole(s.option("clipy", "0")) : st.target.height;
    for (int py = 0; py < pic.height; ++py)
        for (int px = 0; px < pic.width; ++px)
            if (y + py < clip) blend_pixel(st.target, x + px, y + py, pic.at(px, py));
}

void draw_line(int x0, int y0, int x1, int y1, rgba c, canvas& target)
{
    walk_line(x0, y0, x1, y1, [&](int x, int y) { blend_pixel(target, x, y, c); });
}

// Fills the pixels whose centres lie inside the triangle, edges included.
void draw_triangle(double x0, double y0, double x1, double y1, double x2, double y2, rgba c, canvas& target)
{
    // The sign tells on which side of the line from a to b the point lies; zero means on the line.
    auto side = [](double ax, double ay, double bx, double by, double px, double py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    // Rounding outwards makes the box cover corners with fractions.
    int left = static_cast<int>(std::floor(std::min({x0, x1, x2}))),
        right = static_cast<int>(std::ceil(std::max({x0, x1, x2})));
    int top = static_cast<int>(std::floor(std::min({y0, y1, y2}))),
        bottom = static_cast<int>(std::ceil(std::max({y0, y1, y2})));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            double a = side(x0, y0, x1, y1, x, y), b = side(x1, y1, x2, y2, x, y), d = side(x2, y2, x0, y0, x, y);
            // Both sign patterns are accepted, so the corners may be given clockwise or
            // anticlockwise.
            if ((a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0)) blend_pixel(target, x, y, c);
        }
}

// Declared early because run_step calls it.
void draw_step(const step_words& s, frame_state& st);

void run_step(const std::string& line, frame_state& st)
{
    step_words s = split_step(line);
    if (s.command == "let") {
        // Stays set for the remaining steps of this frame. The return comes before times, if and
        // under are looked at, so they have no effect on a let.
        st.vars[s.args.at(0)] = st.num(s.args.at(1));
        return;
    }
    // times=N repeats the step with i running 0 .. N-1 (legs, spikes, petals).
    int repeats = s.has("times") ? st.whole(s.option("times", "1")) : 1;
    for (int i = 0; i < repeats; ++i) {
        // Set before the condition is tested, so if= can pick single repeats, as in if=i%2==0.
        // Afterwards i keeps its last value for later steps.
        if (s.has("times")) st.vars["i"] = i;
        if (s.has("if") && st.num(s.option("if", "1")) == 0) continue;
        if (!s.has("under")) {
            draw_step(s, st);
            continue;
        }
        // under: the step paints only where nothing is yet (glows behind a figure).
        canvas layer(st.target.width, st.target.height);
        // Shares the library and copies the variables, but paints on the empty layer.
        frame_state behind{st.lib, layer, st.vars};
        draw_step(s, behind);
        // Only fully transparent pixels are filled; a half-transparent one gets nothing behind it.
        // As this happens for each repeat, earlier repeats lie in front of later ones.
        for (size_t p = 0; p < layer.pixels.size(); ++p)
            if (st.target.pixels[p].a == 0) st.target.pixels[p] = layer.pixels[p];
    }
}

void draw_step(const step_words& s, frame_state& st)
{
    auto& a = s.args;
    if (s.command == "img") draw_image(s, st);
    else if (s.command == "line")
        draw_line(st.whole(a.at(0)), st.whole(a.at(1)), st.whole(a.at(2)), st.whole(a.at(3)), st.colour(a.at(4)),
                  st.target);
    else if (s.command == "px") blend_pixel(st.target, st.whole(a.at(0)), st.whole(a.at(1)), st.colour(a.at(2)));
    else if (s.command == "rect" || s.command == "box" || s.command == "clear") {
        int x = st.whole(a.at(0)), y = st.whole(a.at(1)), w = st.whole(a.at(2)), h = st.whole(a.at(3));
        // clear takes no colour, so its fifth argument must not be read.
        rgba c = s.command == "clear" ? rgba{} : st.colour(a.at(4));
        for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px) {
                // box paints only this one-pixel frame, rect the whole area. A width or height of
                // zero or less paints nothing.
                bool edge = px == x || py == y || px == x + w - 1 || py == y + h - 1;
                if (s.command == "clear") {
                    // Erasing has to write directly, as blend_pixel ignores a colour with zero
                    // alpha. That also means checking the bounds here.
                    if (st.target.inside(px, py)) st.target.at(px, py) = {};
                } else if (s.command == "rect" || edge) blend_pixel(st.target, px, py, c);
            }
    } else if (s.command == "disc") {
        // Centre and radius keep their fractions. A radius of 1 around a whole position covers
        // five pixels: the centre and its four direct neighbours.
        double cx = st.num(a.at(0)), cy = st.num(a.at(1)), r = st.num(a.at(2));
        rgba c = st.colour(a.at(3));
        for (int py = static_cast<int>(std::floor(cy - r)); py <= static_cast<int>(std::ceil(cy + r)); ++py)
            for (int px = static_cast<int>(std::floor(cx - r)); px <= static_cast<int>(std::ceil(cx + r)); ++px)
                if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r) blend_pixel(st.target, px, py, c);
    } else if (s.command == "hole") {
        // The same circle as disc, but it erases, so it needs its own bounds check.
        double cx = st.num(a.at(0)), cy = st.num(a.at(1)), r = st.num(a.at(2));
        for (int py = static_cast<int>(std::floor(cy - r)); py <= static_cast<int>(std::ceil(cy + r)); ++py)
            for (int px = static_cast<int>(std::floor(cx - r)); px <= static_cast<int>(std::ceil(cx + r)); ++px)
                if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r && st.target.inside(px, py))
                    st.target.at(px, py) = {};
    } else if (s.command == "tri") {
        // Corners are not rounded, so a shape can change by less than a pixel from frame to frame.
        draw_triangle(st.num(a.at(0)), st.num(a.at(1)), st.num(a.at(2)), st.num(a.at(3)), st.num(a.at(4)),
                      st.num(a.at(5)), st.colour(a.at(6)), st.target);
    } else if (s.command == "outline") outline(st.target, st.colour(a.at(0)));
    else throw std::runtime_error("unknown step " + s.command);
}

}  // namespace

std::vector<sheet_recipe> load_recipes(const std::string& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".sheets") files.push_back(entry.path().string());
    // Gives the sheets the same order on every machine.
    std::sort(files.begin(), files.end());
    std::vector<sheet_recipe> recipes;
    for (const auto& file : files) {
        auto lines = read_source_lines(file);
        // Starts false for each file, so a sheet cannot continue from one file into the next.
        bool inside = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            auto words = words_of(lines[i]);
            if (words.empty()) continue;
            std::string origin = file + ":" + std::to_string(i + 1);
            if (words[0] == "sheet") {
                if (inside) throw std::runtime_error(origin + ": sheet inside sheet");
                recipes.push_back(start_recipe(words, origin));
                inside = true;
            } else if (words[0] == "end") {
                inside = false;
            } else if (inside) {
                // Kept unparsed, because its expressions depend on the frame. A mistake in a step
                // therefore shows only when the sheet is drawn.
                recipes.back().steps.push_back(lines[i]);
            } else {
                throw std::runtime_error(origin + ": step outside a sheet");
            }
        }
    }
    return recipes;
}

canvas draw_frame(const sheet_recipe& recipe, const art_library& lib, int frame)
{
    canvas design(recipe.cell_w / recipe.scale, recipe.cell_h / recipe.scale);
    // Recipes see the frame number f from 0, the frame count n, and the design size w and h, which
    // is measured before scaling.
    frame_state st{lib, design, {{"f", frame}, {"n", recipe.count}, {"w", design.width}, {"h", design.height}}};
    for (const auto& step : recipe.steps) {
        try {
            run_step(step, st);
        } catch (const std::exception& e) {
            // Adds the recipe, frame and step to the message, since the inner error knows only its
            // own expression or name.
            throw std::runtime_error(recipe.origin + " (" + recipe.path + ", frame " + std::to_string(frame) +
                                     "): " + step + ": " + e.what());
        }
    }
    return design;
}

canvas draw_sheet(const sheet_recipe& recipe, const art_library& lib)
{
    // Starts fully transparent, so grid cells beyond count stay empty.
    canvas sheet(recipe.cell_w * recipe.across, recipe.cell_h * recipe.down);
    for (int f = 0; f < recipe.count; ++f) {
        canvas cell = scaled(draw_frame(recipe, lib, f), recipe.scale);
        // Cells fill row by row: with 4 across, frame 6 goes to column 2 of row 1, both counted
        // from 0.
        int cx = (f % recipe.across) * recipe.cell_w, cy = (f / recipe.across) * recipe.cell_h;
        for (int y = 0; y < cell.height; ++y)
            for (int x = 0; x < cell.width; ++x) sheet.at(cx + x, cy + y) = cell.at(x, y);
    }
    return sheet;
}
