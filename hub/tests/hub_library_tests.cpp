// Loading the communication library and resolving its exports, against small test libraries
// named as the hub is.
#include <gtest/gtest.h>

#include <inkw_test/fresh_machine.h>

#include "hub/hub_library.h"

namespace {

class HubLibraryTest : public inkw_test::FreshMachine {};

TEST_F(HubLibraryTest, StatusWindowResolvesItsTenExportsAndCallsReachTheLibrary) {
    hub::HubLibrary library;
    hub::HubLoadOutcome outcome =
        library.load(hub::kStatusWindowExports, hub::ResolveMode::StopAtFirstMissing, FAKE_HUB_FULL);
    ASSERT_TRUE(outcome.loaded);
    EXPECT_EQ(hub::statusWindowHubCode(outcome), 0);
    EXPECT_EQ(hub::statusWindowHubFailure(outcome), "");
    for (hub::HubExport e : hub::kStatusWindowExports)
        EXPECT_TRUE(library.entryPoints().has(e)) << hub::hubExportName(e);
    // Exports this caller does not need stay empty.
    EXPECT_FALSE(library.entryPoints().has(hub::HubExport::GetPrinterStatusDirectA));

    hub::HMANAGER manager = nullptr;
    EXPECT_EQ(library.openManagerEx("Quillmark 450", hub::kModeStatusWindow, &manager), 0);
    EXPECT_NE(manager, nullptr);
    BYTE record[4] = {};
    DWORD needed = 0;
    EXPECT_EQ(library.getPrinterStatus(manager, "UserAuthority", record, sizeof record, &needed), 0);
    EXPECT_EQ(record[0], 0x2A);
    EXPECT_EQ(library.closeManager(manager), 0);

    library.unload();
    EXPECT_EQ(library.module(), nullptr);
    EXPECT_EQ(library.closeManager(manager), hub::kHubMissingExport);
}

TEST_F(HubLibraryTest, FirstMissingExportGivesEachCallersCode) {
    hub::HubLibrary library;
    hub::HubLoadOutcome outcome =
        library.load(hub::kStatusWindowExports, hub::ResolveMode::StopAtFirstMissing, FAKE_HUB_PARTIAL);
    EXPECT_EQ(hub::statusWindowHubCode(outcome), 8);
    EXPECT_EQ(hub::statusWindowHubFailure(outcome), "GetProcAddress() {UpdatePrinterStatus} is failed.");
    // Resolving stopped there.
    EXPECT_TRUE(library.entryPoints().has(hub::HubExport::ResSetPrinterStatus));
    EXPECT_FALSE(library.entryPoints().has(hub::HubExport::SetNotificationMsgA));

    outcome = library.load(hub::kGroupWindowExports, hub::ResolveMode::StopAtFirstMissing, FAKE_HUB_PARTIAL);
    EXPECT_EQ(hub::groupWindowHubCode(outcome), 17);
    outcome = library.load(hub::kGroupWindowExports, hub::ResolveMode::StopAtFirstMissing, FAKE_HUB_FULL);
    EXPECT_EQ(hub::groupWindowHubCode(outcome), 0);
}

TEST_F(HubLibraryTest, RemotePanelResolvesEveryExportAndMissingOnesAnswerMinusOne) {
    hub::HubLibrary library;
    hub::HubLoadOutcome outcome =
        library.load(hub::kRemotePanelExports, hub::ResolveMode::ResolveAll, FAKE_HUB_PARTIAL);
    ASSERT_TRUE(outcome.loaded);
    EXPECT_EQ(outcome.firstMissing, 3);  // GetPrinterStatusDirectA comes fourth in its order
    EXPECT_TRUE(library.entryPoints().has(hub::HubExport::KillNotificationEvent));
    EXPECT_TRUE(library.entryPoints().has(hub::HubExport::SetNotificationMsgA));
    EXPECT_EQ(library.updatePrinterStatus(nullptr, "PSSRequest", "", 0), hub::kHubMissingExport);
    DWORD needed = 0;
    EXPECT_EQ(library.getPrinterStatusDirect(nullptr, "GrpSpoolerLog", nullptr, 0, &needed),
              hub::kHubMissingExport);
}

TEST_F(HubLibraryTest, LibraryThatDoesNotLoad) {
    hub::HubLibrary library;
    hub::HubLoadOutcome outcome =
        library.load(hub::kStatusWindowExports, hub::ResolveMode::StopAtFirstMissing, FAKE_HUB_MISSING);
    EXPECT_FALSE(outcome.loaded);
    EXPECT_EQ(hub::statusWindowHubCode(outcome), 1);
    EXPECT_EQ(hub::statusWindowHubFailure(outcome), "LoadLibrary() {STATHUB.DLL} is failed.");
    EXPECT_EQ(hub::groupWindowHubCode(outcome), 10);
    hub::HMANAGER manager = nullptr;
    EXPECT_EQ(library.openManagerEx("Quillmark 450", 3, &manager), hub::kHubMissingExport);
}

}  // namespace
