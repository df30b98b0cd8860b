// Placeholder bodies until the kit is written; its owner deletes this file.
#include "kit/kit.h"

// Answers the library's calls without a window, files or sound. Start-up and the message pump
// report -1, so a caller that tests them stops before its first frame, and the loaders return -1
// in place of a handle. Most other calls return 0 and ignore their arguments. Calls that hand
// results back through a pointer still fill them, so the caller reads defined values.
int SetGraphMode(int, int, int, int) { return 0; }
int SetMainWindowText(const char*) { return 0; }
int ChangeWindowMode(int) { return 0; }
int SetOutApplicationLogValidFlag(int) { return 0; }
int DxLib_Init() { return -1; }
int DxLib_End() { return 0; }
int SetDrawScreen(int) { return 0; }
int SetUseDXArchiveFlag(int) { return 0; }
int SetDXArchiveExtension(const char*) { return 0; }
int SetDXArchiveKeyString(const char*) { return 0; }
int SetUseZBuffer3D(int) { return 0; }
int SetWriteZBuffer3D(int) { return 0; }
int ProcessMessage() { return -1; }
int ClearDrawScreen() { return 0; }
int ScreenFlip() { return 0; }
int GetNowCount(int) { return 0; }
int LoadGraph(const char*, int) { return -1; }
// Marks every cell as failed, for callers that look at the handles and not at the result. The
// array must have room for count entries; a count of 0 or less writes nothing.
int LoadDivGraph(const char*, int count, int, int, int, int, int* h, int)
{
    for (int i = 0; i < count; ++i) h[i] = -1;
    return -1;
}
int DrawGraph(int, int, int, int) { return 0; }
int DrawGraphF(float, float, int, int) { return 0; }
int DrawTurnGraphF(float, float, int, int) { return 0; }
int DrawExtendGraphF(float, float, float, float, int, int) { return 0; }
int DrawRotaGraph(int, int, double, double, int, int, int) { return 0; }
int DrawRotaGraphF(float, float, double, double, int, int, int) { return 0; }
int DrawModiGraph(int, int, int, int, int, int, int, int, int, int) { return 0; }
int DrawBox(int, int, int, int, unsigned int, int) { return 0; }
// Packs the channels as 0xRRGGBB: 255, 128, 0 gives 0xFF8000. Each must lie in 0 to 255, or its
// bits spill into the neighbouring channel.
unsigned int GetColor(int r, int g, int b) { return unsigned(r) << 16 | unsigned(g) << 8 | unsigned(b); }
int SetDrawBlendMode(int, int) { return 0; }
int SetDrawBright(int, int, int) { return 0; }
int CreateFontToHandle(const char*, int, int, int, int, int, int, int) { return -1; }
int GetDrawFormatStringWidthToHandle(int, const char*) { return 0; }
int DrawFormatStringToHandle(int, int, unsigned int, int, const char*) { return 0; }
int printfDx(const char*) { return 0; }
int LoadSoundMem(const char*, int, int) { return -1; }
int PlaySoundMem(int, int, int) { return 0; }
int StopSoundMem(int) { return 0; }
int SetLoopPosSoundMem(int, int) { return 0; }
// The array must hold 256 entries; all of them read as keys that are up.
int GetHitKeyStateAll(char* k)
{
    for (int i = 0; i < 256; ++i) k[i] = 0;
    return 0;
}
int GetJoypadDirectInputState(int, DINPUT_JOYSTATE* s)
{
    *s = DINPUT_JOYSTATE{};
    return 0;
}
namespace kit {
void set_headless(bool) {}
bool headless() { return true; }
void set_scripted_input(const unsigned char[256], const DINPUT_JOYSTATE&) {}
void request_quit() {}
void set_frame_hook(std::function<void()>) {}
// The functions that return a reference need a list that outlives the call, so they share this
// empty one.
static std::vector<std::string> none;
const std::vector<std::string>& sound_events_this_frame() { return none; }
std::vector<std::string> sounds_played_this_frame() { return {}; }
const std::vector<std::string>& log_lines() { return none; }
void log(const std::string&) {}
const std::vector<std::string>& debug_lines() { return none; }
void clear_debug_lines() {}
std::uint32_t screen_pixel(int, int) { return 0; }
bool save_screen_png(const std::string&) { return false; }
// Writes silence, two samples per frame, so the buffer needs room for 2 * frames values.
void mix_audio(std::int16_t* out, int frames)
{
    for (int i = 0; i < 2 * frames; ++i) out[i] = 0;
}
}  // namespace kit
