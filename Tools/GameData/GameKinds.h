#pragma once

#include <string>
#include <vector>

// The game's kinds table: the stage, wave and boss counts and the monster kinds, one text
// that the generator reads (Scripts/Game/Resources/Tables/Kinds.txt), writes into the game's
// data as the "Kinds" table and takes every per-kind name from. A line is "stages,<n>",
// "waves,<n>", "bosses,<n>" (each once), "kind,<name>" (the walking kinds, in kind order) or
// "boss,<name>" (once, after them: the last kind). A kind's prefab, skeleton and sound names
// derive from its name.
namespace gamedata
{
struct GameKinds
{
    // The walking kinds, then the boss.
    std::vector<std::string> names;
    int stages = 0;
    int waves = 0;
    int bosses = 0;

    int BossKind() const { return static_cast<int>(names.size()) - 1; }
};

// False, with the line and the reason in error, for a table that breaks the rules above, has
// a count below 1, a name that is not 1 to 32 letters and digits, no kinds before the boss,
// or waves that do not divide into the stages and the bosses.
bool ParseGameKinds(const std::string& text, GameKinds& out, std::string& error);

// The game's table, read from the committed file once; a table that cannot be read or parsed
// gives no kinds, and the error names why.
const GameKinds& GameKindTable();
const std::string& GameKindTableError();
// Replaces the game's table for the rest of the process, or until replaced again (tests).
void UseGameKindTable(const GameKinds& kinds);
// The table's text as the game's "Kinds" table: one line each, "\n" between lines.
std::string GameKindTableText(const GameKinds& kinds);

// "Actors/<name>".
std::string KindPrefabPath(const std::string& name);
// The name in lower case: the sounds are "Sounds/Monsters/<sound name>_hit" and "_death".
std::string KindSoundName(const std::string& name);
} // namespace gamedata
