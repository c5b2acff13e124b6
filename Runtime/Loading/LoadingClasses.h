#pragma once

// Installs the implementations of this library's classes (the resource manager). The
// engine's class registration calls it before RegisterCoreClasses.
void InstallLoadingClasses();
