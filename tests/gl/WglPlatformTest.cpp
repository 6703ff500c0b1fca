// The WGL platform file over WGL doubles: opengl32's import slots are filled with fakes here.
#include "gl/glEntryPoints.h"
#include "gl/glPlatform.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace
{

// Runs the WGL functions of glPlatform against doubles, with no real context. Each test sets the
// answers in fake, calls glPlatform, then checks the result and, where it matters, the calls that
// fake recorded. The doubles are reached through the __imp_ pointers defined below, which is where
// calls to imported functions go. fake outlives a test, so each test starts by replacing it with a
// fresh one.
struct FakeWgl
{
    HGLRC context = nullptr;
    HDC deviceContext = nullptr;
    PROC extensionsString = nullptr; // what the lookup answers for "wglGetExtensionsStringARB"
    // Names in call order, so a test can check both what was asked and how often.
    std::vector<std::string> lookedUp;
    std::vector<HDC> extensionsStringCalls;
} fake;

HGLRC WINAPI fakeGetCurrentContext()
{
    return fake.context;
}

HDC WINAPI fakeGetCurrentDC()
{
    return fake.deviceContext;
}

PROC WINAPI fakeGetProcAddress(LPCSTR name)
{
    // Recorded before the answer is chosen, so lookups that end in null are seen as well.
    fake.lookedUp.emplace_back(name);
    return std::string(name) == "wglGetExtensionsStringARB" ? fake.extensionsString : nullptr;
}

const char* WINAPI fakeExtensionsString(HDC deviceContext)
{
    // Keeping the handle shows which device context the caller passed in.
    fake.extensionsStringCalls.push_back(deviceContext);
    return "WGL_a WGL_b";
}

// Any non-null handle will do: the doubles only pass it on.
HDC someDeviceContext()
{
    static int deviceContext;
    return reinterpret_cast<HDC>(&deviceContext);
}

PROC extensionsStringAddress()
{
    // The step through void (*)() keeps GCC's warning about casts between unlike function types
    // quiet; the address stays the same.
    return reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(&fakeExtensionsString));
}

} // namespace

extern "C"
{
    // Signatures and calling convention must match the real functions, since callers go straight
    // through these slots.
    HGLRC(WINAPI* __imp_wglGetCurrentContext)() = fakeGetCurrentContext;
    HDC(WINAPI* __imp_wglGetCurrentDC)() = fakeGetCurrentDC;
    PROC(WINAPI* __imp_wglGetProcAddress)(LPCSTR) = fakeGetProcAddress;
}

namespace
{

struct WindowSystemStringCase
{
    const char* what;
    bool entryPointOffered;
    bool deviceContextCurrent;
    const char* names; // what windowSystemExtensions returns; null for none
};

// GoogleTest finds this by the argument's type and prints the label instead of the raw bytes of
// the case.
void PrintTo(const WindowSystemStringCase& c, std::ostream* out)
{
    *out << c.what;
}

class WglWindowSystemStringTest : public testing::TestWithParam<WindowSystemStringCase>
{
protected:
    void SetUp() override
    {
        fake = FakeWgl{};
        // windowSystemExtensions stores into this global, so a pointer left by an earlier case
        // could hide that nothing was stored.
        pwglGetExtensionsStringARB = nullptr;
    }
};

TEST_P(WglWindowSystemStringTest, StoresTheLookedUpEntryPointAndCallsItOnlyWithADeviceContext)
{
    const WindowSystemStringCase& c = GetParam();
    fake.extensionsString = c.entryPointOffered ? extensionsStringAddress() : nullptr;
    fake.deviceContext = c.deviceContextCurrent ? someDeviceContext() : nullptr;

    const char* names = glPlatform::windowSystemExtensions();

    // One lookup is expected in every case: the lookup and the stored pointer do not depend on the
    // device context, only the call does.
    EXPECT_EQ(fake.lookedUp, std::vector<std::string>{"wglGetExtensionsStringARB"});
    EXPECT_EQ(reinterpret_cast<EntryPointAddress>(pwglGetExtensionsStringARB),
              reinterpret_cast<EntryPointAddress>(fake.extensionsString));
    if (c.names == nullptr)
    {
        EXPECT_EQ(names, nullptr);
        EXPECT_TRUE(fake.extensionsStringCalls.empty());
    }
    else
    {
        ASSERT_NE(names, nullptr);
        EXPECT_STREQ(names, c.names);
        // Exactly one call, with the very handle that fakeGetCurrentDC gave out.
        EXPECT_EQ(fake.extensionsStringCalls, std::vector<HDC>{someDeviceContext()});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WglWindowSystemStringTest,
    testing::Values(WindowSystemStringCase{"NoEntryPoint", false, true, nullptr},
                    WindowSystemStringCase{"NoDeviceContext", true, false, nullptr},
                    WindowSystemStringCase{"NeitherOne", false, false, nullptr},
                    WindowSystemStringCase{"Both", true, true, "WGL_a WGL_b"}),
    [](const testing::TestParamInfo<WindowSystemStringCase>& info) { return info.param.what; });

TEST(WglPlatformTest, LooksUpEntryPointsThroughWglGetProcAddressAndPassesOnItsNull)
{
    fake = FakeWgl{};
    fake.extensionsString = extensionsStringAddress();
    EXPECT_EQ(glPlatform::lookUpEntryPoint("wglGetExtensionsStringARB"),
              reinterpret_cast<EntryPointAddress>(extensionsStringAddress()));
    EXPECT_EQ(glPlatform::lookUpEntryPoint("glGenBuffers"), nullptr);
    EXPECT_EQ(fake.lookedUp,
              (std::vector<std::string>{"wglGetExtensionsStringARB", "glGenBuffers"}));
}

TEST(WglPlatformTest, HasACurrentContextExactlyWhenWglNamesOne)
{
    // Only its address matters, as a non-null handle that is never read through.
    static int context;
    fake = FakeWgl{};
    EXPECT_FALSE(glPlatform::hasCurrentContext());
    fake.context = reinterpret_cast<HGLRC>(&context);
    EXPECT_TRUE(glPlatform::hasCurrentContext());
}

} // namespace
