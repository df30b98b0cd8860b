// A desktop has no page to save or hand in replays: the command line does.
#include "kit/kit.h"

void kit::set_page_replay_calls(page_replay_calls) {}
