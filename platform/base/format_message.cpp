// FormatMessageA: the texts of the system's error codes and the formatting of message texts.
// The system texts are the documented English ones; a request for another language finds none.
#include <windows.h>
#include <base/barrier.h>

#include <cstdarg>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Turns a message into finished text in three steps: choose the source, expand its escapes and
// inserts, then hand the result over. The source is either the caller's string or a row of the
// system table found by code. The expansion builds a complete std::string before the caller's
// buffer is touched, so a failure part-way leaves that buffer unwritten. Failures set the last
// error and return 0; success returns the length without the terminating null.
struct SystemText {
    // Either a plain Win32 code or a full HRESULT. Rows are matched by equality from the top, so
    // their order carries no meaning.
    DWORD code;
    const char* text;  // as the message file holds it: each line ends with "\r\n"
};

// The codes the platform answers and the suite's programs meet, with their documented texts.
constexpr SystemText kSystemTexts[] = {
    {0, "The operation completed successfully.\r\n"},
    {1, "Incorrect function.\r\n"},
    {2, "The system cannot find the file specified.\r\n"},
    {3, "The system cannot find the path specified.\r\n"},
    {4, "The system cannot open the file.\r\n"},
    {5, "Access is denied.\r\n"},
    {6, "The handle is invalid.\r\n"},
    {8, "Not enough memory resources are available to process this command.\r\n"},
    {13, "The data is invalid.\r\n"},
    {14, "Not enough memory resources are available to complete this operation.\r\n"},
    {18, "There are no more files.\r\n"},
    {19, "The media is write protected.\r\n"},
    {29, "The system cannot write to the specified device.\r\n"},
    {30, "The system cannot read from the specified device.\r\n"},
    {31, "A device attached to the system is not functioning.\r\n"},
    {32, "The process cannot access the file because it is being used by another process.\r\n"},
    {38, "Reached the end of the file.\r\n"},
    {50, "The request is not supported.\r\n"},
    {53, "The network path was not found.\r\n"},
    {65, "Network access is denied.\r\n"},
    {67, "The network name cannot be found.\r\n"},
    {80, "The file exists.\r\n"},
    {87, "The parameter is incorrect.\r\n"},
    {109, "The pipe has been ended.\r\n"},
    {110, "The system cannot open the device or file specified.\r\n"},
    {111, "The file name is too long.\r\n"},
    {112, "There is not enough space on the disk.\r\n"},
    {120, "This function is not supported on this system.\r\n"},
    {122, "The data area passed to a system call is too small.\r\n"},
    {123, "The filename, directory name, or volume label syntax is incorrect.\r\n"},
    {124, "The system call level is not correct.\r\n"},
    {126, "The specified module could not be found.\r\n"},
    {127, "The specified procedure could not be found.\r\n"},
    {160, "One or more arguments are not correct.\r\n"},
    {161, "The specified path is invalid.\r\n"},
    {170, "The requested resource is in use.\r\n"},
    {183, "Cannot create a file when that file already exists.\r\n"},
    {193, "%1 is not a valid Win32 application.\r\n"},
    {203, "The system could not find the environment option that was entered.\r\n"},
    {206, "The filename or extension is too long.\r\n"},
    {232, "The pipe is being closed.\r\n"},
    {234, "More data is available.\r\n"},
    {259, "No more data is available.\r\n"},
    {267, "The directory name is invalid.\r\n"},
    {288, "Attempt to release mutex not owned by caller.\r\n"},
    {317, "The system cannot find message text for message number 0x%1 in the message file for %2.\r\n"},
    {487, "Attempt to access invalid address.\r\n"},
    {534, "Arithmetic result exceeded 32 bits.\r\n"},
    {995,
     "The I/O operation has been aborted because of either a thread exit or an application request.\r\n"},
    {998, "Invalid access to memory location.\r\n"},
    {1004, "Invalid flags.\r\n"},
    {1009, "The configuration registry database is corrupt.\r\n"},
    {1010, "The configuration registry key is invalid.\r\n"},
    {1011, "The configuration registry key could not be opened.\r\n"},
    {1012, "The configuration registry key could not be read.\r\n"},
    {1013, "The configuration registry key could not be written.\r\n"},
    {1015,
     "The registry is corrupted. The structure of one of the files containing registry data is corrupted, or "
     "the system's memory image of the file is corrupted, or the file could not be recovered because the "
     "alternate copy or log was absent or corrupted.\r\n"},
    {1016,
     "An I/O operation initiated by the registry failed unrecoverably. The registry could not read in, or "
     "write "
     "out, or flush, one of the files that contain the system's image of the registry.\r\n"},
    {1018, "Illegal operation attempted on a registry key that has been marked for deletion.\r\n"},
    {1021, "Cannot create a stable subkey under a volatile parent key.\r\n"},
    {1060, "The specified service does not exist as an installed service.\r\n"},
    {1114, "A dynamic link library (DLL) initialization routine failed.\r\n"},
    {1155, "No application is associated with the specified file for this operation.\r\n"},
    {1168, "Element not found.\r\n"},
    {1200, "The specified device name is invalid.\r\n"},
    {1203,
     "The network path was either typed incorrectly, does not exist, or the network provider is not "
     "currently available. Please try retyping the path or contact your network administrator.\r\n"},
    {1204, "The specified network provider name is invalid.\r\n"},
    {1207, "Cannot enumerate a noncontainer.\r\n"},
    {1208, "An extended error has occurred.\r\n"},
    {1210, "The format of the specified computer name is invalid.\r\n"},
    {1215, "The format of the specified share name is invalid.\r\n"},
    {1222, "The network is not present or not started.\r\n"},
    {1223, "The operation was canceled by the user.\r\n"},
    {1326, "The user name or password is incorrect.\r\n"},
    {1400, "Invalid window handle.\r\n"},
    {1401, "Invalid menu handle.\r\n"},
    {1407, "Cannot find window class.\r\n"},
    {1410, "Class already exists.\r\n"},
    {1411, "Class does not exist.\r\n"},
    {1412, "Class still has open windows.\r\n"},
    {1413, "Invalid index.\r\n"},
    {1420, "Window is not a dialog window.\r\n"},
    {1421, "Control ID not found.\r\n"},
    {1460, "This operation returned because the timeout period expired.\r\n"},
    {1795, "The specified printer driver is already installed.\r\n"},
    {1796, "The specified port is unknown.\r\n"},
    {1797, "The printer driver is unknown.\r\n"},
    {1798, "The print processor is unknown.\r\n"},
    {1799, "The specified separator file is invalid.\r\n"},
    {1800, "The specified priority is invalid.\r\n"},
    {1801, "The printer name is invalid.\r\n"},
    {1802, "The printer already exists.\r\n"},
    {1803, "The printer command is invalid.\r\n"},
    {1804, "The specified datatype is invalid.\r\n"},
    {1805, "The environment specified is invalid.\r\n"},
    {1812, "The specified image file did not contain a resource section.\r\n"},
    {1813, "The specified resource type cannot be found in the image file.\r\n"},
    {1814, "The specified resource name cannot be found in the image file.\r\n"},
    {1815, "The specified resource language ID cannot be found in the image file.\r\n"},
    {1816, "Not enough quota is available to process this command.\r\n"},
    {1906, "The state of the printer is invalid.\r\n"},
    {3000, "The specified print monitor is unknown.\r\n"},
    {3001, "The specified printer driver is currently in use.\r\n"},
    {3002, "The spool file was not found.\r\n"},
    {3004, "The specified print monitor has already been installed.\r\n"},
    {3006, "The specified print processor has already been installed.\r\n"},
    // HRESULTs of COM and the type libraries that are not Win32 codes in disguise.
    {0x80004001, "Not implemented\r\n"},
    {0x80004002, "No such interface supported\r\n"},
    {0x80004003, "Invalid pointer\r\n"},
    {0x80004004, "Operation aborted\r\n"},
    {0x80004005, "Unspecified error\r\n"},
    {0x8000FFFF, "Catastrophic failure\r\n"},
    {0x80040110, "Class does not support aggregation (or class object is remote)\r\n"},
    {0x80040111, "ClassFactory cannot supply requested class\r\n"},
    {0x80040154, "Class not registered\r\n"},
    {0x800401F0, "CoInitialize has not been called.\r\n"},
    {0x800401F8, "DLL for class not found\r\n"},
    {0x800401F9, "Error in the DLL\r\n"},
    {0x80010106, "Cannot change thread mode after it is set.\r\n"},
    {0x8002801C, "Error accessing the OLE registry.\r\n"},
    {0x8002802B, "Element not found.\r\n"},
    {0x80029C4A, "Error loading type library/DLL.\r\n"},
    {0x800288C5, "Old format or invalid type library.\r\n"},
    {0x80028019, "Old format or invalid type library.\r\n"},
};

