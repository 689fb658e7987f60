// PcmFifo: decoded sample bytes waiting to be handed out, kept in a singly linked list of
// 64 KiB blocks so that a whole file can be decoded without knowing its length in advance.
// Blocks live on the C heap; a block is freed as soon as its last byte has been taken.
#pragma once

#include <cstdint>

class PcmFifo {
public:
    static constexpr uint32_t blockSize = 65536;

    PcmFifo() = default;
    PcmFifo(const PcmFifo&) = delete;
    PcmFifo& operator=(const PcmFifo&) = delete;
    ~PcmFifo() { clear(); }

    // Free space at the tail for a decoder to write into, appending a new block when the
    // tail is full; *length receives its size. Null when no block could be allocated.
    uint8_t* fillSpace(uint32_t* length);
    // Accounts n bytes written into the space last returned by fillSpace.
    void commit(uint32_t n);
    // Moves the n oldest bytes to destination; n must not exceed buffered.
    void take(uint8_t* destination, uint32_t n);
    // Frees every block and forgets all buffered bytes.
    void clear();

    uint32_t buffered = 0;  // bytes decoded and not yet handed out

private:
    struct Block {
        Block* next;
        uint8_t bytes[blockSize];
    };

    void dropHead();

    Block* head = nullptr;
    Block* tail = nullptr;
    int count = 0;
    uint32_t readOffset = 0;  // next byte to hand out in the head block
    uint32_t fillOffset = 0;  // next byte to fill in the tail block; 0: tail full or no block
};
