#pragma once

// Installs the implementations of this library's classes (the resource manager, the preload data and the
// asset bundle). The engine's class registration calls it before RegisterCoreClasses.
void InstallLoadingClasses();
