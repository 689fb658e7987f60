// TextTokenizer scanning rules (see text_tokenizer.h).
#include "framework/text_tokenizer.h"

#include "framework/regular_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void copyBounded(char* destination, size_t destinationSize, const char* from, size_t n)
{
    // The zero test comes before destinationSize - 1, which would wrap to a huge size_t. A null
    // destination skips the token without copying it.
    if (!destination || destinationSize == 0)
        return;
    if (n > destinationSize - 1)
        n = destinationSize - 1;
    std::memcpy(destination, from, n);
    destination[n] = '\0';
}

}  // namespace

bool IsNameChar(char c) { return isAsciiLetter(c) || c == '_'; }
bool IsNameOrPathChar(char c) { return isAsciiLetter(c) || c == '-' || c == '.' || c == '_'; }

TextTokenizer::~TextTokenizer() { release(); }

void TextTokenizer::release()
{
    delete[] text;
    text = nullptr;
    length = 0;
    tokenStart = 0;
    position = 0;
}

void TextTokenizer::setText(const char* s)
{
    // The old text is freed before s is read, so s must not point into it.
    release();
    const size_t n = std::strlen(s);
    // With length at most INT32_MAX - 1, tokenStart + 1 in nextToken still fits in int32_t when
    // tokenStart equals length.
    if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max() - 1))
        return;
    text = new (std::nothrow) char[n + 1];
    if (!text)
        return;  // no memory: an empty tokenizer
    std::memcpy(text, s, n + 1);
    length = static_cast<int32_t>(n);
}

bool TextTokenizer::loadFile(const char* path)
{
    release();
    long long size = -1;
    FILE* file = openRegularStream(path, nullptr, &size);
    if (!file)
        return false;
    if (size < 0 || size >= std::numeric_limits<int32_t>::max()) {
        std::fclose(file);
        return false;
    }
    char* buffer = new (std::nothrow) char[static_cast<size_t>(size) + 1];
    if (!buffer) {
        std::fclose(file);
        errno = ENOMEM;
        return false;
    }
    const size_t got = std::fread(buffer, 1, static_cast<size_t>(size), file);
    std::fclose(file);
    // A short read leaves the tokenizer empty, since the buffer becomes text only once it is
    // complete.
    if (got != static_cast<size_t>(size)) {
        delete[] buffer;
        return false;
    }
    buffer[size] = '\0';
    text = buffer;
    // A NUL inside the file ends the text: the scanner stops at the first terminator.
    length = static_cast<int32_t>(std::strlen(buffer));
    return true;
}

bool TextTokenizer::nextToken(char* destination, size_t destinationSize, CharPredicate isName)
{
    assertCursor();
    tokenStart = position;
    while (tokenStart < length && isSpace(text[tokenStart]))
        ++tokenStart;
    // Set before the end test, so a failing call still moves position past length; restOfText
    // therefore compares with >=.
    position = tokenStart + 1;
    if (tokenStart >= length)
        return false;

    const char c = text[tokenStart];
    // Digits are tested before isName, so "12.5abc" gives "12.5", then "abc". "-2" is one token if
    // isName accepts '-', otherwise "-" and "2".
    if (isDigit(c)) {
        while (isDigit(text[position]) || text[position] == '.')
            ++position;
    } else if (isName(c)) {
        // No length test: the terminator ends the loop, so isName must reject '\0' or the scan
        // would leave the buffer.
        while (isName(text[position]) || isDigit(text[position]))
            ++position;
    }
    // Even when the copy is cut, position is already past the whole token, so the next call
    // doesn't return its remainder.
    copyBounded(destination, destinationSize, text + tokenStart, static_cast<size_t>(position - tokenStart));
    return true;
}

bool TextTokenizer::restOfText(char* destination, size_t destinationSize) const
{
    assertCursor();
    if (tokenStart >= length)
        return false;
    copyBounded(destination, destinationSize, text + tokenStart, static_cast<size_t>(length - tokenStart));
    return true;
}

int32_t TextTokenizer::lineOf(int32_t at) const
{
    int32_t line = 1;
    for (int32_t i = 0; i < at && i < length; ++i)
        line += text[i] == '\n';
    return line;
}
