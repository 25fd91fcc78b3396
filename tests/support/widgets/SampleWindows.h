#pragma once
// The fixture of the tests that open the program's real windows on the
// bundled sample corpus: the corpus in the store, isolated settings, notices
// recorded, fakes for the other windows, the real windows in the factory. At
// the end every real window is deleted and the fakes go.

#include "support/FakeNotices.h"
#include "support/FakeWindows.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace tavelor::test {

class SampleWindowsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScratchDir m_dir;
    IsolatedSettings m_settings;
    FakeNotices m_notices;
    std::unique_ptr<FakeWorld> m_world;
};

} // namespace tavelor::test
