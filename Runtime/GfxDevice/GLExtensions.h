#pragma once

// The OpenGL ES extensions of the current context, as the driver lists them: one string of
// names separated by blanks, fetched once with glGetString(GL_EXTENSIONS) and kept for the
// process. Main thread.

// True when the name is one whole, blank-separated entry of the extension string: a name
// that is only part of an entry ("GL_OES_depth" of "GL_OES_depth24") does not count. False
// for a null, empty or blank-holding name and for a null string.
bool FindGLExtensionInString(const char* extensions, const char* name);

// Replaces the kept copy with a context's string as the capability fill reads it through
// its GL table (a fake driver's in tests); null forgets the copy, so that the next look-up
// asks the driver again.
void SetGLExtensionString(const char* extensions);

// The whole-entry search of the current context's extension string. The first call fetches
// the string from the driver and keeps a copy; while the driver answers null (no context is
// current) every call answers false and asks again.
bool IsGLExtensionSupported(const char* name);
