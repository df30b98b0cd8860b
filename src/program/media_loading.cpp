#include "enemy/enemy.h"
#include "item/item.h"
#include "kit/kit.h"
#include "player/bullet.h"
#include "player/player.h"
#include "program/data_folder.h"
#include "program/game.h"
#include "services/media.h"
#include "services/sound_effects.h"

// The pictures' handles follow this order, and the sounds' (the music, then the effects).
void load_media()
{
    const std::size_t logged = kit::log_lines().size();
    load_screen_pictures();
    load_music_tracks();
    load_sound_effects();
    load_map_pictures();
    load_player_media();
    load_item_media();
    load_enemy_media();
    load_bullet_images();
    load_result_pictures();
    report_missing_media_folder(logged);
}
