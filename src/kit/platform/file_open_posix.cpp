// Linux and the browser's file system: the file is opened without blocking,
// so that a FIFO cannot hold the game, then checked by what it is and read
// as it normally would be.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kit/platform/file_open.h"

namespace kit::detail {

namespace {

// A missing file is the usual case and says no more; any other failure says why.
std::string cannot_open(int error)
{
    return error == ENOENT ? "cannot be opened" : std::string("cannot be opened (") + std::strerror(error) + ")";
}

const char* what_it_is(mode_t mode)
{
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    return "is not a regular file";
}

}  // namespace

std::FILE* open_regular_file(const std::string& path, std::uint64_t& size, std::string& reason)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = cannot_open(errno);
        return nullptr;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        reason = fstat(fd, &status) != 0 ? "cannot be examined" : what_it_is(status.st_mode);
        close(fd);
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    std::FILE* file = flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0 ? nullptr : fdopen(fd, "rb");
    if (!file) {
        reason = cannot_open(errno);
        close(fd);
        return nullptr;
    }
    size = std::uint64_t(status.st_size);
    return file;
}

}  // namespace kit::detail
