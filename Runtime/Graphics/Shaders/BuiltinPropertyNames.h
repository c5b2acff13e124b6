#pragma once

// The lookup tables of the graphics device's built-in shader property names, built with the
// name registry's first interning.

// Frees the tables and forgets them; nothing when they were never built.
void ReleaseBuiltinPropertyNameTables();
