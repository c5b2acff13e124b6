#pragma once

// Installs the implementations of this library's classes (the resource manager and the preload data). The
// engine's class registration calls it before RegisterCoreClasses.
void InstallLoadingClasses();
