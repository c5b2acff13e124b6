#pragma once

#include <string>
#include <vector>

// The game's balance tables, computed from their growth formulas: the character's levels
// (power and price), the skill and touch levels, the waves and the bosses. Each is a text
// of one record per line, "," between fields, field 0 the key from 1, as the game's table
// reader takes it.
namespace gamedata
{
struct BalanceTable
{
    // The table's name: its text is Game/Tables/<name>.txt of the files folder.
    std::string name;
    // The number of records.
    int records = 0;
    std::string text;
};

inline constexpr int kCharacterLevels = 99;
inline constexpr int kSkillTouchLevels = 25;

// Character, SkillTouch, MonsterWave and Monster, in that order.
std::vector<BalanceTable> BuildBalanceTables();
} // namespace gamedata
