// The block FIFO of decoded sample bytes (see pcm_fifo.h). Only the C heap is used, so a
// failed allocation shows up as a null space rather than an exception.
#include "sound/pcm_fifo.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

uint8_t* PcmFifo::fillSpace(uint32_t* length)
{
    assert(length && fillOffset < blockSize && "pass where fillSpace may write the room it hands out");
    if (fillOffset == 0) {
        Block* block = static_cast<Block*>(std::malloc(sizeof(Block)));
        if (!block) {
            *length = 0;
            return nullptr;
        }
        block->next = nullptr;
        if (tail)
            tail->next = block;
        else
            head = block;
        tail = block;
        ++count;
    }
    *length = blockSize - fillOffset;
    return tail->bytes + fillOffset;
}

void PcmFifo::commit(uint32_t n)
{
    // Only the space fillSpace handed out can have been written.
    assert(tail && n <= blockSize - fillOffset && "commit at most the room the last fillSpace handed out");
    fillOffset += n;
    buffered += n;
    if (fillOffset >= blockSize)
        fillOffset = 0;
}

void PcmFifo::take(uint8_t* destination, uint32_t n)
{
    // More than is buffered would copy from blocks that are not there.
    assert(n <= buffered && (n == 0 || destination) && "take at most what is buffered, into a destination");
    buffered -= n;
    // Whole rests of head blocks first; a block that is also the partly filled tail never
    // holds n bytes past readOffset, so it is only ever copied from by the final step.
    while (n > 0 && n >= blockSize - readOffset) {
        const uint32_t rest = blockSize - readOffset;
        std::memcpy(destination, head->bytes + readOffset, rest);
        destination += rest;
        n -= rest;
        dropHead();
    }
    if (n > 0) {
        std::memcpy(destination, head->bytes + readOffset, n);
        readOffset += n;
    }
}

void PcmFifo::dropHead()
{
    Block* next = head->next;
    std::free(head);
    head = next;
    if (!head) {
        tail = nullptr;
        fillOffset = 0;
    }
    --count;
    readOffset = 0;
}

void PcmFifo::clear()
{
    while (head)
        dropHead();
    buffered = 0;
    readOffset = 0;
    fillOffset = 0;
}
