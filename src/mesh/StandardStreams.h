// Descriptors 0 to 2 taken before the run opens any file, so that no file it opens becomes its
// standard input, output or error: a temporary file on descriptor 2 would get the warnings.
#pragma once

// Each closed one gets /dev/null opened the other way round (for writing on 0, for reading on
// 1 and 2): it stays as unusable as the caller left it, so reading "-" or writing the help
// fails with "Bad file descriptor" as it would have. Throws IoError.
void holdStandardStreams();
