// The status table and the picture overlays its rows point at.
#include "status_table.h"

#include <iterator>

namespace lampwin {

constexpr OverlayView kAllViews[] = {
    {1, 1, 0}, {1, 1, 1}, {2, 1, 0}, {2, 1, 1}, {3, 1, 0}, {3, 1, 1}, {4, 1, 0}, {4, 1, 1},
    {5, 1, 0}, {5, 1, 1}, {6, 1, 0}, {6, 1, 1}, {7, 1, 0}, {7, 1, 1}, {0, 0, 0},
};

namespace {

constexpr PictureOverlay kMark(WORD bitmap, SHORT x, SHORT y) { return {bitmap, x, y, kAllViews}; }

constexpr PictureOverlay kTrouble[] = {kMark(6021, 57, 35)};
constexpr PictureOverlay kPowerCable[] = {kMark(6022, 128, 91), kMark(10001, 163, 106)};
constexpr PictureOverlay kOffline[] = {kMark(6022, 111, 47)};
constexpr PictureOverlay kNoInformation[] = {kMark(6023, 87, 57)};
constexpr PictureOverlay kWarmup[] = {kMark(6024, 62, 40)};
constexpr PictureOverlay kPrinterBusy[] = {kMark(6026, 66, 54)};
constexpr PictureOverlay kMaintenance[] = {kMark(6028, 66, 58)};
constexpr PictureOverlay kNoCartridge[] = {kMark(6162, 79, 31), kMark(6164, 65, 33), kMark(6151, 81, 3)};
constexpr PictureOverlay kCartridge[] = {kMark(6162, 79, 31), kMark(6164, 65, 33), kMark(6152, 81, 3)};
constexpr PictureOverlay kNoCassette[] = {kMark(6161, 55, 65)};
constexpr PictureOverlay kPowerSave[] = {kMark(6725, 86, 59)};
constexpr PictureOverlay kHostUnreachable[] = {kMark(10002, 276, 118)};
constexpr PictureOverlay kObtaining[] = {kMark(10003, 166, 104)};
constexpr PictureOverlay kUnsupported[] = {kMark(10004, 0, 0)};

struct Overlays {
    WORD count;
    const PictureOverlay* list;
};
template <std::size_t N>
constexpr Overlays of(const PictureOverlay (&list)[N]) {
    return {static_cast<WORD>(N), list};
}
constexpr Overlays kNone{0, nullptr};

// The statuses whose pictures depend on detail items (14's sources, 15, 16, 19 to 21) add those
// when they are drawn; the table holds only what every picture of the status shows.
constexpr Overlays overlaysOf(DWORD status) {
    switch (status) {
        case 6:
        case 40:
            return of(kNoInformation);
        case 7:
            return of(kHostUnreachable);
        case 8:
            return of(kUnsupported);
        case 9:
        case 17:
        case 18:
        case 22:
            return of(kTrouble);
        case 11:
            return of(kPowerCable);
        case 12:
            return of(kNoCartridge);
        case 13:
        case 24:
        case 25:
        case 36:
        case 37:
            return of(kCartridge);
        case 14:
            return of(kNoCassette);
        case 23:
        case 29:
        case 30:
            return of(kPrinterBusy);
        case 26:
            return of(kMaintenance);
        case 27:
            return of(kOffline);
        case 31:
            return of(kWarmup);
        case 35:
            return of(kPowerSave);
        case 39:
            return of(kObtaining);
        default:
            return kNone;
    }
}

// status, mask, word (1 = W0), long text, advice, short text, alarm class, sound, help, frame kind
constexpr PSWStatusEntry row(DWORD status, DWORD mask, WORD word, WORD longText, WORD advice, WORD shortText,
                             WORD alarmClass, WORD sound, WORD help, WORD frame) {
    Overlays o = overlaysOf(status);
    return {status, mask, word, longText, advice,  shortText, alarmClass,
            sound,  help, 0,    frame,    o.count, o.list,    0};
}

}  // namespace
}  // namespace lampwin

using lampwin::row;

