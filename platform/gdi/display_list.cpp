// Display lists: what each window's last paint drew, as meaningful operations, kept per window
// and read by automation as structures or JSON.
#include <inkw/codepage.h>
#include <inkw/json.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <map>

#include <gdi/gdi.h>

namespace inkw::gdi {

namespace {

std::mutex g_listsLock;
std::map<HWND, std::vector<display::Op>> g_lists;
thread_local int t_quiet = 0;

bool sameOrigin(const display::Op& a, const display::Op& b) {
    return a.module == b.module && a.resource == b.resource && a.resourceName == b.resourceName;
}
bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

QuietRecording::QuietRecording() { ++t_quiet; }
QuietRecording::~QuietRecording() { --t_quiet; }

static void append(std::vector<display::Op>& list, display::Op op, size_t cap) {
    // A picture painted over its own mask in the same place is one transparent draw: the mask
    // step (SRCAND) becomes the picture's entry, and an inverting step before it folds in too.
    if (op.kind == display::OpKind::Bitmap && (op.rop == SRCPAINT || op.rop == SRCINVERT) && !list.empty()) {
        display::Op& last = list.back();
        if (last.kind == display::OpKind::Bitmap && last.mode == display::BlendMode::Masked &&
            sameRect(last.rect, op.rect) && (sameOrigin(last, op) || last.resource < 0)) {
            last.mode = display::BlendMode::Transparent;
            last.rop = op.rop;
            last.module = op.module;
            last.resource = op.resource;
            last.resourceName = op.resourceName;
            last.size = op.size;
            if (list.size() >= 2) {
                display::Op& before = list[list.size() - 2];
                if (before.kind == display::OpKind::Bitmap && before.rop == SRCINVERT &&
                    sameRect(before.rect, op.rect) && sameOrigin(before, op))
                    list.erase(list.end() - 2);
            }
            return;
        }
    }
    // A window that draws without painting for a long time keeps only its recent operations.
    if (list.size() >= cap) list.erase(list.begin(), list.begin() + ptrdiff_t(cap / 4));
    list.push_back(std::move(op));
}

static bool covers(const display::Op& op, int width, int height) {
    bool whole = op.rect.left <= 0 && op.rect.top <= 0 && op.rect.right >= width && op.rect.bottom >= height;
    return whole && (op.kind == display::OpKind::Fill ||
                     (op.kind == display::OpKind::Bitmap && op.mode == display::BlendMode::Opaque));
}

void record(DC& dc, display::Op op) {
    if (!dc.recording() || t_quiet > 0) return;
    std::lock_guard<std::mutex> g(g_listsLock);
    if (dc.type == DC::Type::Memory) {
        if (!dc.surface || dc.surface->source.known()) return;  // a loaded picture speaks for itself
        auto& list = dc.surface->drawn;
        if (covers(op, dc.surface->width, dc.surface->height)) list.clear();
        append(list, std::move(op), 1024);
        return;
    }
    append(g_lists[dc.hwnd], std::move(op), 4096);
}

std::vector<display::Op> drawnInto(const Surface& surface, const RECT& area) {
    std::lock_guard<std::mutex> g(g_listsLock);
    std::vector<display::Op> out;
    for (const auto& op : surface.drawn)
        if (op.rect.left < area.right && op.rect.right > area.left && op.rect.top < area.bottom &&
            op.rect.bottom > area.top)
            out.push_back(op);
    return out;
}

void beginPaintList(HWND hwnd) {
    std::lock_guard<std::mutex> g(g_listsLock);
    g_lists[hwnd].clear();
}

void forgetPaintList(HWND hwnd) {
    std::vector<display::Op> gone;  // freed outside the lock
    std::lock_guard<std::mutex> g(g_listsLock);
    auto it = g_lists.find(hwnd);
    if (it == g_lists.end()) return;
    gone.swap(it->second);
    g_lists.erase(it);
}

}  // namespace inkw::gdi

namespace inkw::display {

std::vector<Op> displayList(HWND hwnd) {
    std::lock_guard<std::mutex> g(gdi::g_listsLock);
    auto it = gdi::g_lists.find(hwnd);
    return it == gdi::g_lists.end() ? std::vector<Op>{} : it->second;
}

const char* kindName(OpKind k) {
    switch (k) {
        case OpKind::Text:
            return "text";
        case OpKind::Bitmap:
            return "bitmap";
        case OpKind::Icon:
            return "icon";
        case OpKind::Fill:
            return "fill";
        case OpKind::Frame:
            return "frame";
        case OpKind::Line:
            return "line";
        case OpKind::Rectangle:
            return "rectangle";
        case OpKind::Invert:
            return "invert";
        case OpKind::Edge:
            return "edge";
        case OpKind::FrameControl:
            return "framecontrol";
        case OpKind::FocusRect:
            return "focusrect";
    }
    return "?";
}

const char* modeName(BlendMode m) {
    switch (m) {
        case BlendMode::Opaque:
            return "opaque";
        case BlendMode::Transparent:
            return "transparent";
        case BlendMode::Masked:
            return "masked";
        case BlendMode::Other:
            return "other";
    }
    return "?";
}

static std::string quote(const std::string& utf8) { return json::quoted(utf8); }

static std::string color(COLORREF c) {
    char b[16];
    std::snprintf(b, sizeof b, "\"#%02x%02x%02x\"", GetRValue(c), GetGValue(c), GetBValue(c));
    return b;
}

static std::string rect(const RECT& r) {
    return "[" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
           ", " + std::to_string(r.bottom) + "]";
}

std::string toJson(const Op& op) {
    std::string o = "{\"kind\": \"" + std::string(kindName(op.kind)) + "\", \"rect\": " + rect(op.rect);
    switch (op.kind) {
        case OpKind::Text:
            o += ", \"text\": " + quote(cp932::toUtf8(op.text));
            if (op.hasOrigin)
                o += ", \"origin\": [" + std::to_string(op.origin.x) + ", " + std::to_string(op.origin.y) +
                     "]";
            o += ", \"face\": " + quote(cp932::toUtf8(op.face)) +
                 ", \"height\": " + std::to_string(op.height) + ", \"weight\": " + std::to_string(op.weight) +
                 ", \"color\": " + color(op.color);
            if (op.opaqueBackground) o += ", \"background\": " + color(op.background);
            o += ", \"format\": " + std::to_string(op.format);
            break;
        case OpKind::Bitmap:
        case OpKind::Icon: {
            char mod[32];
            std::snprintf(mod, sizeof mod, "\"%llx\"",
                          static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(op.module)));
            o += ", \"module\": " + std::string(mod);
            if (op.resource >= 0) o += ", \"resource\": " + std::to_string(op.resource);
            if (!op.resourceName.empty()) o += ", \"name\": " + quote(cp932::toUtf8(op.resourceName));
            o += ", \"size\": [" + std::to_string(op.size.cx) + ", " + std::to_string(op.size.cy) + "]";
            o += ", \"mode\": \"" + std::string(modeName(op.mode)) + "\"";
            if (op.kind == OpKind::Bitmap) {
                char rop[16];
                std::snprintf(rop, sizeof rop, "\"%08x\"", op.rop);
                o += ", \"rop\": " + std::string(rop);
            }
            break;
        }
        case OpKind::Fill:
        case OpKind::Frame:
            o += ", \"color\": " + color(op.color);
            if (op.sysColor >= 0) o += ", \"sysColor\": " + std::to_string(op.sysColor);
            break;
        case OpKind::Line:
            o += ", \"from\": [" + std::to_string(op.from.x) + ", " + std::to_string(op.from.y) +
                 "], \"to\": [" + std::to_string(op.to.x) + ", " + std::to_string(op.to.y) +
                 "], \"color\": " + color(op.color);
            break;
        case OpKind::Rectangle:
            o += ", \"color\": " + color(op.color);
            if (op.opaqueBackground) o += ", \"fill\": " + color(op.background);
            break;
        case OpKind::Edge:
        case OpKind::FrameControl:
            o += ", \"edge\": " + std::to_string(op.edge) + ", \"flags\": " + std::to_string(op.flags);
            break;
        case OpKind::Invert:
        case OpKind::FocusRect:
            break;
    }
    return o + "}";
}

std::string displayListJson(HWND hwnd) {
    std::string o = "[";
    bool first = true;
    for (const Op& op : displayList(hwnd)) {
        if (!first) o += ", ";
        first = false;
        o += toJson(op);
    }
    return o + "]";
}

}  // namespace inkw::display
