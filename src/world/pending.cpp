// Placeholder bodies until the world, player and items are written; their owner deletes this file.
#include "enemy/enemy.h"
#include "item/item.h"
#include "player/bullet.h"
#include "player/player.h"
#include "world/stage.h"
#include "world/stage_file.h"
#include "world/view.h"
#include "world/wall_pushout.h"
#include "world/world.h"
#include "world/world_drawing.h"

// Moving the grid in hands over its rows without copying them. Nothing is placed from it, so
// parts_left keeps its default of 0.
world::world(stage_grid g, int index) : grid(std::move(g)), stage_index(index) {}
// Destroying the entity lists needs the complete enemy and item types, hence the two includes
// above.
world::~world() {}
void world::update_world() {}
// The same answer a look-up outside the map gets, so is_wall holds for each cell.
int world::cell(int, int) const { return cell_wall; }
std::unique_ptr<world> current_world;
int map_columns, map_rows;
// Column before row, in stage order: the third stage starts at column 5, row 15, which is world
// pixel (320, 960).
const start_cell stage_start_cells[3] = {{1, 28}, {1, 28}, {5, 15}};
// Refusing leaves current_world as it was, which callers may count on after a failure.
bool create_world(const std::string&, int) { return false; }
bool parse_stage_text(std::string_view, stage_grid&, std::string&) { return false; }
bool read_stage_file(const std::string&, stage_grid&, std::string&) { return false; }
std::unique_ptr<world> load_stage_file(const std::string&, int) { return nullptr; }
int read_stage_field(std::string_view) { return 0; }
// An empty pushout has zero dx and dy, so the box stays where it is.
pushout push_out_of_walls(float, float, float, float) { return {}; }
point2 view_origin() { return {}; }
void draw_world() {}
void draw_map() {}
void draw_parts_arrow() {}
stage::stage(int index) : stage_index(index) {}
stage::~stage() {}
int stage::update() { return 0; }
bossStage::bossStage() : stage(2) {}
int bossStage::update() { return 0; }
// boss_enemy is valid only while this is true, so callers must leave the pointer alone.
bool bossStage::boss_in_world() const { return false; }
bullet_kind bullet_kinds[4];
std::list<bullet> player_bullets;
void load_bullet_images() {}
void player_shoot() {}
void update_bullets() {}
player_record player;
std::vector<int> player_strips[6];
int gauge_image, jump_sound, shoot_sound, get_air_sound;
void load_player_media() {}
void reset_player(int, int) {}
void update_player(int, int) {}
void draw_player() {}
item_kind item_kinds[3];
int air_image, parts_images[31], arrow_image;
// Map coordinates start at 0, so this cannot be the centre of a placed part.
point2 parts_target{-1, -1};
int parts_collected;
item::item(int k, float px, float py) : x(px), y(py), kind(k) {}
item::~item() {}
void item::draw() {}
bool item::touches(float, float) const { return false; }
void bombe_small::pick_up() {}
void bombe_big::pick_up() {}
void bombe_big::draw() {}
bool bombe_big::touches(float, float) const { return false; }
void parts::pick_up() {}
void parts::draw() {}
void load_item_media() {}
void update_items() {}
