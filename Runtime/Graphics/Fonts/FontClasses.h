#pragma once

// Fills in the class-registry slots of Font (128), with its factory and the font engine's
// init and cleanup callbacks (InitFontEngine, CleanupFontEngine), and of TextMesh (102). The engine's
// subsystem table runs it (the "Fonts" row) on the main thread before RegisterCoreClasses.
#include "Runtime/Core/Objects/EngineSubsystem.h"

void InstallFontClasses();

// The subsystem's row of the engine's table, with the rows it needs.
extern const EngineSubsystem kFontsSubsystem;