// Looks for the exact code first, so an HRESULT with a row of its own uses that row. Returns null
// when neither search finds one.
const char* systemText(DWORD code) {
    for (const SystemText& t : kSystemTexts)
        if (t.code == code) return t.text;
    // HRESULT_FROM_WIN32: an error of the Win32 facility has the Win32 code's text.
    if ((code & 0xFFFF0000u) == 0x80070000u) {
        // For example, 0x80070005 has the upper half 0x8007 and the lower half 5, so it gets the
        // text of code 5, "Access is denied."
        DWORD win32 = code & 0xFFFFu;
        for (const SystemText& t : kSystemTexts)
            if (t.code == win32) return t.text;
    }
    return nullptr;
}

// The inserts, from an array of pointer-sized values or from the caller's argument list. Only
// string inserts are built, so the list is read as strings up to the highest insert the text uses.
class Inserts {
public:
    // Collects the caller's arguments before expansion starts, because a va_list can only be read
    // forwards while a text may use its inserts in any order or more than once. "%2 %1 %2" has the
    // highest insert 2, so two arguments are read and then picked by number.
    Inserts(std::string_view text, DWORD flags, va_list* args)
        : array_(flags & FORMAT_MESSAGE_ARGUMENT_ARRAY), args_(args) {
        // An argument array can be indexed directly, and a null args means there is nothing to
        // read.
        if (!args_ || array_) return;
        unsigned highest = 0;
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != '%') continue;
            // Stepping over the character after '%' keeps "%%1" from counting as insert 1: the
            // second '%' is consumed here as part of the escape.
            char e = text[++i];
            if (e < '1' || e > '9') continue;
            unsigned n = unsigned(e - '0');
            // At most two digits belong to a number. This must stay in step with the parsing in
            // expand, since text() indexes the collected list with the number found there and does
            // no range check.
            if (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9')
                n = n * 10 + unsigned(text[++i] - '0');
            if (n > highest) highest = n;
        }
        // Numbers the text skips are read as well: a text with only "%3" still takes three
        // arguments, because the third cannot be reached without passing the first two. Each
        // argument must therefore be a string pointer.
        for (unsigned n = 0; n < highest; ++n) listed_.push_back(va_arg(*args_, const char*));
    }
    // False when the caller gave no arguments or when inserts are ignored, as expand then passes
    // null.
    bool available() const { return args_ != nullptr; }
    // n counts from 1, so "%1" takes element 0. A null string pointer yields "(null)" instead of
    // being dereferenced.
    std::string text(unsigned n) const {
        const char* s = array_ ? reinterpret_cast<const char*>(reinterpret_cast<DWORD_PTR*>(args_)[n - 1])
                               : listed_[n - 1];
        return s ? s : "(null)";
    }

