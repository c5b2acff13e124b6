/*
 * Computes each balance table with its own builder and passes every record through AddLine, which
 * keeps the text and the record count in step. The character and skill tables have fixed lengths,
 * while the wave and boss tables take theirs from GameKindTable(), so a replacement table must be
 * set before BuildBalanceTables runs. When the kinds table failed to load its counts are zero, and
 * those two tables come out empty with no error raised here.
 */
#include "Tools/GameData/GameBalance.h"

#include "Tools/GameData/GameKinds.h"

#include <cmath>
#include <cstdio>

namespace gamedata
{
namespace
{
// A price growing by factor per level from first at level 2; level 1 costs nothing.
long long GrowingPrice(int level, double first, double factor)
{
    if (level <= 1)
        return 0;
    // The exponent is 0 at level 2, so that level costs exactly first; the cast drops the
    // fraction: 120 * 1.22 = 146.4 gives 146 at level 3.
    return static_cast<long long>(first * std::pow(factor, level - 2));
}

// Hundredths as a decimal with at least one digit after the point: 105 -> "1.05", 100 -> "1.0".
std::string Decimal(int hundredths)
{
    char text[32];
    if (hundredths % 10 == 0)
        std::snprintf(text, sizeof(text), "%d.%d", hundredths / 100, hundredths % 100 / 10);
    else
        std::snprintf(text, sizeof(text), "%d.%02d", hundredths / 100, hundredths % 100);
    return text;
}

void AddLine(BalanceTable& table, const std::string& line)
{
    // The break goes before each record but the first, so the text never ends in an empty line.
    if (!table.text.empty())
        table.text += '\n';
    table.text += line;
    ++table.records;
}

BalanceTable CharacterTable()
{
    BalanceTable table{"Character", 0, {}};
    long long power = 10;
    for (int level = 1; level <= kCharacterLevels; ++level)
    {
        // Integer division makes the step grow by one every second level: +3 at level 2, +4 at
        // levels 3 and 4, so power runs 10, 13, 17, 21.
        if (level > 1)
            power += (level + 5) / 2;
        AddLine(table, std::to_string(level) + "," + std::to_string(power) + "," +
                           std::to_string(GrowingPrice(level, 120.0, 1.22)));
    }
    return table;
}

// Per level: attack factor, skill price, skill factor, touch factor, touch price.
BalanceTable SkillTouchTable()
{
    BalanceTable table{"SkillTouch", 0, {}};
    for (int level = 1; level <= kSkillTouchLevels; ++level)
        AddLine(table, std::to_string(level) + "," + Decimal(100 + 5 * level) + "," +
                           std::to_string(GrowingPrice(level, 400.0, 1.35)) + "," +
                           Decimal(125 + 25 * level) + "," + Decimal(90 + 10 * level) + "," +
                           std::to_string(GrowingPrice(level, 250.0, 1.3)));
    return table;
}

// Per wave four slots of (health, count); the later slots open at waves 3, 9 and 17.
BalanceTable MonsterWaveTable()
{
    BalanceTable table{"MonsterWave", 0, {}};
    for (int wave = 1; wave <= GameKindTable().waves; ++wave)
    {
        const int health = 20 + 6 * wave;
        // A closed slot is written as 0,0, which keeps nine fields on every line. Wave 9 has
        // health 74 and gives "9,74,4,148,7,222,10,0,0".
        const int slots[8] = {health,
                              2 + wave / 4,
                              wave >= 3 ? 2 * health : 0,
                              wave >= 3 ? 4 + wave / 3 : 0,
                              wave >= 9 ? 3 * health : 0,
                              wave >= 9 ? 6 + wave / 2 : 0,
                              wave >= 17 ? 5 * health : 0,
                              wave >= 17 ? wave + 10 : 0};
        std::string line = std::to_string(wave);
        for (int field : slots)
        {
            line += ',';
            line += std::to_string(field);
        }
        AddLine(table, line);
    }
    return table;
}

// Per boss: health and reward.
BalanceTable MonsterTable()
{
    BalanceTable table{"Monster", 0, {}};
    // Health grows with the square of the boss number, the reward linearly: boss 1 gives
    // "1,1750,350", boss 2 "2,4000,500".
    for (int boss = 1; boss <= GameKindTable().bosses; ++boss)
        AddLine(table, std::to_string(boss) + "," + std::to_string(250 * boss * (boss + 6)) + "," +
                           std::to_string(200 + 150 * boss));
    return table;
}
} // namespace

std::vector<BalanceTable> BuildBalanceTables()
{
    return {CharacterTable(), SkillTouchTable(), MonsterWaveTable(), MonsterTable()};
}
} // namespace gamedata
