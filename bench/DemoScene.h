// The demo's own scene and pipe, brought to a chosen length the way its frame loop grows them.
#pragma once

namespace benchscene
{

// The spiral and circle of the demo's set-up, in app::path and app::circle; once per process.
void initDemoScene();
// Seeds app::pipe and grows it along app::path until it holds `points` points, leaving
// app::currIndex where the frame loop would have it.
void growDemoPipeTo(int points);

} // namespace benchscene
