/*
 * Evaluates a formula while reading it, without building a tree. Each method from either down to
 * primary handles one level of precedence and calls the next tighter one for its operands; primary
 * returns to any for parentheses and call arguments. They share the cursor at, which only moves
 * forward. Truth values are plain numbers, 1 and 0, and any nonzero value counts as true.
 */
#include "expr.h"

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// Holds references only, so the text and the variables must outlive the parser.
struct parser {
    const std::string& text;
    const expr_vars& vars;
    size_t at = 0;

    [[noreturn]] void fail(const std::string& why) const
    {
        throw std::runtime_error("expression '" + text + "': " + why);
    }
    void skip()
    {
        while (at < text.size() && text[at] == ' ') ++at;
    }
    // Consumes the token on a match; otherwise only blanks are passed, so callers can try one
    // token after another. At the end of the text the comparison just fails.
    bool take(const std::string& token)
    {
        skip();
        if (text.compare(at, token.size(), token) != 0) return false;
        at += token.size();
        return true;
    }

    double any() { return either(); }

    double either()
    {
        double v = both();
        while (take("||")) {
            // The right side must be read even when v already decides the result, because reading
            // is what moves the cursor past it. There is therefore no short circuit, and an
            // unknown name on that side still throws.
            double w = both();
            v = (v != 0 || w != 0) ? 1 : 0;
        }
        return v;
    }
    double both()
    {
        double v = compare();
        while (take("&&")) {
            double w = compare();
            v = (v != 0 && w != 0) ? 1 : 0;
        }
        return v;
    }
    double compare()
    {
        double v = sum();
        for (;;) {
            // The two-character operators come first, since "<" would also match the start of "<="
            // and leave a stray "=". Chains run left to right: 3>2>1 becomes 1>1, which is 0.
            if (take("<=")) v = v <= sum();
            else if (take(">=")) v = v >= sum();
            else if (take("==")) v = v == sum();
            else if (take("!=")) v = v != sum();
            else if (take("<")) v = v < sum();
            else if (take(">")) v = v > sum();
            else return v;
        }
    }
    double sum()
    {
        double v = product();
        for (;;) {
            if (take("+")) v += product();
            else if (take("-")) v -= product();
            else return v;
        }
    }
    double product()
    {
        double v = unary();
        for (;;) {
            if (take("*")) v *= unary();
            else if (take("/")) v /= unary();
            else if (take("%")) {
                // Wraps into 0..m so negative frame offsets still cycle forward.
                double m = unary();
                // For -1 % 4 the inner fmod gives -1, adding 4 gives 3, and the outer one keeps 3.
                // A zero m yields NaN.
                v = std::fmod(std::fmod(v, m) + m, m);
            } else return v;
        }
    }
    double unary()
    {
        // Signs bind tighter than any binary operator, so !a==b compares the negated a with b.
        if (take("-")) return -unary();
        if (take("!")) return unary() == 0 ? 1 : 0;
        return primary();
    }
    std::vector<double> arguments()
    {
        std::vector<double> args;
        // Handles an empty list; after this check at least one argument is required.
        if (take(")")) return args;
        do args.push_back(any());
        while (take(","));
        if (!take(")")) fail("missing )");
        return args;
    }
    double call(const std::string& name, const std::vector<double>& a)
    {
        // Must run before a[...] is read, because the list may hold any number of values.
        auto need = [&](size_t count) {
            if (a.size() != count) fail(name + " takes " + std::to_string(count) + " arguments");
        };
        if (name == "sin") {
            need(1);
            return std::sin(a[0]);
        }
        if (name == "cos") {
            need(1);
            return std::cos(a[0]);
        }
        if (name == "abs") {
            need(1);
            return std::fabs(a[0]);
        }
        if (name == "floor") {
            need(1);
            return std::floor(a[0]);
        }
        if (name == "round") {
            need(1);
            // Halves go up, also below zero: -2.5 gives -2, where std::round would give -3.
            return std::floor(a[0] + 0.5);
        }
        if (name == "min") {
            need(2);
            return std::min(a[0], a[1]);
        }
        if (name == "max") {
            need(2);
            return std::max(a[0], a[1]);
        }
        if (name == "clamp") {
            need(3);
            // Arguments are value, low, high. If low exceeds high, high wins.
            return std::min(std::max(a[0], a[1]), a[2]);
        }
        // tri: a triangle wave of period 1 between 0 and 1, for back-and-forth poses.
        if (name == "tri") {
            need(1);
            // Keeps the part after the whole number: 1.25 leaves 0.25 and gives 0.5 on the way up,
            // 0.75 gives 0.5 on the way down.
            double p = a[0] - std::floor(a[0]);
            return p < 0.5 ? 2 * p : 2 - 2 * p;
        }
        if (name == "step") {
            need(2);
            // The threshold comes first: step(3,f) is 0 until f reaches 3.
            return a[1] >= a[0] ? 1 : 0;
        }
        fail("unknown function " + name);
    }
    double primary()
    {
        skip();
        if (take("(")) {
            double v = any();
            if (!take(")")) fail("missing )");
            return v;
        }
        if (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.')) {
            size_t used = 0;
            // stod takes the longest number it can, exponent included, and used tells how far to
            // move the cursor.
            double v = std::stod(text.substr(at), &used);
            at += used;
            return v;
        }
        std::string name;
        while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_'))
            name += text[at++];
        if (name.empty()) fail("unexpected character at " + std::to_string(at));
        // A parenthesis after the name makes it a call. Constants are tried before the variables,
        // so a variable called pi or tau is never seen.
        if (take("(")) return call(name, arguments());
        if (name == "pi") return M_PI;
        if (name == "tau") return 2 * M_PI;
        auto found = vars.find(name);
        if (found == vars.end()) fail("unknown name " + name);
        return found->second;
    }
};

}  // namespace

double evaluate(const std::string& text, const expr_vars& vars)
{
    parser p{text, vars};
    double v = p.any();
    p.skip();
    // Without this check "2 3" would quietly evaluate to 2.
    if (p.at != text.size()) p.fail("trailing text");
    return v;
}
