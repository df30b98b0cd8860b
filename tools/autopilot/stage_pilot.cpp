#include "autopilot/stage_pilot.h"

#include <cmath>
#include <functional>
#include <limits>
#include <queue>

#include "enemy/enemy.h"
#include "item/item.h"
#include "player/player.h"
#include "world/world.h"

namespace {

constexpr int unreached = std::numeric_limits<int>::max();
constexpr int low_air = 550;
constexpr float brood_reach = 200.0f;
constexpr float brood_flight = 240.0f;  // a brood this close is outrun
constexpr int brood_crowd = 3;          // below this a tank comes before anything else

constexpr int half_cell = cell_size / 2;

float centre_of(int index) { return static_cast<float>(index * cell_size + half_cell); }

bool shooting(const player_record& p) { return p.state == player_state::shoot || p.state == player_state::air_shoot; }

}  // namespace

bool stage_pilot::open(int column, int row) const
{
    return column > 0 && row > 0 && column < columns_ - 1 && row < rows_ - 1 && !current_world->is_wall(row, column);
}

int stage_pilot::index(cell c) const { return c.row * columns_ + c.column; }

// Dijkstra over open cells. Rising costs air and sideways moves over a gap
// mean hovering, so both count more than walking and falling.
void stage_pilot::find_costs(cell from)
{
    columns_ = map_columns;
    rows_ = map_rows;
    cost_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), unreached);
    came_from_.assign(cost_.size(), -1);
    using entry = std::pair<int, int>;  // cost, cell index
    std::priority_queue<entry, std::vector<entry>, std::greater<entry>> frontier;
    cost_[index(from)] = 0;
    frontier.push({0, index(from)});
    const int rise_cost = unlimited_air_ || player.infinite_air ? 3 : 8;
    while (!frontier.empty()) {
        auto [so_far, at] = frontier.top();
        frontier.pop();
        if (so_far != cost_[at]) continue;
        cell here{at % columns_, at / columns_};
        const cell steps[4] = {{here.column + 1, here.row},
                               {here.column - 1, here.row},
                               {here.column, here.row - 1},
                               {here.column, here.row + 1}};
        for (const cell& next : steps) {
            if (!open(next.column, next.row)) continue;
            int step = 2;
            if (next.row < here.row) step = rise_cost;
            else if (next.row == here.row && !current_world->is_wall(next.row + 1, next.column)) step = 4;
            int total = so_far + step;
            if (total < cost_[index(next)]) {
                cost_[index(next)] = total;
                came_from_[index(next)] = at;
                frontier.push({total, index(next)});
            }
        }
    }
}

// The cheapest part to reach; an air tank instead when air runs low.
bool stage_pilot::choose_goal(cell& goal) const
{
    const bool air_counts = !player.infinite_air;
    double best = std::numeric_limits<double>::max();
    for (const auto& it : current_world->items) {
        cell at{cell_of(it->x), cell_of(it->y)};
        if (!open(at.column, at.row) || banned(at)) continue;
        int cost = cost_[index(at)];
        if (cost == unreached) continue;
        double score = cost;
        if (it->kind != part_kind) {
            bool needed = air_counts && player.air <= low_air;
            bool on_the_way = air_counts && player.air <= 700 && cost <= 6;
            if (!needed && !on_the_way) continue;
            score = cost / 4.0;
            // A big tank is also picked up from the cell above it.
            if (it->kind == big_tank_kind && open(at.column, at.row - 1) &&
                cost_[index({at.column, at.row - 1})] < cost)
                at.row -= 1;
        }
        if (score < best) {
            best = score;
            goal = at;
        }
    }
    return best < std::numeric_limits<double>::max();
}

// While the spider lives: level with it and close beside it, on the side the
// figure is on, so that every shot reaches it before a small spider can. The
// spider can sink into the floor, so "level" may be the row above it.
bool stage_pilot::choose_boss_goal(point& goal) const
{
    for (const auto& e : current_world->enemies) {
        if (e->kind != boss_kind || e->life <= 0) continue;
        float side = player.x < e->x ? -1.0f : 1.0f;
        const float heights[] = {e->y, centre_of(cell_of(e->y) - 1), centre_of(cell_of(e->y) + 1)};
        for (float distance : {100.0f, 160.0f, 224.0f}) {
            for (float direction : {side, -side}) {
                for (float height : heights) {
                    point p{e->x + direction * distance, height};
                    cell c{cell_of(p.x), cell_of(p.y)};
                    if (std::fabs(height - e->y) < 64.0f && open(c.column, c.row) && cost_[index(c)] != unreached) {
                        goal = p;
                        return true;
                    }
                }
            }
        }
        return false;
    }
    return false;
}

