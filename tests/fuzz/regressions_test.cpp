// Replays every input that ever made a reader crash (fuzz/regressions/<harness>/) through the same
// entry function the fuzz harness drives, so a fault once mended stays mended in every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "FuzzEntries.h"

namespace fuzz {
// Test names and failures show the harness by name.
void PrintTo(const Entry& entry, std::ostream* out) {
    *out << entry.name;
}
}  // namespace fuzz

namespace {

namespace fs = std::filesystem;

const std::string kRegressions = std::string(GAME_FUZZ_DIR) + "/regressions/";

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> paths;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file()) paths.push_back(it->path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

class RegressionReplay : public ::testing::TestWithParam<fuzz::Entry> {};

TEST_P(RegressionReplay, EveryInputThatEverCrashedRunsCleanly) {
    const std::vector<std::string> inputs = filesIn(kRegressions + GetParam().name);
    for (const std::string& path : inputs) {
        SCOPED_TRACE(path);
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, RegressionReplay, ::testing::ValuesIn(fuzz::entries()),
                         [](const ::testing::TestParamInfo<fuzz::Entry>& info) {
                             return std::string(info.param.name);
                         });

TEST(RegressionCorpus, EveryFolderBelongsToAHarness) {
    std::error_code ec;
    for (fs::directory_iterator it(kRegressions, ec), end; !ec && it != end; it.increment(ec)) {
        EXPECT_NE(fuzz::entryNamed(it->path().filename().string()), nullptr) << it->path();
    }
    EXPECT_FALSE(ec) << ec.message();
}

}  // namespace
