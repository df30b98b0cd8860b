// The browser's console and Node's streams take "\n" as it is.
#include "kit/platform/console.h"

namespace kit {

void write_plain_lines(std::FILE*) {}

}  // namespace kit
