#pragma once

// Prints a list of words (a driver's extension list) whole, as lines of at most maxLineLength
// characters (-1: 1023, the console's line limit) broken at spaces; a word longer than a line
// is a line of its own. Each line goes through LogPrintf.
void PrintWordsWrapped(const char* text, int maxLineLength = -1);