bool stage_pilot::needs_air() const { return !player.infinite_air && player.air <= low_air; }

bool stage_pilot::banned(cell c) const
{
    for (const ban& b : bans_)
        if (b.goal == c && b.until > frame_) return true;
    return false;
}

std::vector<stage_pilot::cell> stage_pilot::route_to(cell goal) const
{
    std::vector<cell> reversed;
    for (int at = index(goal); at >= 0; at = came_from_[at]) reversed.push_back({at % columns_, at / columns_});
    return {reversed.rbegin(), reversed.rend()};
}

// Heads for the far end of the route's first straight stretch: sideways at
// 4 pixels a frame (finer steps with the pad's stick); up by holding rise just
// enough to stop on the spot; down by fast descent, braking with rise (which
// cancels a fall at once).
void stage_pilot::steer(const std::vector<cell>& route, float goal_x, float goal_y, pilot_keys& keys) const
{
    float target_x = goal_x, target_y = goal_y;
    float slack = 2.0f;
    if (route.size() > 1) {
        int step_column = route[1].column - route[0].column;
        int step_row = route[1].row - route[0].row;
        std::size_t end = 1;
        while (end + 1 < route.size() && route[end + 1].column - route[end].column == step_column &&
               route[end + 1].row - route[end].row == step_row)
            ++end;
        target_x = centre_of(route[end].column);
        target_y = centre_of(route[end].row);
        if (step_row != 0) {
            // The wall push-out holds back a figure that leans toward a wall
            // corner of the next row; keep to the open side, or dead centre
            // between two walls.
            bool wall_left = current_world->is_wall(route[1].row, route[0].column - 1);
            bool wall_right = current_world->is_wall(route[1].row, route[0].column + 1);
            if (wall_left && wall_right) slack = 0.5f;
            else if (wall_left) target_x += 4.0f, slack = 3.0f;
            else if (wall_right) target_x -= 4.0f, slack = 3.0f;
        }
    }

    float dx = target_x - player.x;
    if (std::fabs(dx) > slack) {
        long step = std::lround(std::fabs(dx));
        if (step >= 4) {
            keys.right = dx > 0;
            keys.left = dx < 0;
        } else {
            keys.stick = static_cast<int>(dx > 0 ? step : -step);
        }
    }

    float dy = target_y - player.y;
    if (dy > 12.0f) {
        keys.descend = true;
        return;
    }
    float wanted_vy = dy > 0 ? std::min(dy * 0.25f, 3.0f) : -0.9f * std::sqrt(0.2f * -dy);
    keys.rise = player.vy > wanted_vy + 0.05f;
}

// An enemy right above or below cannot be shot and would press the figure
// into the floor or the ceiling: step aside from it, and do not rise into it.
// (The small spiders are too quick to step away from.)
void stage_pilot::dodge(pilot_keys& keys) const
{
    for (const auto& e : current_world->enemies) {
        if (e->life <= 0 || e->kind == small_spi_kind) continue;
        const enemy_kind& kind = enemy_kinds[e->kind];
        float dx = e->x - player.x, dy = e->y - player.y;
        bool level = std::fabs(dy) < kind.height / 2 + 8 - 2;
        bool close = std::fabs(dx) < kind.width / 2 + 56 && std::fabs(dy) < kind.height / 2 + 72;
        if (level || !close || current_world->is_wall(cell_of(player.y + dy / 2), cell_of(player.x))) continue;
        int away = dx > 0 ? -1 : 1;
        int row = cell_of(player.y);
        if (current_world->is_wall(row, cell_of(player.x + away * 40.0f))) away = -away;
        keys.left = away < 0;
        keys.right = away > 0;
        keys.stick = 0;
        if (dy < 0) keys.rise = false;
        return;
    }
}

