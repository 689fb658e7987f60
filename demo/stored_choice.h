// A run's choice between a few named ways of drawing, kept as a stored value: its name (in any
// case) or its number, the name's place in the list. Read when the scene loads.
#pragma once

// The place of name among names[0 … count); −1 for any other text (or none).
int choiceFromName(const char* name, const char* const* names, int count);

// The stored value valueName as a place in names: by name or by number; 0, the first (the
// default), when nothing is stored. A value that names none keeps the default and says so
// once per value name on standard error, `what` naming the choice ("draw path").
int readStoredChoice(const char* valueName, const char* const* names, int count, const char* what);
