// The files and simulated printers of a demonstration machine.
#include "demo.h"

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>

#include <hub/status_entry.h>
#include <inkw/codepage.h>
#include <inkw/machine.h>

#include "sim.h"

namespace inkw_install {
namespace {

namespace fs = std::filesystem;

using TableProc = int(WINAPI*)(HINSTANCE*, const PSWStatusEntry**, DWORD*, DWORD*);

// The job sounds: start, resume, done, stop.
constexpr UINT kJobSounds[] = {5651, 5652, 5653, 5654};

std::string hostPath(const std::string& dos) { return inkw::machine::hostPathFromDos(dos); }

void putU16(std::string& out, uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}

void putU32(std::string& out, uint32_t v) {
    putU16(out, uint16_t(v & 0xFFFF));
    putU16(out, uint16_t(v >> 16));
}

}  // namespace

std::vector<DemoPrinter> demoPrinters() {
    using inkw::cp932::fromUtf8;
    return {
        {"Quillmark 450", "LPT1:", fromUtf8("2階 総務部"), fromUtf8("総務部の標準プリンタ"), DemoKind::Local},
        {fromUtf8("Quillmark 450 両面"), "LPT2:", fromUtf8("2階 設計部"),
         fromUtf8("両面印刷ユニット、増設ホッパ 250枚と 500枚"), DemoKind::Duplex},
        {std::string("\\\\") + kDemoServer + "\\" + kDemoShare, "LPT1:", fromUtf8("3階"),
         fromUtf8("プリンタサーバの共有プリンタ"), DemoKind::Network},
    };
}

std::string demoGroupName() { return inkw::cp932::fromUtf8("グループプリンタ 3F"); }
std::string demoGroupLocation() { return inkw::cp932::fromUtf8("3階 共用"); }

std::string addSimulatedGroup() {
    stathub::sim::PrinterSpec spec;
    spec.name = demoGroupName();
    spec.model = "ZOK Quillmark 450";
    spec.port = kGroupPort;
    spec.location = demoGroupLocation();
    for (const DemoPrinter& p : demoPrinters()) spec.members.push_back(p.name);
    LONG rc = stathub::sim::addPrinter(spec);
    return rc ? "cannot simulate the group printer (code " + std::to_string(rc) + ")" : std::string();
}

std::string soundNames(const std::string& pluginFile, std::vector<std::string>* names) {
    HMODULE plugin = LoadLibraryA(pluginFile.c_str());
    if (!plugin) return "cannot load the status window library " + pluginFile;
    auto table = reinterpret_cast<TableProc>(GetProcAddress(plugin, "GetPSWStatusTable"));
    const PSWStatusEntry* rows = nullptr;
    DWORD count = 0;
    if (!table || table(nullptr, &rows, &count, nullptr) != 0 || !rows) {
        FreeLibrary(plugin);
        return "the status window library " + pluginFile + " hands out no status table";
    }
    std::set<UINT> numbers(std::begin(kJobSounds), std::end(kJobSounds));
    for (DWORD i = 0; i < count; ++i)
        if (rows[i].sound) numbers.insert(rows[i].sound);
    std::set<std::string> unique;
    for (UINT number : numbers) {
        char text[MAX_PATH] = {};
        // A number without text names no sound.
        if (LoadStringA(plugin, number, text, sizeof text) > 0) unique.insert(text);
    }
    FreeLibrary(plugin);
    names->assign(unique.begin(), unique.end());
    return names->empty() ? "the status window library " + pluginFile + " names no sounds" : std::string();
}

std::string writeChime(const std::string& dosPath, const std::string& name, int number) {
    constexpr uint32_t kRate = 11025;
    constexpr double kPi = 3.14159265358979323846;
    // Two notes; the job sounds rise, falling ones are the printer's calls for help.
    double first = 523.25, second = 659.25;
    if (name == "nstart.wav")
        first = 523.25, second = 783.99;
    else if (name == "nresume.wav")
        first = 587.33, second = 783.99;
    else if (name == "ndone.wav")
        first = 783.99, second = 1046.5;
    else if (name == "nstop.wav")
        first = 659.25, second = 440.0;
    else {
        first = 392.0 * std::pow(2.0, number / 12.0);
        second = first * 0.75;
    }
    std::string samples;
    for (double freq : {first, second}) {
        const uint32_t n = kRate * 3 / 20;  // 150 ms a note
        for (uint32_t i = 0; i < n; ++i) {
            double fade = 1.0 - double(i) / n;
            double v = std::sin(2 * kPi * freq * i / kRate) * fade * 0.4;
            putU16(samples, uint16_t(int16_t(std::lround(v * 32767))));
        }
    }
    std::string wav = "RIFF";
    putU32(wav, uint32_t(36 + samples.size()));
    wav += "WAVEfmt ";
    putU32(wav, 16);
    putU16(wav, 1);  // PCM
    putU16(wav, 1);  // mono
    putU32(wav, kRate);
    putU32(wav, kRate * 2);
    putU16(wav, 2);
    putU16(wav, 16);
    wav += "data";
    putU32(wav, uint32_t(samples.size()));
    wav += samples;

    fs::path path = hostPath(dosPath);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(wav.data(), std::streamsize(wav.size()));
    return out ? std::string() : "cannot write " + path.string();
}

std::string addSimulatedPrinters() {
    using stathub::Bin;
    for (const DemoPrinter& p : demoPrinters()) {
        stathub::sim::PrinterSpec spec;
        spec.name = p.name;
        spec.model = "ZOK Quillmark 450";
        spec.port = p.port;
        spec.location = p.location;
        // Hopper 1 is the standard one; hopper 2 a 250-sheet one; all hold A4 (9).
        spec.bins = {Bin{1, 1, 9, 100}, Bin{2, 2, 9, 100}, Bin{2001, 2001, 9, 254}};
        if (p.kind == DemoKind::Network) {
            spec.computer = kDemoServer;
            spec.portBits = 0x8;  // reached over the network
        }
        if (p.kind == DemoKind::Duplex) {
            spec.bins = {Bin{1, 1, 9, 100}, Bin{2, 2, 9, 100}, Bin{3, 3, 9, 100}, Bin{2001, 2001, 9, 254}};
            spec.options = {stathub::Option{1, 1}};  // the duplex unit
            spec.memory = 8192;
        }
        LONG rc = stathub::sim::addPrinter(spec);
        if (rc != 0) return "cannot simulate the printer " + p.name + " (code " + std::to_string(rc) + ")";
    }
    return {};
}

}  // namespace inkw_install