private:
    bool array_;
    // In array mode this points to an array of pointer-sized values and is cast before use;
    // otherwise it is the caller's real argument list.
    va_list* args_;
    std::vector<const char*> listed_;
};

// Expands a message text by the documented escapes. False with the error code when it cannot.
bool expand(std::string_view in, DWORD flags, va_list* args, std::string* out, DWORD* error) {
    const bool ignoreInserts = flags & FORMAT_MESSAGE_IGNORE_INSERTS;
    // The low byte of the flags is not a flag but a line width. Zero keeps the text's line breaks
    // and the full mask joins its lines; the values between ask for wrapping.
    const DWORD width = flags & FORMAT_MESSAGE_MAX_WIDTH_MASK;
    if (width != 0 && width != FORMAT_MESSAGE_MAX_WIDTH_MASK) {
        // Wrapping at a given width is not built.
        *error = ERROR_NOT_SUPPORTED;
        return false;
    }
    const bool joinLines = width == FORMAT_MESSAGE_MAX_WIDTH_MASK;
    // Passing null under FORMAT_MESSAGE_IGNORE_INSERTS keeps the caller's argument list from being
    // read at all.
    Inserts inserts(in, flags, ignoreInserts ? nullptr : args);
    for (std::size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        // "\r\n" counts as one break, and a lone '\r' or '\n' also counts as one. When breaks are
        // kept, each is written as "\r\n" whatever form it had.
        if (c == '\r' || c == '\n') {
            // A line break of the text itself: kept, or a blank when lines are joined.
            if (c == '\r' && i + 1 < in.size() && in[i + 1] == '\n') ++i;
            *out += joinLines ? " " : "\r\n";
            continue;
        }
        // A '%' at the very end has nothing to escape and is copied like an ordinary character.
        if (c != '%' || i + 1 >= in.size()) {
            *out += c;
            continue;
        }
        // Only the '%' is copied here and the next pass copies what follows, so "%1" stays "%1"
        // and "%n" stays "%n". Line breaks are handled above this test, so they are still joined
        // or normalized when inserts are ignored.
        if (ignoreInserts) {
            // Nothing is interpreted; the text stands as it is.
            *out += c;
            continue;
        }
        char e = in[++i];
        if (e >= '1' && e <= '9') {
            unsigned n = unsigned(e - '0');
            // A third digit is ordinary text: "%123" is insert 12 followed by "3".
            if (i + 1 < in.size() && in[i + 1] >= '0' && in[i + 1] <= '9')
                n = n * 10 + unsigned(in[++i] - '0');
            // Only the string form of an insert is built ("%1" and "%1!s!").
            if (i + 1 < in.size() && in[i + 1] == '!') {
                // In "%1!s!" the opening '!' is at index 2, so the search starts at 3 and finds
                // the closing one at 4, leaving "s" between them. An opening '!' with no partner
                // is an error, not literal text; a literal one after an insert is written "%!".
                std::size_t close = in.find('!', i + 2);
                if (close == std::string_view::npos) {
                    *error = ERROR_INVALID_PARAMETER;
                    return false;
                }
                if (in.substr(i + 2, close - i - 2) != "s") {
                    *error = ERROR_NOT_SUPPORTED;
                    return false;
                }
                // Leaves i on the closing '!', so the loop's own increment moves to the character
                // after it.
                i = close;
            }
            // Tested only when an insert is really met, so texts without inserts need no
            // arguments. Code 193 begins with "%1" and fails here when the caller passes neither
            // arguments nor FORMAT_MESSAGE_IGNORE_INSERTS.
            if (!inserts.available()) {
                *error = ERROR_INVALID_PARAMETER;
                return false;
            }
            *out += inserts.text(n);
            continue;
        }
        switch (e) {
            case '0':
                // Counts as success: what has been built so far is the whole message, and anything
                // after "%0" is dropped.
                return true;  // the text ends here, without a line break
            // Breaks written as "%n" survive line joining, because only raw breaks in the text go
            // through the branch that replaces them with a blank.
            case 'n':
                *out += "\r\n";
                break;
            case 'r':
                *out += '\r';
                break;
            case 't':
                *out += '\t';
                break;
            case ' ':
                *out += ' ';
                break;
            default:
                *out += e;
                break;  // "%%", "%.", "%!" and any other character stand for themselves
        }
    }
    return true;
}

