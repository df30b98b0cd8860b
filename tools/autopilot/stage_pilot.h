// Plays a running stage: finds a way through the map grid to the nearest part
// (or air tank when air runs low), steers the figure along it, and shoots the
// enemies in front of it. Reads only the game's state, so a run is as
// repeatable as the game itself.
#pragma once

#include <vector>

// The controls held during one frame.
struct pilot_keys {
    bool left = false, right = false;
    int stick = 0;  // pixels per frame sideways through the pad's stick, -4..4
    bool rise = false, descend = false;
    bool shoot = false;
    bool air_switch = false;  // M
};

class stage_pilot {
public:
    explicit stage_pilot(bool unlimited_air) : unlimited_air_(unlimited_air) {}

    // The keys for the next frame, from the state the last frame left.
    pilot_keys next_frame();

private:
    struct cell {
        int column = 0, row = 0;
        bool operator==(const cell&) const = default;
    };
    struct point {
        float x = 0, y = 0;
    };
    struct ban {
        cell goal;
        long long until = 0;  // pilot frame
    };

    void find_costs(cell from);
    bool choose_goal(cell& goal) const;
    bool choose_boss_goal(point& goal) const;
    std::vector<cell> route_to(cell goal) const;
    void steer(const std::vector<cell>& route, float goal_x, float goal_y, pilot_keys& keys) const;
    void dodge(pilot_keys& keys) const;
    void fight(bool boss_alive, pilot_keys& keys) const;
    bool open(int column, int row) const;
    bool banned(cell c) const;
    bool needs_air() const;
    bool flee_brood(pilot_keys& keys) const;
    int index(cell c) const;

    bool unlimited_air_;
    long long frame_ = 0;
    cell last_cell_;
    int frames_in_cell_ = 0;
    std::vector<ban> bans_;  // goals given up on for a while
    bool switched_last_frame_ = false;
    bool shot_last_frame_ = false;
    int columns_ = 0, rows_ = 0;
    std::vector<int> cost_;       // from the figure's cell, by cell index
    std::vector<int> came_from_;  // the previous cell on the cheapest way, -1 at the start
};
