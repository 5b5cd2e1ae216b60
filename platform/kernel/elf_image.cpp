// ELF headers checked against the file's size, so that a damaged library is refused with an
// error instead of being mapped and faulting on a page past the end of the file.
#include "elf_image.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include <winerror.h>

namespace inkw::kernel {
namespace {

// The class and machine this process runs as.
constexpr unsigned char kOwnClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
#if defined(__x86_64__)
constexpr uint16_t kOwnMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kOwnMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr uint16_t kOwnMachine = EM_386;
#else
#error "the machine of this build is not listed"
#endif
using Ehdr = std::conditional_t<sizeof(void*) == 8, Elf64_Ehdr, Elf32_Ehdr>;
using Phdr = std::conditional_t<sizeof(void*) == 8, Elf64_Phdr, Elf32_Phdr>;
using Shdr = std::conditional_t<sizeof(void*) == 8, Elf64_Shdr, Elf32_Shdr>;

// Headers are small: a table beyond this many entries is not one a linker wrote.
constexpr size_t kMaxEntries = 65535;

class Image {
public:
    explicit Image(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat st {};
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode))
            size_ = static_cast<uint64_t>(st.st_size);
    }
    ~Image() {
        if (fd_ >= 0) ::close(fd_);
    }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    bool opened() const { return fd_ >= 0; }
    bool within(uint64_t offset, uint64_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }
    bool read(uint64_t offset, void* out, size_t length) const {
        return within(offset, length) &&
               ::pread(fd_, out, length, static_cast<off_t>(offset)) == static_cast<ssize_t>(length);
    }

    DWORD check() {
        if (!opened()) return ERROR_FILE_NOT_FOUND;
        if (!read(0, &header_, sizeof header_)) return ERROR_BAD_EXE_FORMAT;
        const unsigned char* id = header_.e_ident;
        if (std::memcmp(id, ELFMAG, SELFMAG) != 0 || id[EI_CLASS] != kOwnClass ||
            id[EI_DATA] != ELFDATA2LSB || id[EI_VERSION] != EV_CURRENT || header_.e_machine != kOwnMachine ||
            header_.e_type != ET_DYN)
            return ERROR_BAD_EXE_FORMAT;
        if (header_.e_phentsize != sizeof(Phdr) || header_.e_phnum == 0 || header_.e_phnum > kMaxEntries ||
            !within(header_.e_phoff, uint64_t{header_.e_phnum} * sizeof(Phdr)))
            return ERROR_BAD_EXE_FORMAT;
        std::vector<Phdr> segments(header_.e_phnum);
        if (!read(header_.e_phoff, segments.data(), segments.size() * sizeof(Phdr)))
            return ERROR_BAD_EXE_FORMAT;
        for (const Phdr& p : segments)
            if (p.p_type == PT_LOAD && !within(p.p_offset, p.p_filesz)) return ERROR_BAD_EXE_FORMAT;
        if (header_.e_shoff != 0) {
            if (header_.e_shentsize != sizeof(Shdr) || header_.e_shnum > kMaxEntries ||
                !within(header_.e_shoff, uint64_t{header_.e_shnum} * sizeof(Shdr)))
                return ERROR_BAD_EXE_FORMAT;
        }
        return ERROR_SUCCESS;
    }

    // Checks only what finding a section name needs; an executable (ET_EXEC) is read too.
    bool hasSection(std::string_view name) {
        if (!opened() || !read(0, &header_, sizeof header_) ||
            std::memcmp(header_.e_ident, ELFMAG, SELFMAG) != 0 || header_.e_ident[EI_CLASS] != kOwnClass ||
            header_.e_shoff == 0 || header_.e_shentsize != sizeof(Shdr) || header_.e_shnum > kMaxEntries ||
            header_.e_shstrndx >= header_.e_shnum)
            return false;
        std::vector<Shdr> sections(header_.e_shnum);
        if (!read(header_.e_shoff, sections.data(), sections.size() * sizeof(Shdr))) return false;
        const Shdr& names = sections[header_.e_shstrndx];
        if (names.sh_size > (1u << 24) || !within(names.sh_offset, names.sh_size)) return false;
        std::string table(names.sh_size, '\0');
        if (!read(names.sh_offset, table.data(), table.size())) return false;
        for (const Shdr& s : sections) {
            if (s.sh_name >= table.size()) continue;
            const char* n = table.c_str() + s.sh_name;
            if (std::string_view(n, ::strnlen(n, table.size() - s.sh_name)) == name) return true;
        }
        return false;
    }

private:
    int fd_ = -1;
    uint64_t size_ = 0;
    Ehdr header_{};
};

}  // namespace

DWORD checkLoadableImage(const std::string& path) { return Image(path).check(); }

bool imageHasSection(const std::string& path, std::string_view name) { return Image(path).hasSection(name); }

}  // namespace inkw::kernel
