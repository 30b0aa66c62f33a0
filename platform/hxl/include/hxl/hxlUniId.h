#pragma once

#include <cstddef>

/// Fills 16 bytes with a random (version 4, RFC 4122 variant) id. Only
/// version 4 is supported. 0 on success, non-zero for a null buffer or
/// another version. Each thread draws from its own generator seeded from
/// the system's entropy, so no system call is made per id.
int hxlUniIdGen14(unsigned char* id16, int version, int flags);

/// Writes the id as lower-case "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" with a
/// terminating NUL. 0 on success; non-zero, writing nothing, when `size` is
/// below 37 or a pointer is null.
int hxlUniIdFormat(char* text, std::size_t size, int flags, const unsigned char* id16,
                   int reserved1, int reserved2);
