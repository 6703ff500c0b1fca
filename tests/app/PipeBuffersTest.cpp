// updateVbo on the real GL: what the two buffers hold afterwards, and what it prints.
#define GL_GLEXT_PROTOTYPES
#include "app/PipeBuffers.h"

#include "LitPipeWindow.h"
#include "app/AppState.h"
#include "app/Scene.h"
#include "geometry/Shapes.h"

#include <gmock/gmock.h>
#include <vector>

namespace
{

using testing::MatchesRegex;

// Uploads pipes with updateVbo and reads both buffers back from the GL to compare them with the
// pipe in memory. The usual path is showPipeOf, which sets the pipe and uploads it, followed by
// bufferContents. Tests of the printed report set the pipe and call updateVbo themselves, so that
// they can capture its output. The last tests upload a small pipe first and then check that an
// update which must do nothing leaves those bytes in place.
constexpr int pointsPerRing = 101;

GLint boundBuffer(GLenum binding)
{
    // Starts at -1 so that a query which writes nothing cannot pass for an unbound buffer, which
    // is 0.
    GLint name = -1;
    glGetIntegerv(binding, &name);
    return name;
}

template <typename Element> std::vector<Element> bufferContents(GLenum target, GLuint buffer)
{
    // Takes over the target's binding and leaves it at 0, so a test of bindings must not call this
    // before its checks. Element has to match what was uploaded, since the bytes are copied as
    // they are.
    glBindBuffer(target, buffer);
    GLint bytes = 0;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &bytes);
    std::vector<Element> contents(static_cast<size_t>(bytes) / sizeof(Element));
    glGetBufferSubData(target, 0, bytes, contents.data());
    glBindBuffer(target, 0);
    return contents;
}

// Every ring's points, then every ring's normals, as the pipe holds them.
std::vector<float> pipeVertexFloats()
{
    std::vector<float> floats;
    // Pointers avoid copying the nested vectors into the list. Their order sets the order of the
    // blocks: all positions first, then all normals.
    for (const auto* rings : {&app::pipe.getContours(), &app::pipe.getNormals()})
    {
        for (const std::vector<Vector3>& ring : *rings)
        {
            for (const Vector3& v : ring)
            {
                floats.insert(floats.end(), {v.x, v.y, v.z});
            }
        }
    }
    return floats;
}

class PipeBufferCountTest : public LitPipeWindowTest, public testing::WithParamInterface<int>
{
};

TEST_P(PipeBufferCountTest, HoldPositionsThenNormalsAndOneStripOverEverySegment)
{
    const int rings = GetParam();
    showPipeOf(rings);
    ASSERT_EQ(app::pipe.getContourCount(), rings);

    // Exact equality is right here, because an upload copies floats without converting them.
    EXPECT_EQ(bufferContents<float>(GL_ARRAY_BUFFER, app::vboId), pipeVertexFloats());

    const std::vector<GLuint> indices = bufferContents<GLuint>(GL_ELEMENT_ARRAY_BUFFER, app::iboId);
    // One ring gives an empty index buffer, two give 202 indices.
    ASSERT_EQ(indices.size(), 2u * pointsPerRing * (rings - 1));
    // Pair p joins vertex p to the same point of the next ring, next ring first.
    for (size_t pair = 0; pair < indices.size() / 2; ++pair)
    {
        // Pair 0 is (101, 0) and pair 100 is (201, 100). Pair 101 is (202, 101), already between
        // the second and third rings, so the strip runs on with no break or restart index.
        ASSERT_EQ(indices[2 * pair], pair + pointsPerRing) << "pair " << pair;
        ASSERT_EQ(indices[2 * pair + 1], pair) << "pair " << pair;
    }
}

TEST_P(PipeBufferCountTest, LeaveNeitherBufferBound)
{
    // Both targets start with a buffer bound, and the wrong one at that, so the zeros below must
    // come from updateVbo and the upload cannot lean on earlier bindings.
    glBindBuffer(GL_ARRAY_BUFFER, app::iboId);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, app::vboId);
    showPipeOf(GetParam());
    EXPECT_EQ(boundBuffer(GL_ARRAY_BUFFER_BINDING), 0);
    EXPECT_EQ(boundBuffer(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0);
}

INSTANTIATE_TEST_SUITE_P(Rings, PipeBufferCountTest, testing::Values(1, 2, 150, 299, 300, 301));

struct TimingCase
{
    int rings;
    std::string expectedOutput; // a regular expression
};

std::ostream& operator<<(std::ostream& os, const TimingCase& timing)
{
    return os << timing.rings << " rings";
}

class PipeBufferTimingTest : public LitPipeWindowTest,
                             public testing::WithParamInterface<TimingCase>
{
};

TEST_P(PipeBufferTimingTest, ReportSizeAndBothUploadTimesAtExactlyThreeHundredRings)
{
    // showPipeOf is not used because it captures the output of updateVbo itself, which would leave
    // nothing here to compare.
    app::pipe.set(demoSpiralPath(GetParam().rings), app::circle);
    StdoutCapture output;
    app::updateVbo();
    // The expression has to match the whole output, so an empty one means that nothing was
    // printed.
    EXPECT_THAT(output.text(), MatchesRegex(GetParam().expectedOutput));
}

// A double in the stream's default format, as small timings come out.
const std::string milliseconds = "[0-9]+(\\.[0-9]+)?(e-[0-9]+)? ms\n";

// 299 and 301 lie on either side of the one count that reports. The size is 300 rings * 101 points
// * 24 bytes for a position and its normal.
INSTANTIATE_TEST_SUITE_P(Rings, PipeBufferTimingTest,
                         testing::Values(TimingCase{1, ""}, TimingCase{299, ""},
                                         TimingCase{301, ""},
                                         TimingCase{300, "BUFFER SIZE: 727200 bytes\n"
                                                         "CASE 1: " +
                                                             milliseconds +
                                                             "CASE 2: " + milliseconds}),
                         [](const testing::TestParamInfo<TimingCase>& info)
                         { return std::to_string(info.param.rings) + "Rings"; });

TEST_F(LitPipeWindowTest, WithoutBufferObjectsTheBuffersKeepWhatTheyHeldAndNothingIsPrinted)
{
    showPipeOf(2);
    const std::vector<float> before = bufferContents<float>(GL_ARRAY_BUFFER, app::vboId);
    // Cleared only after the first upload, so that the buffer holds something to keep. The pipe
    // set next differs from the two rings uploaded, which would make an upload show up in the
    // comparison.
    app::vboSupported = false;
    app::pipe.set(app::path, app::circle);
    StdoutCapture output;
    app::updateVbo();
    EXPECT_EQ(output.text(), "");
    EXPECT_EQ(bufferContents<float>(GL_ARRAY_BUFFER, app::vboId), before);
}

TEST_F(LitPipeWindowTest, APipeWithoutRingsLeavesTheBuffersAlone)
{
    showPipeOf(2);
    const std::vector<float> before = bufferContents<float>(GL_ARRAY_BUFFER, app::vboId);
    // A default Pipe has no rings, while buffer objects are still supported, so only the missing
    // rings can stop the upload.
    app::pipe = Pipe();
    ASSERT_EQ(app::pipe.getContourCount(), 0);
    app::updateVbo();
    EXPECT_EQ(bufferContents<float>(GL_ARRAY_BUFFER, app::vboId), before);
}

} // namespace
