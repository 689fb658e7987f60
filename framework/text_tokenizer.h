// TextTokenizer: a cursor over a NUL-terminated text (a string or a whole file) that hands
// out whitespace-separated tokens: numbers (digits and '.'), names (by a caller's
// predicate, digits allowed after the first character) and single punctuation characters.
// Debug builds assert that the public cursor fields still point into the text.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

// Letters and '_'.
bool IsNameChar(char c);
// Letters, '-', '.' and '_'.
bool IsNameOrPathChar(char c);

typedef bool (*CharPredicate)(char c);

class TextTokenizer {
public:
    char* text = nullptr;  // owned (array allocation), NUL-terminated; null when empty
    int32_t length = 0;
    int32_t tokenStart = 0;  // first character of the token read last
    int32_t position = 0;    // where the next scan begins

    TextTokenizer() = default;
    TextTokenizer(const TextTokenizer&) = delete;
    TextTokenizer& operator=(const TextTokenizer&) = delete;
    ~TextTokenizer();

    // Copies s; without memory for it the tokenizer stays empty.
    void setText(const char* s);
    // Reads the whole file in binary mode; false (and no text) when it cannot be read or
    // is not a regular file (a pipe or device in its place is refused without waiting), with
    // errno ENOMEM when there is no memory for it.
    bool loadFile(const char* path);

    // Reads the next token; false when only whitespace remains. With a destination, the
    // token is copied and terminated, cut to destinationSize − 1 characters if longer.
    bool nextToken(char* destination, size_t destinationSize, CharPredicate isName);
    // Copies everything from the start of the token read last to the end of the text
    // (cut to fit the destination); false when nothing is left there.
    bool restOfText(char* destination, size_t destinationSize) const;
    // The line (from 1) that holds the character at index at, for messages; counts the
    // line ends before it.
    int32_t lineOf(int32_t at) const;

private:
    void release();
    // A cursor set below 0, or a length without text, would read outside the buffer.
    void assertCursor() const
    {
        assert(length >= 0 && (text || length == 0) && (!text || text[length] == '\0') &&
               "change the text with setText or loadFile only");
        assert(tokenStart >= 0 && position >= 0 && "a cursor set by hand must stay inside the text");
    }
};