// Shoots the nearest living enemy level with the figure and in clear view
// (while the spider lives, only it and the brood close by: the rest dies with it), turning toward
// it first when it is behind.
void stage_pilot::fight(bool boss_alive, pilot_keys& keys) const
{
    const enemy* nearest = nullptr;
    float nearest_distance = 560.0f;
    int row = cell_of(player.y);
    for (const auto& e : current_world->enemies) {
        if (e->life <= 0) continue;
        float dx = e->x - player.x;
        // Of the brood only those about to reach the figure, when each costs air every frame it touches.
        bool brood_close = !player.infinite_air && e->kind == small_spi_kind && std::fabs(dx) <= brood_reach;
        if (boss_alive && e->kind != boss_kind && !brood_close) continue;
        float band = enemy_kinds[e->kind].height / 2 + 8 - 2;
        if (std::fabs(e->y - player.y) >= band || std::fabs(dx) >= nearest_distance) continue;
        int from = cell_of(player.x), to = cell_of(e->x), step = from < to ? 1 : -1;
        bool clear = true;
        for (int column = from; column != to && clear; column += step) clear = !current_world->is_wall(row, column);
        if (!clear) continue;
        nearest = e.get();
        nearest_distance = std::fabs(dx);
    }
    if (!nearest || shooting(player) || shot_last_frame_) return;
    int toward = nearest->x > player.x ? 1 : -1;
    if (player.facing == toward) {
        // A sideways step in the same frame would turn the shot around.
        keys.shoot = true;
        keys.left = keys.right = false;
        keys.stick = 0;
        return;
    }
    keys.right = toward > 0;
    keys.left = toward < 0;
    keys.stick = 0;
}

// Outruns a brood closing in (it flies at a pixel or two a frame, the figure
// runs at four, and it dies off after ten seconds): away from where most of it is.
bool stage_pilot::flee_brood(pilot_keys& keys) const
{
    int near = 0;
    float pull = 0;
    for (const auto& e : current_world->enemies) {
        if (e->kind != small_spi_kind || e->life <= 0) continue;
        float dx = e->x - player.x, dy = e->y - player.y;
        if (std::fabs(dx) > brood_flight || std::fabs(dy) > brood_flight) continue;
        ++near;
        pull += dx;
    }
    if (near < brood_crowd) return false;
    int away = pull > 0 ? -1 : 1;
    if (current_world->is_wall(cell_of(player.y), cell_of(player.x + away * 48.0f))) away = -away;
    keys.left = away < 0;
    keys.right = away > 0;
    return true;
}

pilot_keys stage_pilot::next_frame()
{
    pilot_keys keys;
    if (!current_world) return keys;
    // One tap of M; a held M would not toggle again.
    if (unlimited_air_ && !player.infinite_air && !switched_last_frame_) {
        keys.air_switch = true;
        switched_last_frame_ = true;
        return keys;
    }
    switched_last_frame_ = false;

    cell here{cell_of(player.x), cell_of(player.y)};
    ++frame_;
    if (here == last_cell_) {
        ++frames_in_cell_;
    } else {
        last_cell_ = here;
        frames_in_cell_ = 0;
    }
    find_costs(here);
    cell goal = here;
    point boss_goal;
    bool boss_alive = choose_boss_goal(boss_goal);
    // While the spider lives only a tank is worth leaving the fight for.
    bool item_goal = (!boss_alive || needs_air()) && choose_goal(goal);
    // Held in one cell for long on the way to an item: try the others first.
    if (item_goal && frames_in_cell_ > 300 && !(goal == here)) {
        bans_.push_back({goal, frame_ + 1500});
        frames_in_cell_ = 0;
    }
    if (boss_alive && !item_goal && !player.infinite_air && flee_brood(keys)) {
        steer({here}, player.x, centre_of(here.row), keys);
        flee_brood(keys);
        shot_last_frame_ = false;
        return keys;
    }
    if (boss_alive && !item_goal) {
        steer(route_to({cell_of(boss_goal.x), cell_of(boss_goal.y)}), boss_goal.x, boss_goal.y, keys);
    } else if (item_goal) {
        std::vector<cell> route = route_to(goal);
        steer(route, centre_of(goal.column), centre_of(goal.row), keys);
    } else {
        steer({here}, player.x, centre_of(here.row), keys);
    }
    dodge(keys);
    fight(boss_alive, keys);
    shot_last_frame_ = keys.shoot;
    return keys;
}
