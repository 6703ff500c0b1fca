// With std::from_chars, which reads no locale.
#include "mesh/TextFields.h"

#include <charconv>
#include <cstdlib>
#include <string>

bool isSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == '\r';
}

const char* skipSeparators(const char* first, const char* last)
{
    while (first != last && isSeparator(*first))
    {
        ++first;
    }
    return first;
}

const char* readNumber(const char* first, const char* last, double& value)
{
    // from_chars takes no '+', which people write all the same.
    if (*first == '+' && last - first > 1 && first[1] != '-')
    {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    const bool outOfRange = error == std::errc::result_out_of_range;
    if ((error != std::errc() && !outOfRange) || (end != last && !isSeparator(*end)))
    {
        return nullptr;
    }
    // from_chars leaves the value alone then; strtod tells an overflow from a tiny number.
    if (outOfRange)
    {
        value = std::strtod(std::string(first, end).c_str(), nullptr);
    }
    return end;
}
