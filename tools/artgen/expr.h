// Small arithmetic expressions in the sheet recipes, so an animation's motion
// reads as a formula of the frame number ("2*sin(tau*f/n)").
#pragma once

#include <map>
#include <string>

using expr_vars = std::map<std::string, double>;

// Evaluates text with + - * / %, comparisons, && ||, unary minus, parentheses,
// the variables given, and sin cos abs floor round min max clamp tri step.
double evaluate(const std::string& text, const expr_vars& vars);
