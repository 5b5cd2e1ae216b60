// The tree view. Items are nodes owned by the control; an HTREEITEM is a node's address, checked
// against the set of live nodes before use. Rows are the items whose ancestors are all expanded,
// in order; a row's indent follows its depth (one more with TVS_LINESATROOT).
#include "treeview.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#ifndef VK_LEFT
#define VK_END 0x23
#define VK_LEFT 0x25
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#endif

namespace inkw::comctl {

namespace {
constexpr int kTextMax = 260;
constexpr int kButton = 9;  // the expand button's square
}  // namespace

struct TreeView::Node {
    Node* parent = nullptr;
    std::vector<Node*> children;
    bool callbackText = false;
    std::string text;
    int image = 0, selectedImage = 0;
    int cChildren = 0;  // I_CHILDRENCALLBACK, or what the parent said; children count as well
    UINT state = 0;
    LPARAM lParam = 0;
};

struct TreeView::State {
    Node root;  // its children are the top-level items
    std::set<Node*> live;
    Node* caret = nullptr;
    Node* dropHilite = nullptr;
    int top = 0;  // first row shown
    int indent = 19;
    HIMAGELIST images[3] = {nullptr, nullptr, nullptr};
    HFONT font = nullptr;
    bool focused = false;
};

namespace {

using Node = TreeView::Node;
using State = TreeView::State;

State* st(HWND hwnd) { return stateOf<State>(hwnd); }
HTREEITEM handleOf(Node* n) { return reinterpret_cast<HTREEITEM>(n); }
Node* nodeOf(State* s, HTREEITEM h) {
    Node* n = reinterpret_cast<Node*>(h);
    return s->live.count(n) ? n : nullptr;
}

HFONT fontOf(State* s) { return s->font ? s->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

int rowHeight(HWND hwnd) {
    State* s = st(hwnd);
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, fontOf(s));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    int cx = 0, cy = 0;
    if (s->images[TVSIL_NORMAL]) ImageList_GetIconSize(s->images[TVSIL_NORMAL], &cx, &cy);
    return std::max(int(tm.tmHeight) + 3, cy + 1);
}

void fillItem(Node* n, TVITEMA& out, UINT mask) {
    out.mask = mask;
    out.hItem = handleOf(n);
    out.state = n ? n->state : 0;
    out.stateMask = 0xFFFF;
    out.lParam = n ? n->lParam : 0;
}

LRESULT notifyTree(HWND hwnd, UINT code, UINT action, Node* oldNode, Node* newNode) {
    NMTREEVIEWA nm{};
    nm.action = action;
    fillItem(oldNode, nm.itemOld, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
    fillItem(newNode, nm.itemNew, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
    return sendNotify(hwnd, code, &nm.hdr);
}

std::string textOf(HWND hwnd, Node* n) {
    if (!n->callbackText) return n->text;
    char buffer[kTextMax] = {};
    NMTVDISPINFOA di{};
    di.item.mask = TVIF_TEXT;
    di.item.hItem = handleOf(n);
    di.item.lParam = n->lParam;
    di.item.pszText = buffer;
    di.item.cchTextMax = kTextMax;
    sendNotify(hwnd, TVN_GETDISPINFOA, &di.hdr);
    std::string out;
    if (di.item.pszText && di.item.pszText != LPSTR_TEXTCALLBACKA)
        out.assign(di.item.pszText, strnlen(di.item.pszText, kTextMax));
    if ((di.item.mask & TVIF_DI_SETITEM) && st(hwnd)->live.count(n)) {
        n->callbackText = false;
        n->text = out;
    }
    return out;
}

// Whether the item shows an expand button: it has children, or says it will have.
bool hasChildren(HWND hwnd, Node* n) {
    if (!n->children.empty()) return true;
    if (n->cChildren != I_CHILDRENCALLBACK) return n->cChildren > 0;
    NMTVDISPINFOA di{};
    di.item.mask = TVIF_CHILDREN;
    di.item.hItem = handleOf(n);
    di.item.lParam = n->lParam;
    sendNotify(hwnd, TVN_GETDISPINFOA, &di.hdr);
    if ((di.item.mask & TVIF_DI_SETITEM) && st(hwnd)->live.count(n)) n->cChildren = di.item.cChildren;
    return di.item.cChildren > 0;
}

void collectRows(Node* n, std::vector<Node*>& rows) {
    for (Node* c : n->children) {
        rows.push_back(c);
        if (c->state & TVIS_EXPANDED) collectRows(c, rows);
    }
}

std::vector<Node*> rows(State* s) {
    std::vector<Node*> out;
    collectRows(&s->root, out);
    return out;
}

int rowOf(State* s, Node* n) {
    std::vector<Node*> r = rows(s);
    auto it = std::find(r.begin(), r.end(), n);
    return it == r.end() ? -1 : int(it - r.begin());
}

int depthOf(Node* n) {
    int d = 0;
    for (Node* p = n->parent; p && p->parent; p = p->parent) ++d;
    return d;
}

struct Geometry {
    RECT row, button, icon, label;
};

Geometry geometryOf(HWND hwnd, Node* n, int row) {
    State* s = st(hwnd);
    Geometry g{};
    int h = rowHeight(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    int y = (row - s->top) * h;
    g.row = RECT{0, y, client.right, y + h};
    int level = depthOf(n) + ((styleOf(hwnd) & TVS_LINESATROOT) ? 1 : 0);
    int x = level * s->indent;
    int bx = x - s->indent / 2 - kButton / 2 - 1, by = y + (h - kButton) / 2;
    g.button = RECT{bx, by, bx + kButton, by + kButton};
    int cx = 0, cy = 0;
    if (s->images[TVSIL_NORMAL]) ImageList_GetIconSize(s->images[TVSIL_NORMAL], &cx, &cy);
    g.icon = RECT{x + 3, y, x + 3 + cx, y + h};
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, fontOf(s));
    std::string text = textOf(hwnd, n);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    int lx = g.icon.right + (cx ? 2 : 0);
    g.label = RECT{lx, y, lx + size.cx + 4, y + h};
    return g;
}

void destroyNode(HWND hwnd, State* s, Node* n) {
    while (!n->children.empty()) {
        Node* c = n->children.back();
        destroyNode(hwnd, s, c);
    }
    notifyTree(hwnd, TVN_DELETEITEMA, 0, n, nullptr);
    if (s->caret == n) s->caret = nullptr;
    if (s->dropHilite == n) s->dropHilite = nullptr;
    auto& sib = n->parent->children;
    sib.erase(std::remove(sib.begin(), sib.end(), n), sib.end());
    s->live.erase(n);
    delete n;
}

bool expand(HWND hwnd, Node* n, UINT code, UINT action, bool fromMessage) {
    State* s = st(hwnd);
    UINT what = code & 0xFF;
    bool open = (n->state & TVIS_EXPANDED) != 0;
    if (what == TVE_TOGGLE) what = open ? TVE_COLLAPSE : TVE_EXPAND;
    if (what != TVE_EXPAND && what != TVE_COLLAPSE) return false;
    // Already as asked: nothing to do, which counts as done.
    if ((what == TVE_EXPAND) == open && !(code & TVE_COLLAPSERESET)) return true;
    if (what == TVE_EXPAND && !hasChildren(hwnd, n)) return false;
    // Once expanded by message, further messages leave the parent undisturbed.
    bool tell = !fromMessage || !(n->state & TVIS_EXPANDEDONCE) || (code & TVE_COLLAPSERESET);
    if (tell && notifyTree(hwnd, TVN_ITEMEXPANDINGA, action ? action : what, nullptr, n)) return false;
    if (!s->live.count(n)) return false;
    if (what == TVE_EXPAND) {
        n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    } else {
        n->state &= ~UINT(TVIS_EXPANDED);
        // A caret inside what closes moves up to the item closed.
        for (Node* p = s->caret ? s->caret->parent : nullptr; p; p = p->parent)
            if (p == n) {
                TreeView::onSelectItem(hwnd, TVGN_CARET, handleOf(n), TVC_UNKNOWN);
                break;
            }
        if (code & TVE_COLLAPSERESET) {
            while (!n->children.empty()) destroyNode(hwnd, s, n->children.back());
            n->state &= ~UINT(TVIS_EXPANDEDONCE);
        }
    }
    if (tell) notifyTree(hwnd, TVN_ITEMEXPANDEDA, action ? action : what, nullptr, n);
    InvalidateRect(hwnd, nullptr, TRUE);
    return true;
}

int visibleRows(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return std::max(1, int(client.bottom) / rowHeight(hwnd));
}

void scrollTo(HWND hwnd, Node* n) {
    State* s = st(hwnd);
    int row = rowOf(s, n);
    if (row < 0) return;
    if (row < s->top)
        s->top = row;
    else if (row >= s->top + visibleRows(hwnd))
        s->top = row - visibleRows(hwnd) + 1;
    InvalidateRect(hwnd, nullptr, TRUE);
}

}  // namespace

LRESULT TreeView::onInsertItem(HWND hwnd, const TVINSERTSTRUCTA* in) {
    State* s = st(hwnd);
    if (!in) return 0;
    Node* parent = (!in->hParent || in->hParent == TVI_ROOT) ? &s->root : nodeOf(s, in->hParent);
    if (!parent) return 0;
    auto node = std::make_unique<Node>();
    const TVITEMA& it = in->item;
    if (it.mask & TVIF_TEXT) {
        node->callbackText = it.pszText == LPSTR_TEXTCALLBACKA;
        if (it.pszText && !node->callbackText) node->text = it.pszText;
    }
    if (it.mask & TVIF_IMAGE) node->image = it.iImage;
    if (it.mask & TVIF_SELECTEDIMAGE) node->selectedImage = it.iSelectedImage;
    if (it.mask & TVIF_CHILDREN) node->cChildren = it.cChildren;
    if (it.mask & TVIF_PARAM) node->lParam = it.lParam;
    if (it.mask & TVIF_STATE) node->state = it.state & it.stateMask & ~UINT(TVIS_SELECTED);
    auto& sib = parent->children;
    size_t at = sib.size();
    if (in->hInsertAfter == TVI_FIRST) {
        at = 0;
    } else if (in->hInsertAfter == TVI_SORT) {
        at = 0;
        while (at < sib.size() && lstrcmpiA(textOf(hwnd, sib[at]).c_str(), node->text.c_str()) <= 0) ++at;
    } else if (in->hInsertAfter && in->hInsertAfter != TVI_LAST) {
        Node* after = nodeOf(s, in->hInsertAfter);
        auto pos = after ? std::find(sib.begin(), sib.end(), after) : sib.end();
        if (pos != sib.end()) at = size_t(pos - sib.begin()) + 1;
    }
    Node* n = node.release();
    n->parent = parent;
    sib.insert(sib.begin() + long(at), n);
    s->live.insert(n);
    InvalidateRect(hwnd, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(handleOf(n));
}

LRESULT TreeView::onDeleteItem(HWND hwnd, HTREEITEM item) {
    State* s = st(hwnd);
    if (!item || item == TVI_ROOT) {
        while (!s->root.children.empty()) destroyNode(hwnd, s, s->root.children.back());
        s->top = 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    Node* n = nodeOf(s, item);
    if (!n) return FALSE;
    destroyNode(hwnd, s, n);
    s->top = std::max(0, std::min(s->top, int(rows(s).size()) - 1));
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT TreeView::onExpand(HWND hwnd, UINT code, HTREEITEM item, UINT action) {
    Node* n = nodeOf(st(hwnd), item);
    if (!n) return FALSE;
    return expand(hwnd, n, code, action, true) ? TRUE : FALSE;
}

LRESULT TreeView::onGetNextItem(HWND hwnd, UINT code, HTREEITEM item) {
    State* s = st(hwnd);
    Node* n = item ? nodeOf(s, item) : nullptr;
    auto first = [](const std::vector<Node*>& v) { return v.empty() ? nullptr : v.front(); };
    auto sibling = [](Node* x, int step) -> Node* {
        auto& v = x->parent->children;
        long i = long(std::find(v.begin(), v.end(), x) - v.begin()) + step;
        return (i >= 0 && i < long(v.size())) ? v[size_t(i)] : nullptr;
    };
    Node* out = nullptr;
    switch (code) {
        case TVGN_ROOT:
            out = first(s->root.children);
            break;
        case TVGN_CARET:
            out = s->caret;
            break;
        case TVGN_DROPHILITE:
            out = s->dropHilite;
            break;
        case TVGN_FIRSTVISIBLE: {
            std::vector<Node*> r = rows(s);
            out = s->top < int(r.size()) ? r[size_t(s->top)] : nullptr;
            break;
        }
        case TVGN_CHILD:
            if (!item)
                out = first(s->root.children);
            else if (n)
                out = first(n->children);
            break;
        case TVGN_NEXT:
            out = n ? sibling(n, 1) : nullptr;
            break;
        case TVGN_PREVIOUS:
            out = n ? sibling(n, -1) : nullptr;
            break;
        case TVGN_PARENT:
            out = (n && n->parent != &s->root) ? n->parent : nullptr;
            break;
        case TVGN_NEXTVISIBLE:
        case TVGN_PREVIOUSVISIBLE: {
            if (!n) break;
            std::vector<Node*> r = rows(s);
            int i = rowOf(s, n);
            if (i < 0) break;
            i += code == TVGN_NEXTVISIBLE ? 1 : -1;
            if (i >= 0 && i < int(r.size())) out = r[size_t(i)];
            break;
        }
        default:
            break;
    }
    return reinterpret_cast<LRESULT>(out ? handleOf(out) : nullptr);
}

LRESULT TreeView::onSelectItem(HWND hwnd, UINT code, HTREEITEM item, UINT cause) {
    State* s = st(hwnd);
    Node* n = item ? nodeOf(s, item) : nullptr;
    if (item && !n) return FALSE;
    if (code == TVGN_DROPHILITE) {
        if (s->dropHilite) s->dropHilite->state &= ~UINT(TVIS_DROPHILITED);
        s->dropHilite = n;
        if (n) n->state |= TVIS_DROPHILITED;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    if (code == TVGN_FIRSTVISIBLE) {
        if (!n) return FALSE;
        for (Node* p = n->parent; p && p != &s->root; p = p->parent)
            if (!(p->state & TVIS_EXPANDED)) expand(hwnd, p, TVE_EXPAND, 0, true);
        s->top = std::max(0, rowOf(s, n));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    if (code != TVGN_CARET) return FALSE;
    if (n == s->caret) return TRUE;
    Node* old = s->caret;
    if (notifyTree(hwnd, TVN_SELCHANGINGA, cause, old, n)) return FALSE;
    if (n && !s->live.count(n)) return FALSE;
    if (old && s->live.count(old)) old->state &= ~UINT(TVIS_SELECTED);
    s->caret = n;
    if (n) {
        n->state |= TVIS_SELECTED;
        // The caret is always where the user can see it.
        for (Node* p = n->parent; p && p != &s->root; p = p->parent)
            if (!(p->state & TVIS_EXPANDED)) expand(hwnd, p, TVE_EXPAND, 0, true);
        scrollTo(hwnd, n);
    }
    notifyTree(hwnd, TVN_SELCHANGEDA, cause, old && s->live.count(old) ? old : nullptr, n);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT TreeView::onGetItem(HWND hwnd, TVITEMA* out) {
    State* s = st(hwnd);
    if (!out) return FALSE;
    Node* n = nodeOf(s, out->hItem);
    if (!n) return FALSE;
    if (out->mask & TVIF_TEXT) {
        std::string text = textOf(hwnd, n);
        if (out->pszText && out->cchTextMax > 0) {
            size_t k = std::min(text.size(), size_t(out->cchTextMax - 1));
            std::memcpy(out->pszText, text.data(), k);
            out->pszText[k] = 0;
        }
    }
    if (out->mask & TVIF_IMAGE) out->iImage = n->image;
    if (out->mask & TVIF_SELECTEDIMAGE) out->iSelectedImage = n->selectedImage;
    if (out->mask & TVIF_CHILDREN)
        out->cChildren = n->cChildren == I_CHILDRENCALLBACK ? I_CHILDRENCALLBACK
                                                            : (n->children.empty() ? n->cChildren : 1);
    if (out->mask & TVIF_PARAM) out->lParam = n->lParam;
    if (out->mask & TVIF_STATE) out->state = n->state & out->stateMask;
    return TRUE;
}

LRESULT TreeView::onSetItem(HWND hwnd, const TVITEMA* in) {
    State* s = st(hwnd);
    if (!in) return FALSE;
    Node* n = nodeOf(s, in->hItem);
    if (!n) return FALSE;
    if (in->mask & TVIF_TEXT) {
        n->callbackText = in->pszText == LPSTR_TEXTCALLBACKA;
        n->text = (in->pszText && !n->callbackText) ? in->pszText : "";
    }
    if (in->mask & TVIF_IMAGE) n->image = in->iImage;
    if (in->mask & TVIF_SELECTEDIMAGE) n->selectedImage = in->iSelectedImage;
    if (in->mask & TVIF_CHILDREN) n->cChildren = in->cChildren;
    if (in->mask & TVIF_PARAM) n->lParam = in->lParam;
    if (in->mask & TVIF_STATE) {
        // Selection and expansion have their own messages; the other bits are set here.
        UINT mask = in->stateMask & ~UINT(TVIS_SELECTED | TVIS_EXPANDED | TVIS_DROPHILITED);
        n->state = (n->state & ~mask) | (in->state & mask);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT TreeView::onEnsureVisible(HWND hwnd, HTREEITEM item) {
    State* s = st(hwnd);
    Node* n = nodeOf(s, item);
    if (!n) return FALSE;
    bool expanded = false;
    std::vector<Node*> closed;
    for (Node* p = n->parent; p && p != &s->root; p = p->parent)
        if (!(p->state & TVIS_EXPANDED)) closed.push_back(p);
    for (auto it = closed.rbegin(); it != closed.rend(); ++it)
        expanded |= expand(hwnd, *it, TVE_EXPAND, 0, true);
    int before = s->top;
    scrollTo(hwnd, n);
    return (s->top != before && !expanded) ? TRUE : FALSE;
}

LRESULT TreeView::onSortChildren(HWND hwnd, HTREEITEM item, bool recurse, PFNTVCOMPARE compare,
                                 LPARAM param) {
    State* s = st(hwnd);
    Node* n = (!item || item == TVI_ROOT) ? &s->root : nodeOf(s, item);
    if (!n) return FALSE;
    auto sortOne = [&](auto& self, Node* x) -> void {
        if (compare)
            std::stable_sort(x->children.begin(), x->children.end(),
                             [&](Node* a, Node* b) { return compare(a->lParam, b->lParam, param) < 0; });
        else
            std::stable_sort(x->children.begin(), x->children.end(), [&](Node* a, Node* b) {
                return lstrcmpiA(textOf(hwnd, a).c_str(), textOf(hwnd, b).c_str()) < 0;
            });
        if (recurse)
            for (Node* c : x->children) self(self, c);
    };
    sortOne(sortOne, n);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT TreeView::onHitTest(HWND hwnd, TVHITTESTINFO* info) {
    State* s = st(hwnd);
    if (!info) return 0;
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT pt = info->pt;
    info->hItem = nullptr;
    info->flags = 0;
    if (pt.x < 0)
        info->flags |= TVHT_TOLEFT;
    else if (pt.x >= client.right)
        info->flags |= TVHT_TORIGHT;
    if (pt.y < 0)
        info->flags |= TVHT_ABOVE;
    else if (pt.y >= client.bottom)
        info->flags |= TVHT_BELOW;
    if (info->flags) return 0;
    std::vector<Node*> r = rows(s);
    int row = s->top + int(pt.y) / rowHeight(hwnd);
    if (row >= int(r.size())) {
        info->flags = TVHT_NOWHERE;
        return 0;
    }
    Node* n = r[size_t(row)];
    Geometry g = geometryOf(hwnd, n, row);
    if (pt.x >= g.label.right)
        info->flags = TVHT_ONITEMRIGHT;
    else if (pt.x >= g.label.left)
        info->flags = TVHT_ONITEMLABEL;
    else if (pt.x >= g.icon.left && g.icon.right > g.icon.left)
        info->flags = TVHT_ONITEMICON;
    else if ((styleOf(hwnd) & TVS_HASBUTTONS) && pt.x >= g.button.left - 2 && pt.x < g.button.right + 2 &&
             hasChildren(hwnd, n))
        info->flags = TVHT_ONITEMBUTTON;
    else
        info->flags = TVHT_ONITEMINDENT;
    info->hItem = handleOf(n);
    return reinterpret_cast<LRESULT>(info->hItem);
}

LRESULT TreeView::onGetItemRect(HWND hwnd, bool textOnly, RECT* rect) {
    State* s = st(hwnd);
    if (!rect) return FALSE;
    HTREEITEM h = nullptr;
    std::memcpy(&h, rect, sizeof h);
    Node* n = nodeOf(s, h);
    if (!n) return FALSE;
    int row = rowOf(s, n);
    if (row < 0) return FALSE;
    Geometry g = geometryOf(hwnd, n, row);
    *rect = textOnly ? g.label : g.row;
    return TRUE;
}

LRESULT TreeView::onButtonDown(HWND hwnd, POINT pt, bool twice) {
    State* s = st(hwnd);
    if (GetFocus() != hwnd) SetFocus(hwnd);
    TVHITTESTINFO hit{};
    hit.pt = pt;
    onHitTest(hwnd, &hit);
    Node* n = nodeOf(s, hit.hItem);
    if (twice) {
        NMHDR hdr{};
        if (sendNotify(hwnd, NM_DBLCLK, &hdr)) return 0;
        if (n && (hit.flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON))) expand(hwnd, n, TVE_TOGGLE, 0, false);
        return 0;
    }
    if (n && (hit.flags & TVHT_ONITEMBUTTON)) {
        expand(hwnd, n, TVE_TOGGLE, 0, false);
        return 0;
    }
    if (n && (hit.flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON)))
        onSelectItem(hwnd, TVGN_CARET, handleOf(n), TVC_BYMOUSE);
    return 0;
}

LRESULT TreeView::onKeyDown(HWND hwnd, UINT vk) {
    State* s = st(hwnd);
    NMLVKEYDOWN kd{};  // the tree's key record has the same layout
    kd.wVKey = WORD(vk);
    sendNotify(hwnd, TVN_KEYDOWN, &kd.hdr);
    if (!st(hwnd)) return 0;
    std::vector<Node*> r = rows(s);
    if (r.empty()) return 0;
    Node* c = s->caret;
    int row = c ? rowOf(s, c) : -1;
    Node* target = nullptr;
    switch (vk) {
        case VK_UP:
            target = row > 0 ? r[size_t(row - 1)] : (row < 0 ? r.front() : nullptr);
            break;
        case VK_DOWN:
            target = row + 1 < int(r.size()) ? r[size_t(row + 1)] : nullptr;
            break;
        case VK_HOME:
            target = r.front();
            break;
        case VK_END:
            target = r.back();
            break;
        case VK_LEFT:
            if (c && (c->state & TVIS_EXPANDED))
                expand(hwnd, c, TVE_COLLAPSE, 0, false);
            else if (c && c->parent != &s->root)
                target = c->parent;
            break;
        case VK_RIGHT:
            if (c && !(c->state & TVIS_EXPANDED) && hasChildren(hwnd, c))
                expand(hwnd, c, TVE_EXPAND, 0, false);
            else if (c && !c->children.empty())
                target = c->children.front();
            break;
        case VK_RETURN: {
            NMHDR hdr{};
            sendNotify(hwnd, NM_RETURN, &hdr);
            break;
        }
        default:
            break;
    }
    if (target) onSelectItem(hwnd, TVGN_CARET, handleOf(target), TVC_BYKEYBOARD);
    return 0;
}

void TreeView::paint(HWND hwnd, HDC dc) {
    State* s = st(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ oldFont = SelectObject(dc, fontOf(s));
    SetBkMode(dc, TRANSPARENT);
    DWORD style = styleOf(hwnd);
    std::vector<Node*> r = rows(s);
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    int h = rowHeight(hwnd);
    for (int row = s->top; row < int(r.size()); ++row) {
        Node* n = r[size_t(row)];
        Geometry g = geometryOf(hwnd, n, row);
        if (g.row.top >= client.bottom) break;
        int midY = (g.row.top + g.row.bottom) / 2;
        int midX = (g.button.left + g.button.right) / 2;
        bool atRoot = n->parent == &s->root;
        bool lines = (style & TVS_HASLINES) && (!atRoot || (style & TVS_LINESATROOT));
        if (lines) {
            // A line from the parent's column to the item, and on down to a later sibling.
            MoveToEx(dc, midX, midY, nullptr);
            LineTo(dc, g.icon.left - 1, midY);
            bool first = n->parent->children.front() == n, last = n->parent->children.back() == n;
            MoveToEx(dc, midX, (first && atRoot) ? midY : g.row.top, nullptr);
            LineTo(dc, midX, last ? midY + 1 : g.row.bottom);
            // Lines of ancestors that have later siblings pass through this row.
            int x = midX;
            for (Node* p = n->parent; p && p != &s->root; p = p->parent) {
                x -= s->indent;
                if (p->parent->children.back() != p) {
                    MoveToEx(dc, x, g.row.top, nullptr);
                    LineTo(dc, x, g.row.bottom);
                }
            }
        }
        if ((style & TVS_HASBUTTONS) && (!atRoot || (style & TVS_LINESATROOT)) && hasChildren(hwnd, n)) {
            RECT b = g.button;
            FillRect(dc, &b, GetSysColorBrush(COLOR_WINDOW));
            FrameRect(dc, &b, GetSysColorBrush(COLOR_BTNSHADOW));
            HPEN black = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
            HGDIOBJ op = SelectObject(dc, black);
            MoveToEx(dc, b.left + 2, midY, nullptr);
            LineTo(dc, b.right - 2, midY);
            if (!(n->state & TVIS_EXPANDED)) {
                MoveToEx(dc, midX, b.top + 2, nullptr);
                LineTo(dc, midX, b.bottom - 2);
            }
            SelectObject(dc, op);
            DeleteObject(black);
        }
        bool selected = (n->state & TVIS_SELECTED) && (s->focused || (style & TVS_SHOWSELALWAYS));
        selected = selected || (n->state & TVIS_DROPHILITED);
        if (HIMAGELIST list = s->images[TVSIL_NORMAL]) {
            int image = (n->state & TVIS_SELECTED) ? n->selectedImage : n->image;
            int cx = 0, cy = 0;
            ImageList_GetIconSize(list, &cx, &cy);
            if (image >= 0)
                ImageList_Draw(list, image, dc, g.icon.left, g.row.top + (h - cy) / 2,
                               ILD_TRANSPARENT | (n->state & TVIS_OVERLAYMASK));
        }
        std::string text = textOf(hwnd, n);
        if (!s->live.count(n)) break;
        COLORREF fore = GetSysColor(COLOR_WINDOWTEXT);
        if (selected) {
            bool strong = s->focused || (n->state & TVIS_DROPHILITED);
            FillRect(dc, &g.label, GetSysColorBrush(strong ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
            fore = GetSysColor(strong ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
        }
        SetTextColor(dc, fore);
        RECT tr = g.label;
        tr.left += 2;
        DrawTextA(dc, text.c_str(), -1, &tr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (n == s->caret && s->focused) DrawFocusRect(dc, &g.label);
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SelectObject(dc, oldFont);
}

LRESULT CALLBACK treeViewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) return DefWindowProcA(hwnd, msg, wp, lp);
    if (msg == WM_CREATE) {
        attachState<State>(hwnd);
        return 0;
    }
    State* s = st(hwnd);
    if (!s) return DefWindowProcA(hwnd, msg, wp, lp);
    POINT pt{short(LOWORD(lp)), short(HIWORD(lp))};
    switch (msg) {
        case TVM_INSERTITEMA:
            return TreeView::onInsertItem(hwnd, reinterpret_cast<const TVINSERTSTRUCTA*>(lp));
        case TVM_DELETEITEM:
            return TreeView::onDeleteItem(hwnd, reinterpret_cast<HTREEITEM>(lp));
        case TVM_EXPAND:
            return TreeView::onExpand(hwnd, UINT(wp), reinterpret_cast<HTREEITEM>(lp), 0);
        case TVM_GETNEXTITEM:
            return TreeView::onGetNextItem(hwnd, UINT(wp), reinterpret_cast<HTREEITEM>(lp));
        case TVM_SELECTITEM:
            return TreeView::onSelectItem(hwnd, UINT(wp), reinterpret_cast<HTREEITEM>(lp), TVC_UNKNOWN);
        case TVM_GETITEMA:
            return TreeView::onGetItem(hwnd, reinterpret_cast<TVITEMA*>(lp));
        case TVM_SETITEMA:
            return TreeView::onSetItem(hwnd, reinterpret_cast<const TVITEMA*>(lp));
        case TVM_ENSUREVISIBLE:
            return TreeView::onEnsureVisible(hwnd, reinterpret_cast<HTREEITEM>(lp));
        case TVM_SORTCHILDREN:
            return TreeView::onSortChildren(hwnd, reinterpret_cast<HTREEITEM>(lp), wp != 0, nullptr, 0);
        case TVM_SORTCHILDRENCB: {
            auto* cb = reinterpret_cast<const TVSORTCB*>(lp);
            if (!cb || !cb->lpfnCompare) return FALSE;
            return TreeView::onSortChildren(hwnd, cb->hParent, wp != 0, cb->lpfnCompare, cb->lParam);
        }
        case TVM_HITTEST:
            return TreeView::onHitTest(hwnd, reinterpret_cast<TVHITTESTINFO*>(lp));
        case TVM_GETITEMRECT:
            return TreeView::onGetItemRect(hwnd, wp != 0, reinterpret_cast<RECT*>(lp));
        case TVM_GETCOUNT:
            return LRESULT(s->live.size());
        case TVM_GETINDENT:
            return s->indent;
        case TVM_SETINDENT:
            s->indent = std::max(int(wp), 8);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case TVM_GETVISIBLECOUNT:
            return visibleRows(hwnd);
        case TVM_SETIMAGELIST: {
            if (wp != TVSIL_NORMAL && wp != TVSIL_STATE) return 0;
            HIMAGELIST old = s->images[wp];
            s->images[wp] = reinterpret_cast<HIMAGELIST>(lp);
            InvalidateRect(hwnd, nullptr, TRUE);
            return reinterpret_cast<LRESULT>(old);
        }
        case TVM_GETIMAGELIST:
            return (wp == TVSIL_NORMAL || wp == TVSIL_STATE) ? reinterpret_cast<LRESULT>(s->images[wp]) : 0;
        case WM_LBUTTONDOWN:
            return TreeView::onButtonDown(hwnd, pt, false);
        case WM_LBUTTONDBLCLK:
            return TreeView::onButtonDown(hwnd, pt, true);
        case WM_LBUTTONUP: {
            NMHDR hdr{};
            sendNotify(hwnd, NM_CLICK, &hdr);
            return 0;
        }
        case WM_RBUTTONUP: {
            NMHDR hdr{};
            sendNotify(hwnd, NM_RCLICK, &hdr);
            return 0;
        }
        case WM_KEYDOWN:
            return TreeView::onKeyDown(hwnd, UINT(wp));
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            s->focused = msg == WM_SETFOCUS;
            NMHDR hdr{};
            sendNotify(hwnd, s->focused ? NM_SETFOCUS : NM_KILLFOCUS, &hdr);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wp);
            if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            TreeView::paint(hwnd, dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_DESTROY: {
            // The items go without telling the parent, which is being destroyed too.
            std::vector<Node*> all(s->live.begin(), s->live.end());
            for (Node* n : all) delete n;
            freeState<State>(hwnd);
            return 0;
        }
        default:
            return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

namespace {
// Registered as the library loads, like the list view.
const bool g_registered = registerControlClass(WC_TREEVIEWA, treeViewProc, CS_DBLCLKS);
}  // namespace

}  // namespace inkw::comctl
