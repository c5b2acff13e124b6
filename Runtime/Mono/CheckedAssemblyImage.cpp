/*
 * Reads the whole file into memory, checks the bytes and only then hands them to Mono, so each
 * stage can stop the load with its own status.
 */
#include "Runtime/Mono/CheckedAssemblyImage.h"

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/AssemblyImageCheck.h"

namespace
{
// The engine's and the game's assemblies are a few MiB.
constexpr int64_t kMaxAssemblyFileSize = 256 * 1024 * 1024;
} // namespace

MonoImage* OpenCheckedAssemblyImage(const core::string& path, const core::string& shownName,
                                    MonoImageOpenStatus& status)
{
    core::string bytes;
    if (!ReadFileToString(&bytes, path, kMaxAssemblyFileSize))
    {
        status = MONO_IMAGE_ERROR_ERRNO;
        return nullptr;
    }
    core::string problem;
    if (!CheckAssemblyImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), problem))
    {
        ErrorString(Format("The script assembly \"%s\" is damaged (%s) and is not loaded.", shownName.c_str(),
                           problem.c_str()));
        status = MONO_IMAGE_IMAGE_INVALID;
        return nullptr;
    }
    status = MONO_IMAGE_OK;
    // The argument 1 asks Mono to copy the data, which it must because bytes is freed on return.
    // The 256 MiB limit given to the read keeps the size within 32 bits.
    MonoImage* image = mono_image_open_from_data_with_name(bytes.data(), static_cast<uint32_t>(bytes.size()),
                                                           1, &status, 0, path.c_str());
    if (status != MONO_IMAGE_OK && image != nullptr)
    {
        mono_image_close(image);
        image = nullptr;
    }
    // Together with the close above, this makes the image non-null exactly when the status is
    // MONO_IMAGE_OK.
    if (image == nullptr && status == MONO_IMAGE_OK)
        status = MONO_IMAGE_IMAGE_INVALID;
    return image;
}
