#include <gtest/gtest.h>

#include "common/WindowPlacement.h"

namespace zid::common {
namespace {

TEST(FitOnScreen, APlacementFromAnotherScreenComesOntoThisOne) {
    const TScreenRect screen{0, 0, 1280, 800};
    const struct {
        const char* what;
        TScreenRect window;
        TScreenRect fitted;
    } cases[] = {
        {"already on the screen", {100, 50, 600, 400}, {100, 50, 600, 400}},
        {"right of a narrower screen", {2500, 100, 600, 400}, {680, 100, 600, 400}},
        {"below it", {100, 1500, 600, 400}, {100, 400, 600, 400}},
        {"left of and above it", {-900, -300, 600, 400}, {0, 0, 600, 400}},
        {"larger than the screen", {-10, 20, 2560, 1600}, {0, 0, 1280, 800}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitOnScreen(c.window, screen), c.fitted) << c.what;
    // A screen that does not start at the origin (a second monitor, a panel on the left).
    EXPECT_EQ(FitOnScreen({0, 0, 300, 200}, {1280, 40, 1024, 728}), (TScreenRect{1280, 40, 300, 200}));
}

}  // namespace
}  // namespace zid::common
