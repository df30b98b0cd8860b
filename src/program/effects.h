// Screen effects: records that outlive the scene that pushed them and are
// drawn last every frame. The only one is the fade-in from black.
#pragma once

#include <list>

using effect_callback = bool (*)(int frame, float x1, float y1, float x2, float y2);

struct effect {
    unsigned char active = 1;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int frame = 0;
    effect_callback callback = nullptr;
};

extern std::list<effect> effects;

void push_effect(float x1, float y1, float x2, float y2);
void run_effects();
bool fade_in(int frame, float x1, float y1, float x2, float y2);
int fade_in_opacity(int frame);  // 255 - frame * 255 / 120, before the kit's clamp
