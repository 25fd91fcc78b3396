// The choice of the web panes' renderer: Qt Quick's software renderer only
// where OpenGL itself is drawn by the processor.

#include "platform/widgets/AppSetup.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

struct RendererCase {
    const char* renderer;
    bool software;
};

// Adds nothing to the base; TEST_P and the instantiation below are tied together by this name, and
// the test body runs once for each RendererCase.
class SoftwareRasterizer : public ::testing::TestWithParam<RendererCase> {};

TEST_P(SoftwareRasterizer, IsToldFromTheRendererName) {
    EXPECT_EQ(tavelor::IsSoftwareRasterizer(QString::fromLatin1(GetParam().renderer)),
              GetParam().software)
        << GetParam().renderer;
}

// The AMD entry mentions LLVM but is hardware, so that word alone must not decide, although
// llvmpipe must be recognised. An empty name, with nothing known about the renderer, counts as not
// software.
INSTANTIATE_TEST_SUITE_P(
    Names, SoftwareRasterizer,
    ::testing::Values(RendererCase{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                      RendererCase{"softpipe", true},
                      RendererCase{"Software Rasterizer", true},
                      RendererCase{"Google SwiftShader", true},
                      RendererCase{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                      RendererCase{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
                      RendererCase{"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
                      RendererCase{"", false}));

} // namespace
