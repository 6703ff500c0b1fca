// The fields of a line of numbers, as path and profile files write them: separated by spaces,
// tabs or commas.
#pragma once

bool isSeparator(char c);

const char* skipSeparators(const char* first, const char* last);

// The number at `first`, which ends at a separator or the line's end, into `value`; the text
// after it, or null when it is no number. A number beyond double's range reads as infinity.
const char* readNumber(const char* first, const char* last, double& value);
