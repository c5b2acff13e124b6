#pragma once

// Installs the implementations of the object model's own classes; RegisterCoreClasses
// runs it before it registers the core classes.
void InstallObjectModelClasses();
