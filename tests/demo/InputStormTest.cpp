// Ten thousand random X events into the running program: it survives them and still obeys.
#include "DemoPicture.h"
#include "RunningProgram.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace
{

using demopicture::sceneBounds;
using demopicture::whiteOverlayPixels;

// Fixed, so that every run sends the same storm; it is logged for a failure's report.
constexpr unsigned stormSeed = 20261221;
constexpr int stormEvents = 10000;
constexpr int stormResizes = 5;
// The storm's events may queue up far ahead of the program's frames.
constexpr RunningProgram::Timeout catchUpTimeout{120000};

// Every key but Escape, which would end the storm early: the handled ones, letters, digits,
// editing and function keys, and modifiers pressed alone.
const std::vector<RunningProgram::KeySymbol> stormKeys{
    XK_space,     XK_d,     XK_D,     XK_a,      XK_Z,   XK_q,         XK_x,         XK_0,
    XK_9,         XK_comma, XK_minus, XK_Return, XK_Tab, XK_BackSpace, XK_Delete,    XK_Home,
    XK_Page_Down, XK_Left,  XK_Up,    XK_F1,     XK_F12, XK_Shift_L,   XK_Control_L, XK_Alt_L};

// Sends random events, counting them as X counts them: each key or button press and release
// and each motion is one.
class InputStorm
{
public:
    InputStorm(RunningProgram& program, unsigned seed) : program(program), random(seed) {}

    void send(int events)
    {
        const int resizeEvery = events / (stormResizes + 1);
        while (sent < events)
        {
            if (sent / resizeEvery > resized && resized < stormResizes)
            {
                resize();
            }
            else
            {
                switch (pick(0, 3))
                {
                case 0:
                    key();
                    break;
                case 1:
                    click();
                    break;
                case 2:
                    drag();
                    break;
                default:
                    wander();
                    break;
                }
            }
        }
    }

    int spacePresses() const { return spaces; }
    // The last resize, as the program reports it.
    std::string lastSizeLine() const
    {
        return "window resized: " + std::to_string(width) + " x " + std::to_string(height);
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    // Inside the window, or up to 200 pixels beyond any of its edges.
    int anyX() { return pick(-200, width + 200); }
    int anyY() { return pick(-200, height + 200); }
    int insideX() { return pick(0, width - 1); }
    int insideY() { return pick(0, height - 1); }

    void key()
    {
        const auto symbol = stormKeys[static_cast<size_t>(pick(0, stormKeys.size() - 1))];
        program.pressKey(symbol);
        spaces += symbol == XK_space;
        sent += 2;
    }

    // Buttons 4 and 5 are the wheel, clicked as X sends it: a press and a release.
    void click()
    {
        const int button = pick(1, 5);
        program.movePointer(anyX(), anyY());
        program.pressButton(button);
        program.releaseButton(button);
        sent += 3;
    }

    // A drag from inside the window that may run outside it, and ends where it began: the
    // camera turns and zooms during the drag and is back where it was afterwards.
    void drag()
    {
        const int button = pick(1, 3);
        const int startX = insideX();
        const int startY = insideY();
        program.movePointer(startX, startY);
        program.pressButton(button);
        const int moves = pick(1, 20);
        for (int move = 0; move < moves; ++move)
        {
            program.movePointer(anyX(), anyY());
        }
        program.movePointer(startX, startY);
        program.releaseButton(button);
        sent += moves + 4;
    }

    void wander()
    {
        program.movePointer(anyX(), anyY());
        sent += 1;
    }

    void resize()
    {
        width = pick(200, 1000);
        height = pick(200, 800);
        program.resize(width, height);
        ++resized;
        sent += 1;
    }

    RunningProgram& program;
    std::mt19937 random;
    int width = 600;
    int height = 600;
    int sent = 0;
    int resized = 0;
    int spaces = 0;
};

std::vector<std::string> linesStartingWith(const std::string& start,
                                           const std::vector<std::string>& lines)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
    {
        if (line.rfind(start, 0) == 0)
        {
            found.push_back(line);
        }
    }
    return found;
}

TEST(InputStormTest, LeavesTheProgramRunningObeyingSpaceAndDrawingUntilEscape)
{
    RecordProperty("seed", std::to_string(stormSeed));
    RunningProgram program{TUBESWEEP_PROGRAM};
    ASSERT_NE(program.findWindow(), 0u) << program.errorOutput();
    program.focus();

    InputStorm storm(program, stormSeed);
    storm.send(stormEvents);
    std::cout << "storm of seed " << stormSeed << ": " << storm.spacePresses()
              << " presses of space, last size " << storm.lastSizeLine() << std::endl;
    ASSERT_GT(storm.spacePresses(), 0) << "this seed's storm never pressed space";

    // Space presses print the animation flag before toggling it: 1, 0, 1, ...
    std::vector<std::string> expected;
    for (int press = 0; press < storm.spacePresses(); ++press)
    {
        expected.push_back(press % 2 == 0 ? "SPACE: 1" : "SPACE: 0");
    }
    // Resizes in quick succession may be reported once, for the last size.
    const auto caughtUp = [&]
    {
        const auto sizes = linesStartingWith("window resized: ", program.linesRead());
        return linesStartingWith("SPACE: ", program.linesRead()).size() >= expected.size() &&
               !sizes.empty() && sizes.back() == storm.lastSizeLine();
    };
    while (!caughtUp() && program.readLine(catchUpTimeout))
    {
    }
    EXPECT_TRUE(caughtUp()) << "the program never reported the storm's last size";
    ASSERT_FALSE(program.waitForExit(RunningProgram::Timeout{0}).ended)
        << program.waitForExit() << "\n"
        << program.errorOutput();

    // Back at its first size the whole spiral is in view, wherever the animation paused; a
    // narrow window may show none of a short pipe.
    program.resize(600, 600);
    ASSERT_TRUE(program.waitForLine("window resized: 600 x 600"));
    const Screenshot shot = program.waitForScreenshot(
        [](const Screenshot& s) { return whiteOverlayPixels(s) > 0 && !sceneBounds(s).empty(); });
    EXPECT_GT(whiteOverlayPixels(shot), 0) << "no overlay after the storm";
    EXPECT_FALSE(sceneBounds(shot).empty()) << "no scene after the storm";

    program.focus();
    program.pressKey(XK_Escape);
    const ExitStatus status = program.waitForExit();
    EXPECT_TRUE(status.exited && status.code == 0) << status << "\n" << program.errorOutput();
    EXPECT_EQ(program.errorOutput(), "");
    // All of its output is in by now, so a line too many would show as well.
    EXPECT_EQ(linesStartingWith("SPACE: ", program.linesRead()), expected);
}

} // namespace
