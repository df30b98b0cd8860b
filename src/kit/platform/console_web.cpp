// The browser's console and Node's streams take "\n" as it is, and a page has
// no console of another program to reach.
#include "kit/platform/console.h"

namespace kit {

void write_plain_lines(std::FILE*) {}

void reach_parent_console() {}

}  // namespace kit
