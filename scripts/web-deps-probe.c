/* Proves a fresh web-deps prefix under Node: every library links, and each
   does one real piece of work (a PNG written and read back through libpng and
   zlib, a line of Japanese through FreeType, mpg123's decoder set up).
   Usage: node probe.js FONT_FILE (built with NODERAWFS to read the font). */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <mpg123.h>
#include <stdio.h>

/* Returning 1 lets a caller report and fail in one statement; main() adds these results up. */
static int failed(const char* what, const char* why)
{
    printf("probe: %s failed: %s\n", what, why);
    return 1;
}

static int png_round_trip(void)
{
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, 17, 9, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!made) return failed("SDL surface", SDL_GetError());
    Uint32* pixels = made->pixels;
    /* The product wraps modulo 2^32, and the shift leaves 24 bits, so the colour never touches the
       opaque alpha byte: i = 1 gives 0x9e3779b1, then 0x9e3779, then pixel 0xff9e3779. */
    for (int i = 0; i < 17 * 9; ++i) pixels[i] = 0xff000000u | (Uint32)(i * 2654435761u >> 8);
    char buffer[4096];
    SDL_RWops* out = SDL_RWFromMem(buffer, sizeof buffer);
    /* The final 0 keeps the stream open, because its position afterwards is the only record of the
       PNG's length. */
    if (IMG_SavePNG_RW(made, out, 0) != 0) return failed("PNG writing", IMG_GetError());
    int size = (int)SDL_RWtell(out);
    SDL_RWclose(out);
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(buffer, size), 1);
    if (!loaded) return failed("PNG reading", IMG_GetError());
    /* The loader chooses its own pixel format, so the bytes can be compared only after converting
       back to ARGB8888. */
    SDL_Surface* same = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    /* A row is 17 * 4 = 68 bytes without padding, so one comparison of 612 bytes covers the whole
       picture. A failed conversion counts as unequal. */
    int equal = same && SDL_memcmp(same->pixels, made->pixels, 17 * 9 * 4) == 0;
    printf("probe: PNG of %d bytes read back %s\n", size, equal ? "equal" : "DIFFERENT");
    SDL_FreeSurface(same);
    SDL_FreeSurface(loaded);
    SDL_FreeSurface(made);
    return !equal;
}

static int text_line(const char* font_file)
{
    if (TTF_Init() != 0) return failed("SDL_ttf", TTF_GetError());
    TTF_Font* font = TTF_OpenFont(font_file, 24);
    if (!font) return failed("opening the font", TTF_GetError());
    SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, "一時停止 / Paused", white);
    if (!line) return failed("drawing text", TTF_GetError());
    printf("probe: text line %d x %d\n", line->w, line->h);
    int ok = line->w > 100 && line->h > 10;
    SDL_FreeSurface(line);
    TTF_CloseFont(font);
    TTF_Quit();
    return !ok;
}

static int mp3_decoder(void)
{
    if (mpg123_init() != MPG123_OK) return failed("mpg123", "init");
    int error = 0;
    mpg123_handle* decoder = mpg123_new(NULL, &error);
    if (!decoder) return failed("mpg123", mpg123_plain_strerror(error));
    printf("probe: mpg123 decoder %s\n", mpg123_decoders()[0]);
    /* Feed mode takes its data from memory, so opening succeeds without an MP3 file; nothing is
       decoded here. */
    int ok = mpg123_open_feed(decoder) == MPG123_OK;
    mpg123_delete(decoder);
    return !ok;
}

int main(int argc, char** argv)
{
    if (argc < 2) return failed("usage", "probe FONT_FILE");
    /* Events alone need neither a window nor an audio device. */
    if (SDL_Init(SDL_INIT_EVENTS) != 0) return failed("SDL", SDL_GetError());
    SDL_version linked;
    SDL_GetVersion(&linked);
    printf("probe: SDL %d.%d.%d\n", linked.major, linked.minor, linked.patch);
    /* Addition, unlike ||, runs all three checks even after a failure, though C leaves their order
       open. The exit status is the number that failed, 0 to 3. */
    int failures = png_round_trip() + text_line(argv[1]) + mp3_decoder();
    SDL_Quit();
    printf("probe: %s\n", failures ? "FAILED" : "all good");
    return failures;
}
