// main for tests that need a program that may not be installed: a run whose every test was
// skipped ends with status 77, so ctest (SKIP_RETURN_CODE 77) reports it skipped, not passed.
#include <gtest/gtest.h>

namespace
{

class SkipCount : public testing::EmptyTestEventListener
{
public:
    int ran = 0;
    int skipped = 0;

private:
    void OnTestEnd(const testing::TestInfo& test) override
    {
        ++ran;
        skipped += test.result()->Skipped() ? 1 : 0;
    }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    auto* count = new SkipCount; // the listener list owns it
    testing::UnitTest::GetInstance()->listeners().Append(count);
    const int status = RUN_ALL_TESTS();
    return status == 0 && count->ran > 0 && count->skipped == count->ran ? 77 : status;
}
