#pragma once

// The engine's own shaders in every script mapper the builder writes. The player finds shaders
// by name only through the mapper of its "mainData", so a built data folder registers there,
// beside the game's shaders, each shader of the built-in resources file under the name its
// text declares: a reference into "Library/vexel default resources" that the player loads on
// first use. A name the description registers itself keeps the description's shader.

#include "Runtime/Core/Utilities/CoreString.h"
#include "Tools/DataBuilder/StoredValue.h"
#include "Tools/DataBuilder/TextTransfer.h"

// Appends to the stored value of a ScriptMapper, after its described fields are set, an entry
// for each built-in shader whose name it does not register yet; its references are resolved
// by `text`. False with a message when the value is no script mapper's.
bool AddBuiltinShadersToScriptMapper(StoredValue& mapper, TextTransfer& text, core::string& error);
