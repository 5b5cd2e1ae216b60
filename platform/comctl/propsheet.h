// Property sheets run as wizards: a frame dialog with Back, Next, Finish, Cancel and Help, and the
// pages, dialogs from templates made when first shown, told of every step with PSN_ notifications.
#pragma once
#include "comctl.h"

namespace inkw::comctl {

class PropertySheet {
public:
    struct Sheet;
    static INT_PTR run(const PROPSHEETHEADERA* header);
    static INT_PTR CALLBACK frameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static bool setActive(Sheet* sheet, int index, int direction);
    static void press(Sheet* sheet, int button);
    static void setWizButtons(Sheet* sheet, DWORD flags);
    static void layout(Sheet* sheet);
};

}  // namespace inkw::comctl
