// ConsoleVariables: the console's view of the stored settings. Every operation loads the
// settings file, acts and (for changes) saves it again; nothing is kept in memory between
// commands. Failures have no effect and are not reported: the console answers as usual.
#pragma once

class TextString;

class ConsoleVariables {
public:
    // Stores the decimal number at the start of valueText as an integer: an optional sign
    // and the leading digits, anything after them ignored ("12abc" stores 12); no digits
    // stores 0; numbers beyond the 32-bit range store its nearest end.
    static void setInteger(const char* name, const char* valueText);
    // Stores the text after the opening double quote up to the next double quote, or to the
    // end when there is none.
    static void setString(const char* name, const char* valueText);
    static void removeValue(const char* name);
    // Appends one line per value, sorted by name without regard to case (names equal but
    // for case keep the store's byte order): the name, spaces up to one column past the
    // longest name, the value (integers in decimal, strings in double quotes, anything else
    // empty), CR LF.
    static void listValues(TextString* out);

    // The number setInteger stores for a value text.
    static int parseInteger(const char* text);
};
