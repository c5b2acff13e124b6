// VexelGameData --files <folder> --descriptions <folder> --font <ttf> [--script-fields]
// Draws the game's interface art into the data-files folder (Game/UI/GameAtlas.png and the
// texture's bytes) and writes the descriptions GameUI.vdesc and GameUIMain.vdesc (the interface
// alone), GameWorld.vdesc and GameMain.vdesc (the game), GameSheets.vdesc and GameSounds.vdesc
// (the game's pictures and sounds, their files under Game/Sheets and Game/Sounds) for the data builder,
// and the balance tables and the kinds table (GameKinds.h, read from the committed file) as
// Game/Tables/<name>.txt. The output depends on nothing but the font and the kinds table, so
// two runs write the same bytes.
#include "Tools/GameData/GameArt.h"
#include "Tools/GameData/GameBalance.h"
#include "Tools/GameData/GameKinds.h"
#include "Tools/GameData/GamePrefabs.h"
#include "Tools/GameData/GameSheets.h"
#include "Tools/GameData/GameSounds.h"
#include "Tools/GameData/GameWorld.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// Returns true when the whole file was written. Errors are not checked call by call: a stream that
// failed to open or write stays failed, so the single test after close() catches them all.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // The result of creating the folder is dropped on purpose: if the folder is really missing,
    // the open below fails and that is what gets reported.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so it must come before the test; otherwise a disk that
    // fills up at the last moment would pass as success.
    file.close();
    if (!file)
    {
        std::fprintf(stderr, "VexelGameData: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

// Status 2 marks a wrong command line; a failed build or write exits with 1.
int Usage()
{
    std::fprintf(stderr, "usage: VexelGameData --files <folder> --descriptions <folder> --font <ttf> "
                         "[--script-fields]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    std::string files;
    std::string descriptions;
    std::string font;
    gamedata::PrefabOptions options;
    for (int i = 1; i < argc; ++i)
    {
        // A flag that needs a value but stands last matches no branch below and ends in Usage().
        // The value itself is not inspected: in "--files --font a.ttf" the folder becomes
        // "--font", and "a.ttf" is then refused as an unknown argument.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--files") == 0 && hasValue)
            files = argv[++i];
        else if (std::strcmp(argv[i], "--descriptions") == 0 && hasValue)
            descriptions = argv[++i];
        else if (std::strcmp(argv[i], "--font") == 0 && hasValue)
            font = argv[++i];
        else if (std::strcmp(argv[i], "--script-fields") == 0)
            options.scriptFields = true;
        else
            return Usage();
    }
    // An empty value counts as a missing flag. When a flag is repeated, the last one wins.
    if (files.empty() || descriptions.empty() || font.empty())
        return Usage();

    // A table without names is how a failed read of the kinds shows itself; the reason is fetched
    // separately. It is tested first because the same table is written out as Kinds.txt at the
    // end.
    if (gamedata::GameKindTable().names.empty())
    {
        std::fprintf(stderr, "VexelGameData: %s\n", gamedata::GameKindTableError().c_str());
        return 1;
    }
    gamedata::GameArt art;
    // Shared by the build steps below; each is followed by a return on failure, so the text
    // printed belongs to the step that failed.
    std::string error;
    if (!gamedata::BuildGameArt(font, 24, art, error))
    {
        std::fprintf(stderr, "VexelGameData: %s\n", error.c_str());
        return 1;
    }
    std::string png;
    if (!gamedata::EncodeArtPNG(art, png))
    {
        std::fprintf(stderr, "VexelGameData: cannot encode the atlas\n");
        return 1;
    }
    // Kept beyond its own two files: the world descriptions further down are built on top of it.
    gamedata::GameUiDescriptions written;
    if (!gamedata::WriteGameUiDescriptions(art, options, written, error))
    {
        std::fprintf(stderr, "VexelGameData: %s\n", error.c_str());
        return 1;
    }
    std::vector<gamedata::Sheet> sheets;
    gamedata::GeneratedAssets pictures;
    std::vector<gamedata::SoundClip> clips;
    gamedata::GeneratedAssets sounds;
    // The order matters: the sheets must exist before they can be described, and || stops at the
    // first failure, so a later step does not run on half-built input.
    if (!gamedata::BuildGameSheets(font, sheets, error) ||
        !gamedata::DescribeGameSheets(sheets, pictures, error) || !gamedata::BuildGameSounds(clips, error))
    {
        std::fprintf(stderr, "VexelGameData: %s\n", error.c_str());
        return 1;
    }
    gamedata::DescribeGameSounds(clips, sounds);
    gamedata::GameWorldDescriptions world;
    // Takes the interface's descriptions and both asset sets, so it has to follow
    // DescribeGameSheets and DescribeGameSounds.
    gamedata::WriteGameWorldDescriptions(written, world, {&pictures, &sounds});
    // The pictures' and sounds' own files join the world's list, so that one loop below writes
    // them all.
    for (const gamedata::GeneratedAssets* generated : {&pictures, &sounds})
        world.files.insert(world.files.end(), generated->files.begin(), generated->files.end());
    const std::vector<uint8_t> texture = art.TextureBytes();
    const std::filesystem::path filesFolder(files);
    const std::filesystem::path descriptionFolder(descriptions);
    // The first writes come after all the build steps above, so a failure in those leaves the
    // earlier output untouched. A failed write ends this chain but not the run: the files and
    // tables below are still tried, and the last line turns the stored result into status 1.
    const bool ok =
        WriteFile(filesFolder / gamedata::kAtlasPNGFile, png) &&
        WriteFile(filesFolder / gamedata::kAtlasTextureFile, std::string(texture.begin(), texture.end())) &&
        WriteFile(descriptionFolder / "GameUI.vdesc", written.assets) &&
        WriteFile(descriptionFolder / "GameUIMain.vdesc", written.main) &&
        WriteFile(descriptionFolder / "GameWorld.vdesc", world.assets) &&
        WriteFile(descriptionFolder / "GameMain.vdesc", world.main) &&
        WriteFile(descriptionFolder / "GameSheets.vdesc", pictures.assets) &&
        WriteFile(descriptionFolder / "GameSounds.vdesc", sounds.assets);
    // The names are paths relative to the data-files folder; WriteFile creates any subfolder they
    // contain.
    for (const auto& [name, bytes] : world.files)
        if (!WriteFile(filesFolder / name, bytes))
            return 1;
    for (const gamedata::BalanceTable& table : gamedata::BuildBalanceTables())
        if (!WriteFile(filesFolder / gamedata::kTablesFilesFolder / (table.name + ".txt"), table.text))
            return 1;
    if (!WriteFile(filesFolder / gamedata::kTablesFilesFolder / "Kinds.txt",
                   gamedata::GameKindTableText(gamedata::GameKindTable())))
        return 1;
    return ok ? 0 : 1;
}
