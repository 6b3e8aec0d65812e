#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/levelcheck/Fingerprint.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// Every level that shipped is drawn again by every build: it must come out as it shipped, under
// its number, with its frames. New levels may follow the shipped ones.
TEST(ShippedPackTest, EveryShippedLevelIsDrawnAsItShipped) {
    std::ifstream file(SHIPPED_FINGERPRINTS);
    ASSERT_TRUE(file) << SHIPPED_FINGERPRINTS;
    std::stringstream recorded;
    recorded << file.rdbuf();
    const std::vector<std::string> shipped = Lines(recorded.str());
    ASSERT_GE(shipped.size(), 120u);

    auto drawn =
        Tools::Levelcheck::PackFingerprints(std::string(SHIPPED_ASSETS) + "/LevelsConfig.json",
                                            std::string(SHIPPED_ASSETS) + "/Images");
    ASSERT_TRUE(drawn) << drawn.ErrorMessage();
    const std::vector<std::string> now = Lines(*drawn);
    ASSERT_GE(now.size(), shipped.size()) << "the pack lost levels that shipped";
    for (std::size_t i = 0; i < shipped.size(); ++i) {
        EXPECT_EQ(now[i], shipped[i])
            << "level " << i + 1
            << " is no longer the level that shipped: a change to the level tools (or to the "
               "drawing library) redrew it; shipped levels must not change";
    }
}

}  // namespace
