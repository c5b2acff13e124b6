#pragma once

// Installs the implementations of EditorExtension, NamedObject (abstract: no factory) and
// TagManager in their class-table slots. Call it on the main thread before
// RegisterCoreClasses, like every owner of classes.
void InstallNamedClasses();
