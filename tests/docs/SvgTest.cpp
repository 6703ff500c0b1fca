// The figures' SVG writer: text is written as text, whatever characters markup would take.
#include "Svg.h"

#include <gmock/gmock.h>
#include <ostream>
#include <string>

namespace
{

struct TextCase
{
    std::string text;
    std::string written;
};

std::ostream& operator<<(std::ostream& os, const TextCase& text)
{
    return os << text.text;
}

class SvgTextTest : public testing::TestWithParam<TextCase>
{
};

TEST_P(SvgTextTest, WritesMarkupCharactersAsEntitiesAndTheAttributesAsGiven)
{
    Svg svg(10, 10);
    svg.text({1, 2}, GetParam().text, "fill=\"#d02020\"");
    EXPECT_THAT(svg.document(), testing::HasSubstr("<text x=\"1.0\" y=\"2.0\" fill=\"#d02020\">" +
                                                   GetParam().written + "</text>\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SvgTextTest,
    testing::Values(TextCase{"the rings' first points", "the rings' first points"},
                    TextCase{"i < n && n > 0", "i &lt; n &amp;&amp; n &gt; 0"},
                    TextCase{"say \"seam\"", "say &quot;seam&quot;"},
                    // Already an entity in the text is still text: written once more escaped.
                    TextCase{"&lt;", "&amp;lt;"}, TextCase{"", ""}));

} // namespace
