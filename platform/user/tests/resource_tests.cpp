// Menus and accelerator tables loaded from a module's compiled resources.
#include <gtest/gtest.h>
#include <inkw_test/fresh_machine.h>
#include <windows.h>

#include <string>

namespace {

class MenuResources : public inkw_test::FreshMachine {};

std::string itemText(HMENU m, UINT pos) {
    char buf[128];
    int n = GetMenuStringA(m, pos, buf, sizeof buf, MF_BYPOSITION);
    return std::string(buf, size_t(n > 0 ? n : 0));
}

TEST_F(MenuResources, MenuAndMenuExBecomeMenus) {
    HINSTANCE self = GetModuleHandleA(nullptr);
    HMENU bar = LoadMenuA(self, MAKEINTRESOURCEA(1));
    ASSERT_TRUE(bar) << GetLastError();
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_TRUE(file);
    EXPECT_EQ(itemText(bar, 0), "\x83\x74\x83\x40\x83\x43\x83\x8b(&F)");  // ファイル(&F) in CP932
    EXPECT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemID(file, 0), 100u);
    EXPECT_EQ(itemText(file, 0), "\x8a\x4a\x82\xad(&O)\tCtrl+O");
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), UINT(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(bar, 101, MF_BYCOMMAND), UINT(MF_GRAYED));
    EXPECT_EQ(GetMenuState(bar, 102, MF_BYCOMMAND), UINT(MF_CHECKED));

    HMENU ex = LoadMenuA(self, MAKEINTRESOURCEA(2));
    ASSERT_TRUE(ex) << GetLastError();
    HMENU view = GetSubMenu(ex, 0);
    ASSERT_TRUE(view);
    ASSERT_EQ(GetMenuItemCount(view), 4);
    MENUITEMINFOA mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfoA(view, 0, TRUE, &mi));
    EXPECT_EQ(mi.wID, 200u);
    EXPECT_EQ(mi.fType, UINT(MFT_RADIOCHECK));
    EXPECT_EQ(mi.fState, UINT(MFS_CHECKED));
    ASSERT_TRUE(GetMenuItemInfoA(view, 2, TRUE, &mi));
    EXPECT_EQ(mi.fType, UINT(MFT_SEPARATOR));
    EXPECT_EQ(GetMenuState(view, 202, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));

    EXPECT_EQ(LoadMenuA(self, MAKEINTRESOURCEA(99)), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    DestroyMenu(bar);
    DestroyMenu(ex);
}

TEST_F(MenuResources, AcceleratorTableFromResources) {
    HACCEL acc = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
    ASSERT_TRUE(acc) << GetLastError();
    ACCEL got[4];
    ASSERT_EQ(CopyAcceleratorTableA(acc, got, 4), 3);
    EXPECT_EQ(got[0].fVirt, BYTE(FVIRTKEY | FCONTROL));
    EXPECT_EQ(got[0].key, WORD('O'));
    EXPECT_EQ(got[0].cmd, 100);
    EXPECT_EQ(got[1].key, WORD(VK_F5));
    EXPECT_EQ(got[2].fVirt, 0);
    EXPECT_EQ(got[2].key, WORD('a'));
    EXPECT_EQ(LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(7)), nullptr);
}

}  // namespace