// Looks only at the primary language, so each regional form of English passes: 0x0409 and 0x0809
// both have the primary language 9. Zero is neutral and passes too, while 0x0411 gives 0x11 and is
// refused.
bool englishOrNeutral(DWORD language) {
    WORD primary = PRIMARYLANGID(LANGIDFROMLCID(language));
    return primary == LANG_NEUTRAL || primary == LANG_ENGLISH;
}

}  // namespace

// FORMAT_MESSAGE_FROM_STRING takes precedence over the system and module flags when they are
// combined, and the message and language ids are then not looked at.
extern "C" DWORD WINAPI FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId,
                                       LPSTR lpBuffer, DWORD nSize, va_list* Arguments) {
    return inkw::barrier::lastError("FormatMessageA", DWORD(0), [&]() -> DWORD {
        // Needed in both output modes: it is either the destination itself or, with
        // FORMAT_MESSAGE_ALLOCATE_BUFFER, the address of the pointer that receives the new block.
        if (!lpBuffer) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        std::string_view source;
        if (dwFlags & FORMAT_MESSAGE_FROM_STRING) {
            if (!lpSource) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
            // The view's length is found by scanning for the terminating null, so the caller's
            // string must have one.
            source = static_cast<const char*>(lpSource);
        } else if (dwFlags & (FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_FROM_HMODULE)) {
            // Modules carry no message tables here (the resource compiler makes none), so a message
            // is looked for among the system's own when FROM_SYSTEM allows it.
            if (!(dwFlags & FORMAT_MESSAGE_FROM_SYSTEM)) {
                SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
                return 0;
            }
            // The language is checked before the code, so an unknown code asked for in another
            // language reports the language error.
            if (!englishOrNeutral(dwLanguageId)) {
                SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
                return 0;
            }
            const char* text = systemText(dwMessageId);
            if (!text) {
                SetLastError(ERROR_MR_MID_NOT_FOUND);
                return 0;
            }
            source = text;
        } else {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }

        std::string out;
        DWORD error = ERROR_SUCCESS;
        // expand may already have appended part of the text when it fails; out is simply
        // discarded.
        if (!expand(source, dwFlags, Arguments, &out, &error)) {
            SetLastError(error);
            return 0;
        }
        if (dwFlags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
            // Here nSize is a minimum, not a limit. A 3-character message needs 4 bytes, so nSize
            // 2 allocates 4 and nSize 100 allocates 100.
            SIZE_T bytes = out.size() + 1 > nSize ? out.size() + 1 : nSize;
            // LMEM_FIXED makes the handle equal to the data address, so it can be given out as a
            // string pointer. The caller owns the block and releases it with LocalFree.
            HLOCAL memory = LocalAlloc(LMEM_FIXED, bytes);
            if (!memory) {
                SetLastError(ERROR_NOT_ENOUGH_MEMORY);
                return 0;
            }
            std::memcpy(memory, out.c_str(), out.size() + 1);
            *reinterpret_cast<LPSTR*>(lpBuffer) = static_cast<LPSTR>(memory);
            return DWORD(out.size());
        }
        // The terminating null must fit as well: 5 characters need nSize of at least 6. Nothing is
        // truncated; a buffer that is too small is left untouched.
        if (out.size() + 1 > nSize) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        std::memcpy(lpBuffer, out.c_str(), out.size() + 1);
        return DWORD(out.size());
    });
}
