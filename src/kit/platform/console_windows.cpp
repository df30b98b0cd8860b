// Windows streams start in text mode, which writes "\n" as "\r\n": binary mode keeps it.
#include <fcntl.h>
#include <io.h>

#include "kit/platform/console.h"

namespace kit {

void write_plain_lines(std::FILE* stream)
{
    std::fflush(stream);
    _setmode(_fileno(stream), _O_BINARY);
}

}  // namespace kit
