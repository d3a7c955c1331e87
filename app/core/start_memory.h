#pragma once

#include <cstddef>

// Memory the start needs only once. Both calls are safe at any time and on any platform (where
// there is nothing to let go they return 0); what they let go comes back from the file or the
// allocator if it is ever used again.

// The app library's relocation tables (read whole by the loader while it binds the library, never
// again afterwards): their pages leave the process's resident memory. Returns the bytes let go.
std::size_t releaseRelocationTables();

// Freed heap memory (the start's parsing and loading on workers leaves much of it in the
// allocator's free lists) goes back to the system. Returns whether the allocator gave any back.
bool releaseFreedHeap();
