// What a frame showed, as bytes to hash: each PNG the runner saved (--shot)
// becomes its pixels, row after row of ARGB words (alpha forced opaque), with
// nothing of the file's encoding left in them.
//   torlune-screen-pixels IN.png OUT.argb [IN.png OUT.argb ...]
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

namespace {

bool write_pixels(const char* in, const char* out)
{
    SDL_Surface* loaded = IMG_Load(in);
    if (!loaded) {
        std::fprintf(stderr, "torlune-screen-pixels: cannot read %s: %s\n", in, SDL_GetError());
        return false;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return false;
    std::FILE* file = std::fopen(out, "wb");
    bool written = file != nullptr;
    const auto* rows = static_cast<const unsigned char*>(argb->pixels);
    for (int y = 0; written && y < argb->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(rows + static_cast<std::size_t>(y) * argb->pitch);
        for (int x = 0; written && x < argb->w; ++x) {
            const Uint32 pixel = row[x] | 0xff000000u;
            written = std::fwrite(&pixel, sizeof pixel, 1, file) == 1;
        }
    }
    if (file && std::fclose(file) != 0) written = false;
    if (!written) std::fprintf(stderr, "torlune-screen-pixels: cannot write %s\n", out);
    SDL_FreeSurface(argb);
    return written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: torlune-screen-pixels IN.png OUT.argb [IN.png OUT.argb ...]\n");
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2)
        if (!write_pixels(argv[i], argv[i + 1])) return 1;
    return 0;
}
