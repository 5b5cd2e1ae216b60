// The shared state of one browser window.
#include "frame_state.h"

#include <cstring>
#include <initializer_list>

namespace foldview {

FrameState::~FrameState() {
    for (LPITEMIDLIST* list : {&localNode, &networkNode, &currentFolder, &previousFolder}) {
        if (*list) ILFree(*list);
        *list = nullptr;
    }
}

void FrameState::moveTo(LPCITEMIDLIST folder) {
    LPITEMIDLIST copy = folder ? ILClone(folder) : nullptr;
    if (previousFolder) ILFree(previousFolder);
    previousFolder = currentFolder;
    currentFolder = copy;
}

void FrameState::reloadAt(LPCITEMIDLIST folder) {
    // folder may be one of the two lists replaced here: the copies come first.
    LPITEMIDLIST current = folder ? ILClone(folder) : nullptr;
    LPITEMIDLIST previous = folder ? ILClone(folder) : nullptr;
    if (previousFolder) ILFree(previousFolder);
    if (currentFolder) ILFree(currentFolder);
    currentFolder = current;
    previousFolder = previous;
}

bool sameFirstItem(LPCITEMIDLIST a, LPCITEMIDLIST b) {
    if (!a || !b) return false;
    USHORT la = a->mkid.cb, lb = b->mkid.cb;
    if (la != lb || la == 0) return false;
    return std::memcmp(a, b, la) == 0;
}

HINSTANCE programInstance() { return GetModuleHandleA(nullptr); }

std::string loadText(UINT id) {
    char text[1024] = {};
    int n = LoadStringA(programInstance(), id, text, sizeof text);
    return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

}  // namespace foldview
