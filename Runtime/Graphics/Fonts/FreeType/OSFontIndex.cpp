/*
 * Builds the map from family and style to the font file and face index that FontFaceCache.cpp
 * opens, and supplies the list of fallback families. BuildOSFontIndex lists the folder through
 * FindSystemFontFiles, asks GetFontFaceInfo about each face and lets IndexFace settle which face
 * keeps a key. GetFontFaceInfo asks the built-in table first and opens a file only when the table
 * does not know it. The index, the folder list and the families live in the font engine's globals,
 * so they are filled only while the engine runs.
 */
#include "Runtime/Graphics/Fonts/FreeType/OSFontIndex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Utilities/Word.h"
#include "Runtime/Graphics/Fonts/FreeType/FontEngine.h"
#include "Runtime/Graphics/Fonts/FreeType/SystemFontTable.h"

namespace
{
// The order is the search order: an earlier family that has the character wins over a later one.
constexpr const char* kFallbackFamilies[] = {
    "Arial",
    "Arial Unicode MS",
    "Microsoft Sans Serif",
    "Microsoft YaHei",
    "Gulim",
    "MS Gothic",
    "Hiragino Kaku Gothic ProN",
    "Heiti TC",
    "AppleGothic",
    ".LastResort",
    "LastResort",
};

// The style name that lets a later face take a key from the first one, by style bits.
constexpr const char* kCanonicalStyleNames[] = {"Regular", "Bold", "Italic", "Bold Italic"};

// A font file is a regular file (a link to one counts): a FIFO or a device under a font
// name would block the first open or never end.
bool IsRegularFile(const core::string& path)
{
    struct stat info = {};
    // stat follows links, so a link is judged by its target, and a dangling link fails.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

unsigned long ReadFromDescriptor(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                                 unsigned long count)
{
    // FreeType hands back the stream it was given, with the descriptor that
    // ReadFontFaceWithFreeType stored in it.
    const int descriptor = static_cast<int>(stream->descriptor.value);
    // A seek (count 0) succeeds inside the file, as FreeType expects of a stream.
    if (count == 0)
        return offset <= stream->size ? 0 : 1;
    // pread may deliver fewer bytes than asked, so the loop continues from where it stopped. If
    // 4096 bytes are wanted and 1000 arrive, the next call asks for 3096 at offset + 1000.
    unsigned long done = 0;
    while (done < count)
    {
        const ssize_t got = pread(descriptor, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // End of file or an error ends the loop; the short count returned tells FreeType that the
        // read was incomplete.
        if (got <= 0)
            break;
        done += static_cast<unsigned long>(got);
    }
    return done;
}

void CloseDescriptor(FT_Stream stream)
{
    close(static_cast<int>(stream->descriptor.value));
}

bool IsFontFileExtension(core::string_view path)
{
    // Lowercasing first lets "TTF" and "Ttf" pass as well.
    const core::string extension = ToLower(GetPathNameExtension(path));
    return extension == "ttf" || extension == "ttc" || extension == "otf" || extension == "dfont";
}

const char* SystemFontFolder()
{
    const OSFontIndexHooks& hooks = HookSlot<OSFontIndexHooks>::Get();
    return hooks.systemFontFolder != nullptr ? hooks.systemFontFolder() : kSystemFontFolder;
}

void IndexFace(OSFontIndex& index, const FontFaceKey& key, const OSFontLocation& location,
               const core::string& styleName)
{
    // The first face indexed under a key keeps it unless a later one has the plain style name for
    // those bits. A "Light" face with style 0 gives way to a later "Regular", but a later "Light"
    // never displaces "Regular". The style indexes kCanonicalStyleNames, so it must lie in 0 to 3.
    const auto [entry, inserted] = index.try_emplace(key, location);
    if (!inserted && !(entry->second == location) && styleName == kCanonicalStyleNames[key.style])
        entry->second = location;
}
} // namespace

void FindSystemFontFiles(FontFileList& paths)
{
    paths.clear();
    FontEngineGlobals* globals = GetFontEngineGlobals();
    FontFileList fallbackFolders;
    // Without the engine's globals a local list stands in, so the files can still be listed.
    FontFileList& folders = globals != nullptr ? globals->systemFontFolders : fallbackFolders;
    folders.assign(1, core::string(SystemFontFolder()));
    for (const core::string& folder : folders)
    {
        // The set sorts the entries, which makes the file order, and so which face comes first for
        // a key in IndexFace, independent of the order the directory returns.
        core::set<core::string> entries;
        // A folder that cannot be listed is skipped and contributes no files.
        if (!ListDirectory(folder, &entries))
            continue;
        for (const core::string& entry : entries)
            if (IsFontFileExtension(entry) && IsRegularFile(entry))
                paths.push_back(entry);
    }
}

bool ReadFontFaceWithFreeType(core::string_view path, core::string& family, core::string& styleName,
                              int32_t& styleFlags, int32_t& faceFlags, int32_t faceIndex,
                              int32_t& numberOfFaces)
{
    FT_Library library = GetFontLibrary();
    if (library == nullptr)
        return false;
    // Opened here without blocking, and only as a regular file, then read through the
    // descriptor: the file may have been swapped for a FIFO since the folder was listed.
    const int descriptor = open(core::string(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat info = {};
    // The check is made on the open descriptor, so it concerns the very file that is read
    // afterwards, whatever the path names by then.
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
    {
        close(descriptor);
        return false;
    }
    // The stream record lives on the stack and the face reads through it, so the face must be done
    // before this function returns.
    FT_StreamRec stream = {};
    stream.size = static_cast<unsigned long>(info.st_size);
    stream.descriptor.value = descriptor;
    stream.read = &ReadFromDescriptor;
    stream.close = &CloseDescriptor;
    FT_Open_Args arguments = {};
    arguments.flags = FT_OPEN_STREAM;
    arguments.stream = &stream;
    FT_Face face = nullptr;
    // FreeType closes the stream (and so the descriptor) when the open fails, too.
    if (FT_Open_Face(library, &arguments, faceIndex, &face) != 0)
        return false;
    // Written before the family check, so the caller learns the file's face count even when this
    // face has no family name.
    numberOfFaces = static_cast<int32_t>(face->num_faces);
    const bool described = face->family_name != nullptr;
    if (described)
    {
        // The name strings belong to the face and are copied out before FT_Done_Face releases
        // them.
        family = face->family_name;
        styleName = face->style_name != nullptr ? face->style_name : "";
        // FreeType keeps the number of named instances in the upper 16 bits; only the lower half
        // holds style flags.
        styleFlags = static_cast<int32_t>(face->style_flags & 0xFFFF);
        faceFlags = static_cast<int32_t>(face->face_flags);
    }
    // Releases the face and, through CloseDescriptor, the descriptor; closing it here as well
    // would close it twice.
    FT_Done_Face(face);
    return described;
}

bool GetFontFaceInfo(core::string_view path, core::string& family, core::string& styleName,
                     int32_t& styleFlags, int32_t& faceFlags, int32_t faceIndex, int32_t& numberOfFaces)
{
    // The table is keyed by bare file name: "/fonts/ArialBold.ttf" is looked up as "ArialBold".
    const core::string baseName = DeletePathNameExtension(GetLastPathNameComponent(path));
    const char* tableFamily = nullptr;
    const char* tableStyleName = nullptr;
    bool exists = false;
    if (LookupSystemFontTable(baseName, tableFamily, tableStyleName, styleFlags, faceFlags, faceIndex,
                              numberOfFaces, exists))
    {
        // For a file the table knows, a missing face is final: the result is false and the file is
        // not opened to check.
        if (exists)
        {
            family = tableFamily;
            styleName = tableStyleName;
        }
        return exists;
    }
    const OSFontIndexHooks& hooks = HookSlot<OSFontIndexHooks>::Get();
    const FontFaceReader read = hooks.readFace != nullptr ? hooks.readFace : &ReadFontFaceWithFreeType;
    return read(path, family, styleName, styleFlags, faceFlags, faceIndex, numberOfFaces);
}

void BuildOSFontIndex()
{
    FontEngineGlobals* globals = GetFontEngineGlobals();
    if (globals == nullptr || globals->osFontIndex != nullptr)
        return;
    // Installed before it is filled; an index that stays empty still counts as built, so the
    // folder is not scanned again.
    globals->osFontIndex = NewFontEngineObject<OSFontIndex>();
    if (globals->osFontIndex == nullptr)
        return;
    OSFontIndex& index = *globals->osFontIndex;
    FontFileList files;
    FindSystemFontFiles(files);
    core::string family;
    core::string styleName;
    for (const core::string& file : files)
    {
        // Re-read after every face: the first read tells how many the file holds. A file may
        // claim any count; past kMaxIndexedFacesPerFile nothing real is lost, and a claim of
        // tens of thousands would open the file that often.
        int32_t numberOfFaces = 1;
        // The count starts at 1 so that the first face is always tried. A file that cannot be
        // opened leaves it at 1 and ends after one attempt; one that reports 4 faces goes on
        // through index 3.
        for (int32_t face = 0; face < std::min(numberOfFaces, kMaxIndexedFacesPerFile); ++face)
        {
            int32_t styleFlags = 0;
            int32_t faceFlags = 0;
            // One bad face does not end the file: a face without a family, or one with only bitmap
            // strikes, is skipped and the next is read.
            if (!GetFontFaceInfo(file, family, styleName, styleFlags, faceFlags, face, numberOfFaces) ||
                (faceFlags & FT_FACE_FLAG_SCALABLE) == 0)
                continue;
            IndexFace(index, FontFaceKey{family, StyleBitsOfFreeTypeFlags(styleFlags)},
                      OSFontLocation{file, face}, styleName);
        }
    }
}

void FreeOSFontIndex()
{
    FontEngineGlobals* globals = GetFontEngineGlobals();
    if (globals == nullptr)
        return;
    DeleteFontEngineObject(globals->osFontIndex);
    // Clearing the pointer lets a later BuildOSFontIndex start afresh, since it does nothing while
    // one is set.
    globals->osFontIndex = nullptr;
}

const FontFamilyList& GetFallbackFontFamilies()
{
    static const FontFamilyList kNone;
    FontEngineGlobals* globals = GetFontEngineGlobals();
    if (globals == nullptr)
        return kNone;
    // Filled on demand and handed out by reference, so the list must outlive the caller's loop
    // over it.
    if (globals->fallbackFontFamilies.empty())
        globals->fallbackFontFamilies.assign(std::begin(kFallbackFamilies), std::end(kFallbackFamilies));
    return globals->fallbackFontFamilies;
}
