// Placeholder bodies until the enemies are written; their owner deletes this file.
#include "enemy/enemy.h"

enemy_kind enemy_kinds[enemy_kind_count];
std::vector<std::vector<int>> enemy_anims[enemy_kind_count];
int se_enemy_shoot, se_enemy_destroy;
bool boss_defeated;
// Life starts at 0 instead of coming from the kind, and every enemy shares serial 0, so serials
// cannot tell them apart here.
enemy::enemy(int k, float cx, float cy) : x(cx), y(cy), life(0), kind(k), serial(0) {}
enemy::~enemy() {}
void enemy::update() {}
void enemy::draw() {}
void enemy::damage(int amount) { life -= amount; }
void enemy::base_update() {}
void enemy::base_draw() {}
void enemy::drop_part() const {}
void enemy::drop_small_tank() const {}
void load_enemy_media() {}
// nullptr is the answer for a cell that holds no enemy, so here every cell value counts as such.
std::unique_ptr<enemy> make_map_enemy(int, int, int) { return nullptr; }
std::unique_ptr<enemy> make_boss(float, float) { return nullptr; }
void enemy_shot(float, float, float, int) {}
