#pragma once

// URLs as they may appear in the log: without the user name and password of their
// authority and without their query and fragment, which may carry credentials or tokens.

#include "Runtime/Core/Utilities/CoreString.h"

// "https://user:secret@host/path?token=1#part" gives "https://host/path".
core::string URLForLog(core::string_view url);
