// Every printer the simulator offers can be read by the remote panel: its settings record passes
// the panel's checks with the printer's own options, duplex unit or not.
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>

#include "rpmodel.h"
#include "sim.h"

namespace {

class PanelSimulator : public inkw_test::FreshMachine {};

TEST_F(PanelSimulator, TheSettingsRecordOfEveryOptionSetPassesThePanelsChecks) {
    struct Case {
        const char* name;
        std::vector<stathub::Option> options;
    } cases[] = {
        {"No options", {}},
        {"Duplex unit", {{1, 1}}},
        {"Duplex unit, value 0", {{1, 0}}},
        {"Other option, value 1", {{2, 1}}},
        {"Hopper and duplex", {{3, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        stathub::sim::PrinterSpec spec;
        spec.name = c.name;
        spec.options = c.options;
        ASSERT_EQ(stathub::sim::addPrinter(spec), 0) << c.name;
        auto options = stathub::sim::readItem(c.name, "PrinterOptConfig");
        auto record = stathub::sim::readItem(c.name, "RPVariables");
        ASSERT_TRUE(options && record) << c.name;
        CRPModel model;
        ASSERT_TRUE(model.Printer().ReadOptConfig(*options)) << c.name;
        EXPECT_EQ(model.Printer().options.size(), c.options.size()) << c.name;
        EXPECT_TRUE(model.AcceptRead(*record)) << c.name;
    }
}

}  // namespace
