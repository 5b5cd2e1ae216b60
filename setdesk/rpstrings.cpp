// Texts from the program's string table.
#include "rpaccess.h"
#include "rptext.h"

std::string RPLoadString(UINT id) {
    char buffer[1024];
    int length = LoadStringA(GetModuleHandleA(NULL), id, buffer, static_cast<int>(sizeof buffer));
    if (length <= 0) return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

bool RPSetStateText(RPAccessState state, RPTransfer transfer, std::string& text) {
    UINT id = RPStateTextId(state, transfer);
    if (id == 0) return false;
    text = RPLoadString(id);
    return true;
}
