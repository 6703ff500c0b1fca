// The demo's own scene and pipe, brought to a chosen length the way its frame loop grows them.
#include "DemoScene.h"

#include "DiscardedStdout.h"
#include "app/AppState.h"
#include "app/Scene.h"

namespace benchscene
{

void initDemoScene()
{
    static const bool done = []
    {
        DiscardedStdout quiet;
        return app::initSharedMem();
    }();
    (void)done;
}

void growDemoPipeTo(int points)
{
    app::seedPipe();
    for (int i = 1; i < points; ++i)
    {
        app::pipe.addPathPoint(app::path[i]);
    }
    app::currIndex = points - 1;
}

} // namespace benchscene
