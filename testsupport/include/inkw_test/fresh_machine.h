// A fresh, empty machine in a temporary folder for one test: INKWARDEN_ROOT points at it while the
// fixture lives, and the folder is removed afterwards.
#pragma once
#include <gtest/gtest.h>

#include <string>

namespace inkw_test {

class FreshMachine : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The host path of the machine's root folder.
    const std::string& root() const { return root_; }

private:
    std::string root_;
    std::string previous_;
    bool hadPrevious_ = false;
};

// Makes a temporary folder for a machine root and returns its host path.
std::string makeTempRoot();
// Removes a folder and everything in it.
void removeTree(const std::string& path);

}  // namespace inkw_test
