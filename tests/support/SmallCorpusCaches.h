#pragma once
// The small hand-made corpus (SmallCorpus.h) written as the caches a data
// folder holds after a cache build (the tables read at start), into a
// scratch folder kept for a whole suite. The tool tests run tavelor-tool
// over folder(); the store's DataPath names it meanwhile.

#include "support/TestSupport.h"

#include <QString>
#include <gtest/gtest.h>

namespace tavelor::test {

class SmallCorpusCacheFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static QString folder();

private:
    static ScratchDir* s_dir;
};

} // namespace tavelor::test
