// Linux streams already write "\n" as it is.
#include "kit/platform/console.h"

namespace kit {

void write_plain_lines(std::FILE*) {}

}  // namespace kit
