// The count fields of the formats: every writer refuses, naming OUT and before writing a byte, a
// mesh whose triangles or vertices its fields cannot hold, and takes what its text form or
// another field can.
#include "TemporaryFolder.h"
#include "geometry/Shapes.h"
#include "mesh/Errors.h"
#include "mesh/MeshFormats.h"
#include "mesh/OutputFile.h"

#include <gtest/gtest.h>

namespace
{

std::string limitError(const FormatLimit& limit, std::uint64_t count)
{
    try
    {
        checkLimit(limit, count, "out.stl");
    }
    catch (const FormatLimitError& e)
    {
        return e.what();
    }
    return "";
}

TEST(FormatLimits, ACountFieldHoldsUpToItsMostAndNoMore)
{
    const FormatLimit triangles = {"triangles", "binary STL", uint32Most, "OBJ or ASCII STL"};
    EXPECT_EQ(limitError(triangles, uint32Most), "");
    EXPECT_EQ(limitError(triangles, uint32Most + 1),
              "cannot write out.stl: binary STL holds at most 4294967295 triangles, this mesh "
              "has 4294967296; write OBJ or ASCII STL");
}

// A capped tube of 65536 sides: 32769 points give just over 2^32 triangles and half that many
// vertices, 65537 points just over 2^32 vertices.
TubeLayout capped(std::uint64_t points)
{
    TubeLayout layout;
    layout.sides = 65536;
    layout.rings = points;
    layout.caps = true;
    return layout;
}

TEST(FormatLimits, EachWriterRefusesAMeshItsFieldsCannotCountBeforeWritingAnything)
{
    TemporaryFolder folder("tubesweep-mesh-writer");
    std::vector<Vector3> contour = buildCircle(0.5f, 65536);
    contour.pop_back();
    const struct
    {
        const char* extension;
        bool ascii;
        std::uint64_t points;
        const char* message; // empty when the writer takes the mesh
    } cases[] = {
        {"stl", false, 32769,
         "binary STL holds at most 4294967295 triangles, this mesh has 4295098368; write OBJ or "
         "ASCII STL"},
        {"stl", true, 32769, ""},
        {"ply", false, 32769, ""}, // a face count in the header's text
        {"ply", false, 65537,
         "PLY holds at most 4294967295 vertices, this mesh has 4295032834; write OBJ or ASCII "
         "STL"},
        {"ply", true, 65537,
         "PLY holds at most 4294967295 vertices, this mesh has 4295032834; write OBJ or ASCII "
         "STL"},
        // What PLY suggests takes the mesh; binary STL, which it does not suggest, cannot.
        {"obj", false, 65537, ""},
        {"stl", true, 65537, ""},
        {"stl", false, 65537,
         "binary STL holds at most 4294967295 triangles, this mesh has 8590065664; write OBJ or "
         "ASCII STL"},
        {"glb", false, 2, ""},
        {"glb", false, 1366,
         "binary glTF holds at most 4294967295 bytes, this mesh has 4300211116; write PLY or OBJ"},
    };
    for (const auto& c : cases)
    {
        const std::string out = (folder.path() / (std::string("mesh.") + c.extension)).string();
        SCOPED_TRACE(::testing::Message() << out << (c.ascii ? " ascii " : " ") << c.points);
        OutputFile file(out);
        const MeshFormat& format = formatOf(out);
        const MeshStyle style = {&format, c.ascii, false};
        const std::string pathName = "path.txt";
        const auto writer = format.makeWriter(
            file, {capped(c.points), contour, 0.5f, Vector3(0, 0, -1), Vector3(0, 0, 1), pathName},
            style);
        if (*c.message)
        {
            try
            {
                writer->begin();
                ADD_FAILURE() << "no error";
            }
            catch (const FormatLimitError& e)
            {
                EXPECT_EQ(e.what(), "cannot write " + out + ": " + c.message);
            }
            file.commit();
            EXPECT_EQ(std::filesystem::file_size(out), 0u);
        }
        else
        {
            EXPECT_NO_THROW(writer->begin());
        }
    }
}

// A file of several bodies counts them together: each body fits its format alone, two do not,
// and the second is refused before a byte of it is copied.
TEST(FormatLimits, AFileOfSeveralBodiesRefusesTheBodyThatOverfillsItsCounts)
{
    TemporaryFolder folder("tubesweep-mesh-writer");
    const struct
    {
        const char* extension;
        std::uint64_t points; // of each of the two bodies
        const char* message;
    } cases[] = {
        {"stl", 16385,
         "binary STL holds at most 4294967295 triangles, this mesh has 4295229440; write OBJ or "
         "ASCII STL"},
        {"ply", 32769,
         "PLY holds at most 4294967295 vertices, this mesh has 4295098372; write OBJ or ASCII "
         "STL"},
        // Two meshes of 2205155376 bytes, the header and the JSON sized for two.
        {"glb", 700,
         "binary glTF holds at most 4294967295 bytes, this mesh has 4410312488; write PLY or OBJ"},
    };
    for (const auto& c : cases)
    {
        const std::string out = (folder.path() / (std::string("many.") + c.extension)).string();
        SCOPED_TRACE(out);
        OutputFile file(out);
        const MeshFormat& format = formatOf(out);
        const MeshStyle style = {&format, false, false};
        const auto run = format.makeRunWriter(file, style);
        run->begin(run->namesFirst() ? std::vector<std::string>{"a.txt#0", "a.txt#1"}
                                     : std::vector<std::string>{});
        EXPECT_NO_THROW(run->admit(capped(c.points)));
        try
        {
            run->admit(capped(c.points));
            ADD_FAILURE() << "no error";
        }
        catch (const FormatLimitError& e)
        {
            EXPECT_EQ(e.what(), "cannot write " + out + ": " + c.message);
        }
    }
}

} // namespace
