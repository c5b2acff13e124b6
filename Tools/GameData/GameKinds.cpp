/*
 * Parses the kinds table, checks it and keeps one copy for the whole process. ParseGameKinds hands
 * each line to ParseLine, then checks what only the complete table can show. The first call that
 * needs the current table reads the committed file; a failure leaves zero counts, no names and an
 * error text, so callers should look at GameKindTableError() before relying on the kinds.
 * GameKindTableText writes the same line format back.
 */
#include "Tools/GameData/GameKinds.h"

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

namespace gamedata
{
namespace
{
constexpr size_t kMaxNameLength = 32;
// Far above the game's counts; keeps the derived tables' sizes bounded.
constexpr long kMaxCount = 100000;

// Letters and digits only, so a name cannot bring a comma or line break into the table's text, nor
// a slash into the prefab path.
bool ValidName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxNameLength)
        return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool ParseCount(const std::string& text, int& out)
{
    // Six digits at most keep the sum below a million, so it cannot overflow before the range
    // check.
    if (text.empty() || text.size() > 6)
        return false;
    long value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > kMaxCount)
        return false;
    out = static_cast<int>(value);
    return true;
}

// One line into the table; the reason when it is refused.
std::optional<std::string> ParseLine(const std::string& line, GameKinds& kinds, bool& bossSeen)
{
    const size_t comma = line.find(',');
    if (comma == std::string::npos || line.find(',', comma + 1) != std::string::npos)
        return "not two fields";
    const std::string key = line.substr(0, comma);
    const std::string value = line.substr(comma + 1);
    if (key == "kind" || key == "boss")
    {
        // Refuses a second boss as well as a late walking kind, which keeps the boss last, where
        // BossKind() expects it.
        if (bossSeen)
            return "a kind after the boss";
        if (!ValidName(value))
            return "a name that is not 1 to 32 letters and digits";
        for (const std::string& name : kinds.names)
            if (name == value)
                return "a name seen before";
        kinds.names.push_back(value);
        bossSeen = key == "boss";
        return std::nullopt;
    }
    int* count = key == "stages"   ? &kinds.stages
                 : key == "waves"  ? &kinds.waves
                 : key == "bosses" ? &kinds.bosses
                                   : nullptr;
    if (count == nullptr)
        return "an unknown key";
    // Zero means not given yet: ParseCount accepts nothing below 1 and leaves the count alone when
    // it refuses.
    if (*count != 0)
        return "a count seen before";
    if (!ParseCount(value, *count))
        return "a count that is not a number from 1 to 100000";
    return std::nullopt;
}

struct KindTable
{
    GameKinds kinds;
    std::string error;
};

KindTable ReadCommittedTable()
{
    KindTable table;
    std::ifstream file(VEXEL_GAME_KINDS_FILE, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // Tests whether the file opened. An empty file passes and is refused by the parser for its
    // missing counts.
    if (!file)
        table.error = std::string("cannot read the kinds table ") + VEXEL_GAME_KINDS_FILE;
    else if (!ParseGameKinds(text.str(), table.kinds, table.error))
        table.kinds = GameKinds();
    return table;
}

KindTable& CurrentTable()
{
    // Read on first use and then kept; the reference is mutable so that UseGameKindTable can
    // replace the contents.
    static KindTable table = ReadCommittedTable();
    return table;
}
} // namespace

bool ParseGameKinds(const std::string& text, GameKinds& out, std::string& error)
{
    // Filled locally and copied to out only at the end, so a refused table leaves out unchanged.
    GameKinds kinds;
    bool bossSeen = false;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        // As the game's table reader: a "\r" before the line break and blank lines read as absent.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Skipped lines still advance the number, so errors name the line as an editor counts it.
        if (line.empty())
            continue;
        if (const std::optional<std::string> reason = ParseLine(line, kinds, bossSeen))
        {
            error = "kinds table line " + std::to_string(number) + ": " + *reason;
            return false;
        }
    }
    if (kinds.stages == 0 || kinds.waves == 0 || kinds.bosses == 0)
        error = "kinds table: the stage, wave and boss counts are not all given";
    else if (!bossSeen || kinds.names.size() < 2)
        error = "kinds table: no walking kind before the boss";
    else if (kinds.waves % kinds.stages != 0 || kinds.waves % kinds.bosses != 0)
        error = "kinds table: the waves do not divide into the stages and the bosses";
    else
    {
        out = kinds;
        return true;
    }
    return false;
}

const GameKinds& GameKindTable()
{
    return CurrentTable().kinds;
}

const std::string& GameKindTableError()
{
    return CurrentTable().error;
}

void UseGameKindTable(const GameKinds& kinds)
{
    // Clears any load error too. References from GameKindTable() stay valid but now show the new
    // contents.
    CurrentTable() = {kinds, {}};
}

std::string GameKindTableText(const GameKinds& kinds)
{
    std::string text = "stages," + std::to_string(kinds.stages) + "\nwaves," + std::to_string(kinds.waves) +
                       "\nbosses," + std::to_string(kinds.bosses);
    // The last name becomes the boss line: names A and B end the text with "kind,A" and "boss,B".
    for (size_t kind = 0; kind < kinds.names.size(); ++kind)
        text += (static_cast<int>(kind) == kinds.BossKind() ? "\nboss," : "\nkind,") + kinds.names[kind];
    return text;
}

std::string KindPrefabPath(const std::string& name)
{
    return "Actors/" + name;
}

std::string KindSoundName(const std::string& name)
{
    std::string lower = name;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}
} // namespace gamedata
