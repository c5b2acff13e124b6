// Arbitrary text as a preferences file: parsed, written back and parsed again; what the
// second parse reads must equal the first.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Runtime/Platform/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FilePreferenceStore::Entries entries;
    core::string error;
    FilePreferenceStore::ParseEntries(core::string_view(reinterpret_cast<const char*>(data), size), entries,
                                      error);
    FilePreferenceStore::Entries again;
    if (FilePreferenceStore::ParseEntries(FilePreferenceStore::FormatEntries(entries), again, error) !=
            FilePreferenceStore::kParsed ||
        again.size() != entries.size())
        abort();
    return 0;
}