// Sound string numbers are 5600 plus the long text's last digits; statuses without a sound have
// a number without text.
constexpr PSWStatusEntry PSWStatusTable[kPswStatusCount] = {
    row(0, 0x00000000, 0, 0, 0, 0, 2, 0, 0, 0),
    row(1, 0x00100000, 2, 5001, 5201, 5401, 1, 5601, 25401, 3),
    row(2, 0x00010000, 2, 5002, 5202, 5402, 0, 5602, 25402, 2),
    row(3, 0x00080000, 2, 5003, 5203, 5403, 0, 5603, 25403, 2),
    row(4, 0x00040000, 2, 5004, 5204, 5404, 1, 5604, 25404, 2),
    row(5, 0x00020000, 2, 5005, 5205, 5405, 1, 5605, 25405, 2),
    row(6, 0x00001000, 2, 5006, 5206, 5406, 0, 5606, 25406, 3),
    row(7, 0x00000400, 2, 5007, 5207, 5407, 1, 5607, 25407, 3),
    row(8, 0x00000200, 2, 5008, 5208, 5408, 0, 5608, 25408, 1),
    row(9, 0x00000080, 2, 5009, 5209, 5409, 0, 5609, 25409, 1),
    row(10, 0x00000004, 6, 5011, 5211, 5411, 1, 5611, 25411, 0),
    row(11, 0x00000100, 2, 5012, 5212, 5412, 0, 5612, 25412, 1),
    row(12, 0x00002000, 3, 5013, 5213, 5413, 0, 5613, 25413, 1),
    row(13, 0x80000000, 3, 5014, 5214, 5414, 0, 5614, 25414, 1),
    row(14, 0x40000000, 3, 5015, 5215, 5415, 0, 5615, 25415, 1),
    row(15, 0x00010000, 3, 5016, 5216, 5416, 0, 5616, 25416, 1),
    row(16, 0x00008000, 3, 5017, 5217, 5417, 0, 5617, 25417, 1),
    row(17, 0x00100000, 3, 5018, 5218, 5418, 0, 5618, 25418, 1),
    row(18, 0x00200000, 3, 5019, 5219, 5419, 0, 5619, 25419, 1),
    row(19, 0x00800000, 3, 5020, 5220, 5420, 0, 5620, 25420, 1),
    row(20, 0x04000000, 3, 5021, 5221, 5421, 0, 5621, 25422, 1),
    row(21, 0x00040000, 3, 5022, 5222, 5422, 0, 5622, 25423, 1),
    row(22, 0x00400000, 3, 5023, 5223, 5423, 0, 5623, 25424, 1),
    row(23, 0x00000100, 3, 5024, 5224, 5424, 1, 5624, 25425, 1),
    row(24, 0x20000000, 3, 5025, 5225, 5425, 0, 5625, 25426, 1),
    row(25, 0x00020000, 3, 5026, 5226, 5426, 0, 5626, 25427, 1),
    row(26, 0x00080000, 3, 5028, 5228, 5428, 1, 5628, 25429, 1),
    row(27, 0x00001000, 3, 5029, 5229, 5429, 0, 5629, 25430, 1),
    row(28, 0x00000002, 6, 5030, 5230, 5430, 0, 5630, 25431, 3),
    row(29, 0x00000200, 3, 5031, 5231, 5431, 1, 5631, 25432, 1),
    row(30, 0x00000004, 3, 5032, 5232, 5432, 1, 5632, 25433, 1),
    row(31, 0x00000010, 3, 5033, 5234, 5433, 1, 5633, 25435, 1),
    row(32, 0x00000008, 3, 5035, 5235, 5435, 2, 5635, 25436, 0),
    row(33, 0x00000001, 4, 5036, 5236, 5436, 0, 5636, 25437, 3),
    row(34, 0x00000002, 4, 5037, 5237, 5437, 2, 5637, 25438, 0),
    row(35, 0x00000040, 3, 5038, 5238, 5438, 1, 5638, 25439, 1),
    row(36, 0x00000002, 3, 5040, 5240, 5440, 1, 5640, 25441, 1),
    row(37, 0x00000080, 3, 5039, 5239, 5439, 1, 5639, 25440, 1),
    row(38, 0x00000001, 3, 5042, 5242, 5442, 2, 5642, 25443, 0),
    row(39, 0x00000800, 2, 5043, 5243, 5443, 1, 5643, 25444, 1),
    row(40, 0x00000000, 0, 5044, 5244, 5444, 0, 5644, 25445, 1),
};

namespace lampwin {

constexpr bool rowsNumbered() {
    for (DWORD i = 0; i < kPswStatusCount; ++i)
        if (PSWStatusTable[i].status != i) return false;
    return true;
}
static_assert(rowsNumbered(), "the status number must equal the row index");

const PSWStatusEntry& statusEntry(DWORD status) {
    if (status >= std::size(PSWStatusTable)) status = kStatusUnobtainable;
    return PSWStatusTable[status];
}

}  // namespace lampwin
