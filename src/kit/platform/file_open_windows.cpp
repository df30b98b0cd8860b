// Windows: names are UTF-8 in the game and wide for the system. A folder
// cannot be opened as a file at all; a device name (NUL, CON, COM1 ...) can,
// and is told by its handle's type. Pipes live outside the folders.
#include <io.h>
#include <windows.h>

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

std::wstring wide(const std::string& text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(std::size_t(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), length);
    return out;
}

}  // namespace

std::FILE* open_regular_file(const std::string& path, std::uint64_t& size, std::string& reason)
{
    const std::wstring name = wide(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        reason = "is a folder, not a file";
        return nullptr;
    }
    std::FILE* file = _wfopen(name.c_str(), L"rb");
    if (!file) {
        reason = cannot_open(errno);
        return nullptr;
    }
    const HANDLE handle = HANDLE(_get_osfhandle(_fileno(file)));
    LARGE_INTEGER bytes{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &bytes)) {
        reason = GetFileType(handle) == FILE_TYPE_CHAR ? "is a device, not a file" : "is not a regular file";
        std::fclose(file);
        return nullptr;
    }
    size = std::uint64_t(bytes.QuadPart);
    return file;
}

}  // namespace kit::detail
