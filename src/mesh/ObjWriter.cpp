// Wavefront OBJ: v, vn and vt lines one to one, so a face names each corner once; faces follow
// the vertices they use.
#include "mesh/IndexedWriter.h"
#include "mesh/NumberText.h"
#include "mesh/OutputFile.h"

namespace
{

class ObjWriter : public IndexedWriter
{
public:
    ObjWriter(OutputFile& out, const TubeShape& shape, bool uv) : IndexedWriter(shape, uv), out(out)
    {
    }

    void begin() override { out.write("# tubesweep-mesh\n"); }

private:
    void vertex(const Vector3& position, const Vector3& normal, const Texture& texture) override
    {
        char* text = out.reserve(256);
        text = putVector(putText(text, "v"), position);
        text = putVector(putText(text, "\nvn"), normal);
        if (uv)
        {
            text = putNumber(putText(text, "\nvt "), texture.u);
            text = putNumber(putText(text, " "), texture.v);
        }
        out.advanceTo(putText(text, "\n"));
    }

    void triangle(std::uint64_t a, std::uint64_t b, std::uint64_t c) override
    {
        char* text = putText(out.reserve(256), "f");
        for (std::uint64_t corner : {a, b, c})
        {
            const std::uint64_t index = corner + 1;
            text = putNumber(putText(text, " "), index);
            text = putText(text, uv ? "/" : "//");
            if (uv)
            {
                text = putText(putNumber(text, index), "/");
            }
            text = putNumber(text, index);
        }
        out.advanceTo(putText(text, "\n"));
    }

    bool facesAfterVertices() const override { return false; }

    OutputFile& out;
};

} // namespace

std::unique_ptr<MeshWriter> makeObjWriter(OutputFile& out, const TubeShape& shape,
                                          const MeshStyle& style)
{
    return std::make_unique<ObjWriter>(out, shape, style.uv);
}
