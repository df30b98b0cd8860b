// Fields that only some enemy kinds carry.
#pragma once

class enemy;

// The flower's shot countdown; false for every other kind.
bool flower_shot_timer(const enemy& e, int& shot_timer);
