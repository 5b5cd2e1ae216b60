// Compiled resources inside the platform layer: the .res reader, per-module lookup, and parsers for
// every resource kind the suite uses. Texts come as UTF-16 (as compiled) and as CP932 bytes.
// Every parser checks each count, size and offset against the bytes it is given and refuses a
// malformed resource (ERROR_INVALID_DATA) rather than read past it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <windef.h>
#include <inkw/result.h>

namespace inkw::res {

using Bytes = std::span<const BYTE>;

// A resource type or name, or a name-or-ordinal field of a template: nothing, a number, or a text.
struct Id {
    enum class Kind : uint8_t { None, Number, Name };
    Kind kind = Kind::None;
    WORD number = 0;
    std::u16string name;

    static Id none() { return {}; }
    static Id of(WORD n) { return Id{Kind::Number, n, {}}; }
    static Id of(std::u16string s) { return Id{Kind::Name, 0, std::move(s)}; }
    bool isNone() const { return kind == Kind::None; }
    bool isNumber() const { return kind == Kind::Number; }
    bool isName() const { return kind == Kind::Name; }
    bool operator==(const Id&) const = default;
};

// The A form of a Win32 resource argument: MAKEINTRESOURCE(n), "#123", or a name (CP932, compared
// without regard to ASCII case, as resource compilers store names in capitals).
Result<Id> idFromA(LPCSTR text);

// Resource type numbers, as RT_* names them.
enum Type : WORD {
    kCursor = 1,
    kBitmap = 2,
    kIcon = 3,
    kMenu = 4,
    kDialog = 5,
    kString = 6,
    kFontDir = 7,
    kFont = 8,
    kAccelerator = 9,
    kRcData = 10,
    kMessageTable = 11,
    kGroupCursor = 12,
    kGroupIcon = 14,
    kVersion = 16,
    kDlgInclude = 17,
    kPlugPlay = 19,
    kVxd = 20,
    kAniCursor = 21,
    kAniIcon = 22,
    kHtml = 23,
    kManifest = 24,
};

// ---- The .res file ----

// One RESOURCEHEADER and its data, as the resource compiler wrote them.
struct Entry {
    Id type;
    Id name;
    WORD language = 0;
    WORD memoryFlags = 0;
    DWORD dataVersion = 0;
    DWORD version = 0;
    DWORD characteristics = 0;
    Bytes data;
};
// Reads a whole .res file. The leading empty entry that marks the 32-bit format is skipped. A
// header that does not fit, or data that runs past the end, refuses the file.
Result<std::vector<Entry>> readResFile(Bytes file);

// The compiled resources of a module file named by a DOS or host path, as a .res image: a loaded
// module's own, else read from the file without loading it. ERROR_FILE_NOT_FOUND when there is no
// such file, ERROR_RESOURCE_DATA_NOT_FOUND when it carries no resources.
Result<std::vector<BYTE>> resourcesOfFile(LPCSTR path);

// ---- Per-module lookup ----

// The entry of a module's resources. module NULL means the program. Without a language, the
// usual preference applies: neutral, then the system's language (Japanese), then its primary
// language with any sublanguage, then English (United States), then the first one compiled.
// Failures: ERROR_INVALID_HANDLE (no such module), ERROR_RESOURCE_DATA_NOT_FOUND (no resources),
// ERROR_RESOURCE_TYPE_NOT_FOUND, ERROR_RESOURCE_NAME_NOT_FOUND, ERROR_RESOURCE_LANG_NOT_FOUND.
// The entry stays valid while the module is loaded.
Result<const Entry*> find(HMODULE module, const Id& type, const Id& name,
                          std::optional<WORD> language = std::nullopt);
// Just the data of a resource found as above.
Result<Bytes> load(HMODULE module, const Id& type, const Id& name);

// What is made of a module's resources and kept with the module: a picture decoded from a
// bitmap or icon resource, say, so that loading it again copies the decoded pixels instead of
// decoding them. A kept value is shared between threads and never changed; it goes when the
// module unloads. Keys name the resource (its data's address) and how it was made. A module
// keeps at most kMadeValuesPerModule values of kMadeBytesPerModule bytes together (the sizes
// keepMade is told); beyond that, keepMade keeps nothing more.
constexpr std::size_t kMadeValuesPerModule = 512;
constexpr std::size_t kMadeBytesPerModule = std::size_t(4) << 20;
std::shared_ptr<const void> madeFrom(HMODULE module, const std::string& key);
void keepMade(HMODULE module, const std::string& key, std::shared_ptr<const void> value, std::size_t bytes);

// The resource whose data starts at an address (as LockResource handed it out), so that pictures
// drawn straight from a module's data can still be named; nothing for any other address.
struct Origin {
    HMODULE module = nullptr;
    Id type;
    Id name;
};
std::optional<Origin> originOf(const void* data);

// ---- String tables ----

// One RT_STRING block: strings (id & 15) of block (id >> 4) + 1; an absent string is empty.
Result<std::array<std::u16string, 16>> parseStringBlock(Bytes data);
// The string of a number; ERROR_RESOURCE_NAME_NOT_FOUND also when its block has it empty.
Result<std::u16string> loadString(HMODULE module, UINT id);

// ---- Menus ----

// Menu item flags of the templates (the MF_/MFT_/MFS_ values they share with the menu functions).
inline constexpr WORD kMenuGrayed = 0x0001, kMenuDisabled = 0x0002, kMenuBitmap = 0x0004,
                      kMenuChecked = 0x0008, kMenuPopup = 0x0010, kMenuBarBreak = 0x0020, kMenuBreak = 0x0040,
                      kMenuEnd = 0x0080, kMenuOwnerDraw = 0x0100, kMenuSeparator = 0x0800, kMenuHelp = 0x4000;
// MENUEX item resource flags (bResInfo).
inline constexpr WORD kMenuExPopup = 0x0001, kMenuExLast = 0x0080;

struct MenuItem {
    // A MENU item's option word as compiled; for MENUEX, the bResInfo word.
    WORD flags = 0;
    // MFT_* and MFS_* values; for a MENU they are derived from the option word (a MENUITEM
    // SEPARATOR, compiled as an empty item with number 0, has MFT_SEPARATOR).
    DWORD type = 0;
    DWORD state = 0;
    UINT id = 0;       // a MENU popup has none
    DWORD helpId = 0;  // MENUEX popups only
    bool popup = false;
    std::u16string text;
    std::string textA;  // CP932
    std::vector<MenuItem> children;
};
struct MenuTemplate {
    bool extended = false;  // MENUEX
    DWORD helpId = 0;
    std::vector<MenuItem> items;
};
Result<MenuTemplate> parseMenu(Bytes data);

// ---- Dialogs ----

struct DialogControl {
    DWORD helpId = 0;  // DIALOGEX only
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;        // a WORD in a DLGTEMPLATE
    Id windowClass;      // an atom (0x0080 button ... 0x0085 combo box) or a class name
    Id title;            // a text, or a resource number (the image of a static control)
    std::string titleA;  // CP932, when title is a text
    std::vector<BYTE> creationData;
};
struct DialogTemplate {
    bool extended = false;  // DLGTEMPLATEEX
    DWORD helpId = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    Id menu;
    Id windowClass;
    std::u16string title;
    std::string titleA;
    bool hasFont = false;  // DS_SETFONT (or DS_SHELLFONT) was set
    WORD pointSize = 0;
    WORD weight = 0;      // DLGTEMPLATEEX only
    bool italic = false;  // DLGTEMPLATEEX only
    BYTE charset = 0;     // DLGTEMPLATEEX only
    std::u16string typeface;
    std::string typefaceA;
    std::vector<DialogControl> controls;
};
Result<DialogTemplate> parseDialog(Bytes data);
// The class name of a predefined control atom ("Button", "Edit", "Static", "ListBox", "ScrollBar",
// "ComboBox"); empty for any other number.
std::string controlClassName(WORD atom);

// ---- Accelerators ----

// The fVirt bits of an accelerator (FVIRTKEY, FSHIFT, FCONTROL, FALT, FNOINVERT).
inline constexpr BYTE kAccelVirtKey = 0x01, kAccelNoInvert = 0x02, kAccelShift = 0x04, kAccelControl = 0x08,
                      kAccelAlt = 0x10;
struct Accelerator {
    BYTE fVirt = 0;  // without the end-of-table bit
    WORD key = 0;
    WORD cmd = 0;
    bool operator==(const Accelerator&) const = default;
};
Result<std::vector<Accelerator>> parseAccelerators(Bytes data);

// ---- Bitmaps, icons, cursors ----

struct Rgb {
    BYTE blue = 0, green = 0, red = 0, reserved = 0;
};
// A device-independent bitmap as RT_BITMAP holds it (BITMAPINFOHEADER or BITMAPCOREHEADER,
// colour table, bits; no file header).
struct Dib {
    DWORD headerSize = 0;
    LONG width = 0;
    LONG height = 0;  // rows of the picture; negative when stored top-down
    WORD bitCount = 0;
    DWORD compression = 0;         // BI_RGB 0, BI_RLE8 1, BI_RLE4 2, BI_BITFIELDS 3
    std::array<DWORD, 3> masks{};  // red, green, blue for BI_BITFIELDS
    std::vector<Rgb> colors;
    DWORD stride = 0;  // bytes per row of uncompressed bits
    Bytes info;        // header, masks and colour table, as stored
    Bytes bits;        // the rows, bottom-up unless height < 0
};
Result<Dib> parseDib(Bytes data);
// The colour of one pixel of an uncompressed DIB, x from the left, y from the top.
Result<Rgb> pixel(const Dib& dib, LONG x, LONG y);
// The colours of a whole row, y from the top, into out[0 .. width): what pixel answers for each
// of them, decoded in one pass. Fails as pixel does, and when out is shorter than a row.
Result<void> pixelRow(const Dib& dib, LONG y, std::span<Rgb> out);

// RT_GROUP_ICON / RT_GROUP_CURSOR: the directory of the images of one icon or cursor.
struct GroupEntry {
    int width = 0;
    int height = 0;  // of the picture (a cursor's directory counts the mask too; halved here)
    BYTE colorCount = 0;
    WORD planes = 0;
    WORD bitCount = 0;
    DWORD bytesInRes = 0;
    WORD id = 0;  // the RT_ICON / RT_CURSOR number of the image
};
struct GroupDirectory {
    WORD type = 0;  // 1 icon, 2 cursor
    std::vector<GroupEntry> entries;
};
Result<GroupDirectory> parseGroupDirectory(Bytes data, WORD expectedType);
// The entry that suits a size best: the exact size with the most colours, else the nearest size.
// -1 for an empty directory.
int bestEntry(const GroupDirectory& directory, int width, int height);

// One RT_ICON or RT_CURSOR image: a DIB whose height counts the colour picture and the mask, or
// a PNG. A cursor image starts with its hot spot.
struct IconImage {
    bool png = false;
    Bytes pngData;
    WORD hotspotX = 0, hotspotY = 0;
    int width = 0, height = 0;  // of the picture
    Dib color;                  // height is the picture's height
    Bytes mask;                 // AND mask rows (1 bit per pixel, bottom-up); empty for a PNG
    DWORD maskStride = 0;
};
enum class ImageKind { Icon, Cursor };
Result<IconImage> parseIconImage(Bytes data, ImageKind kind);

// ---- Version information ----

// VS_FIXEDFILEINFO, the value of the root VS_VERSIONINFO block.
struct FixedFileInfo {
    DWORD signature = 0, strucVersion = 0, fileVersionMS = 0, fileVersionLS = 0;
    DWORD productVersionMS = 0, productVersionLS = 0, fileFlagsMask = 0, fileFlags = 0;
    DWORD fileOS = 0, fileType = 0, fileSubtype = 0, fileDateMS = 0, fileDateLS = 0;
};
inline constexpr DWORD kFixedFileInfoSignature = 0xFEEF04BD;

// One block of the version tree: key, value (text or bytes) and children.
struct VersionNode {
    std::u16string key;
    bool text = false;  // wType 1
    std::u16string textValue;
    Bytes value;  // the value's bytes as stored (for a text, without padding)
    std::vector<VersionNode> children;
};
struct VersionString {
    std::u16string key;
    std::u16string value;
    std::string valueA;
};
struct VersionStringTable {
    std::u16string key;  // "041104b0": language and code page in hex
    std::vector<VersionString> strings;
};
struct VersionInfo {
    std::optional<FixedFileInfo> fixed;
    std::vector<VersionStringTable> stringTables;
    std::vector<std::pair<WORD, WORD>> translations;  // language, code page
    VersionNode root;
};
// Walks a VS_VERSIONINFO block: every length is checked against its parent's.
Result<VersionNode> parseVersionNode(Bytes data);
Result<VersionInfo> parseVersionInfo(Bytes data);

}  // namespace inkw::res
