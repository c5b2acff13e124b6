#pragma once

// Installs the answers to the scene graph's questions about script components; run by
// InstallScriptClasses.
void InstallScriptComponentBridge();