namespace inkw_install {

const OtherPrinter& otherMakersPrinter() {
    static const OtherPrinter p{"Kestrel LP-700",
                                "Kestrel LP-700",
                                "LPT3:",
                                inkw::cp932::fromUtf8("1階 経理部"),
                                inkw::cp932::fromUtf8("他社製のページプリンタ"),
                                "C:\\Program Files\\Kestrel\\LP700.ICO"};
    return p;
}

namespace {

// A small picture of a printer of another make: a dark blue body with a paper sheet on top and
// an amber lamp, on a transparent ground.
std::string iconImage(int n) {
    auto inside = [&](int x, int y, double x0, double y0, double x1, double y1) {
        return x >= x0 * n && x < x1 * n && y >= y0 * n && y < y1 * n;
    };
    std::string xorBits, andBits;
    const int andStride = ((n + 31) / 32) * 4;
    for (int row = n - 1; row >= 0; --row) {  // bottom-up
        std::string mask(std::size_t(andStride), '\0');
        for (int x = 0; x < n; ++x) {
            uint32_t colour = 0;
            bool opaque = true;
            if (inside(x, row, 0.28, 0.08, 0.72, 0.40))
                colour = 0xFFFFFF;  // the sheet
            else if (inside(x, row, 0.62, 0.62, 0.74, 0.70))
                colour = 0xF0A020;  // the lamp
            else if (inside(x, row, 0.08, 0.36, 0.92, 0.84))
                colour = inside(x, row, 0.08, 0.36, 0.92, 0.42) ? 0x101830 : 0x284878;
            else
                opaque = false;
            if (opaque && (x == int(0.08 * n) || x == int(0.92 * n) - 1)) colour = 0x101830;
            xorBits += char(colour & 0xFF);
            xorBits += char((colour >> 8) & 0xFF);
            xorBits += char((colour >> 16) & 0xFF);
            if (!opaque) mask[std::size_t(x / 8)] = char(mask[std::size_t(x / 8)] | (0x80 >> (x % 8)));
        }
        andBits += mask;
    }
    std::string out;
    putU32(out, 40);
    putU32(out, uint32_t(n));
    putU32(out, uint32_t(n * 2));
    putU16(out, 1);
    putU16(out, 24);
    putU32(out, 0);
    putU32(out, uint32_t(xorBits.size() + andBits.size()));
    for (int i = 0; i < 4; ++i) putU32(out, 0);
    return out + xorBits + andBits;
}

}  // namespace

std::string writeOtherMakersIcon() {
    const int sizes[] = {32, 16};
    std::string head, images;
    putU16(head, 0);
    putU16(head, 1);
    putU16(head, 2);
    uint32_t offset = 6 + 16 * 2;
    for (int n : sizes) {
        std::string image = iconImage(n);
        head += char(n);
        head += char(n);
        head += '\0';
        head += '\0';
        putU16(head, 1);
        putU16(head, 24);
        putU32(head, uint32_t(image.size()));
        putU32(head, offset + uint32_t(images.size()));
        images += image;
    }
    fs::path path = hostPath(otherMakersPrinter().iconPath);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string file = head + images;
    out.write(file.data(), std::streamsize(file.size()));
    return out ? std::string() : "cannot write " + path.string();
}

std::string addSpoolFiles() {
    using inkw::cp932::fromUtf8;
    struct Kept {
        const char* name;
        const char* owner;
        LONG pages;
        bool reprintable;
    } kept[] = {
        {"月次報告書.doc", "taro", 12, true},
        {"会議資料.ppt", "hanako", 8, true},
        {"請求書 12月.xls", "hanako", 3, true},
        {"社内報.pdf", "taro", 24, false},
    };
    const std::string printer = demoPrinters().front().name;
    for (const Kept& k : kept)
        if (LONG rc = stathub::sim::addSpoolFile(printer, fromUtf8(k.name), k.owner, k.pages, k.reprintable))
            return "cannot keep " + fromUtf8(k.name) + " in the private spool (code " + std::to_string(rc) +
                   ")";
    return {};
}

}  // namespace inkw_install
