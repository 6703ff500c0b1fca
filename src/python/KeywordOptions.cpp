// Keyword to option: underscores for the dashes, a flag's "--no-" read as the keyword set False,
// a sequence of values (up=(0, 0, 1)) spelled as the command line does, with commas.
#include "python/KeywordOptions.h"

#include "mesh/Errors.h"

#include <algorithm>

namespace py = pybind11;

namespace
{

// Rebuilds each Python keyword as the command-line argument it stands for and hands it to
// applyArgument, so a value is parsed by the tool's own option code. keywordOptions walks the dict
// in order, finds each option in the longOptions table through keywordOf, and gathers the results
// in one Options. keywordNames builds its list through the same keywordOf, so a name it lists is
// one the lookup recognises.
constexpr const char negated[] = "no_";

std::string keywordOf(const std::string& option)
{
    // Drops the two leading dashes, so a table name must have them. "--min-radius" becomes
    // "min_radius"; "--no-caps" becomes "no_caps" and then "caps".
    std::string keyword = option.substr(2);
    std::replace(keyword.begin(), keyword.end(), '-', '_');
    return keyword.rfind(negated, 0) == 0 ? keyword.substr(sizeof negated - 1) : keyword;
}

// The table's option for `keyword`, or null; `negative` tells a "--no-" flag.
const LongOption* optionFor(const std::vector<LongOption>& options, const std::string& keyword,
                            bool& negative)
{
    for (const LongOption& option : options)
    {
        if (keywordOf(option.name) == keyword)
        {
            negative = option.name.rfind("--no-", 0) == 0;
            return &option;
        }
    }
    return nullptr;
}

bool isFlagValue(const py::handle& value)
{
    // Judged by type, not by truth: closed=1 is refused as an int.
    return py::isinstance<py::bool_>(value) ||
           py::str(py::type::of(value).attr("__name__")).cast<std::string>() == "bool_";
}

// The value as the option's text: a sequence's items joined by commas.
std::string optionValue(const py::handle& value)
{
    // Strings and bytes are sequences to Python too, so they are ruled out first: "abc" would
    // otherwise become "a,b,c".
    if (py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value) ||
        !py::isinstance<py::sequence>(value))
    {
        return py::str(value);
    }
    std::string text;
    for (const py::handle item : py::reinterpret_borrow<py::sequence>(value))
    {
        text += (text.empty() ? "" : ",") + py::str(item).cast<std::string>();
    }
    return text;
}

} // namespace

Options keywordOptions(const py::dict& keywords, const char* function,
                       const std::set<std::string>& refused)
{
    const std::vector<LongOption> options = longOptions();
    Options result;
    for (const auto& [key, value] : keywords)
    {
        const std::string keyword = py::str(key);
        bool negative = false;
        const LongOption* option = optionFor(options, keyword, negative);
        if (!option || refused.count(option->name))
        {
            throw py::type_error(std::string(function) + "() got an unexpected keyword argument '" +
                                 keyword + "'");
        }
        // Comes after the name check, so an unknown keyword is refused even when its value is
        // None.
        if (value.is_none())
        {
            continue;
        }
        std::string argument = option->name;
        if (!option->takesValue)
        {
            if (!isFlagValue(value))
            {
                throw py::type_error(keyword + ": True or False, not " +
                                     py::repr(value).cast<std::string>());
            }
            // A flag is passed on only when the value asks for what it does. caps=False against
            // "--no-caps" compares false with true and is applied; caps=True matches and is
            // skipped, as is closed=False against "--closed".
            if (value.cast<bool>() == negative)
            {
                continue;
            }
        }
        else
        {
            argument += "=" + optionValue(value);
        }
        try
        {
            applyArgument(argument, result);
        }
        catch (const UsageError& e)
        {
            throw py::value_error(keyword + ": " + e.what());
        }
    }
    return result;
}

py::list keywordNames(const std::set<std::string>& refused)
{
    py::list names;
    for (const LongOption& option : longOptions())
    {
        if (!refused.count(option.name))
        {
            names.append(py::make_tuple(keywordOf(option.name), option.takesValue));
        }
    }
    return names;
}
