#include "program/effects.h"

#include "kit/kit.h"

std::list<effect> effects;

void push_effect(float x1, float y1, float x2, float y2) { effects.push_back(effect{1, x1, y1, x2, y2, 0, fade_in}); }

// A record whose callback said "done" is only unlinked on the next run, so
// every effect gets its last drawing call before it disappears.
void run_effects()
{
    for (auto it = effects.begin(); it != effects.end();) {
        if (!it->active) {
            it = effects.erase(it);
            continue;
        }
        it->active = it->callback(it->frame, it->x1, it->y1, it->x2, it->y2) ? 1 : 0;
        ++it->frame;
        ++it;
    }
}

int fade_in_opacity(int frame) { return 255 - frame * 255 / 120; }

bool fade_in(int frame, float x1, float y1, float x2, float y2)
{
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, fade_in_opacity(frame));
    DrawBox(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2), GetColor(0, 0, 0),
            TRUE);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    return frame <= 120;
}
