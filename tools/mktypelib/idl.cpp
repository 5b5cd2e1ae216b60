// mktypelib's compiler: lexer, parser and the writer of the image.
#include "idl.h"

#include <cctype>
#include <cstring>
#include <map>
#include <set>

namespace mktypelib {
namespace {

// The values the image carries, as the type library interfaces name them.
constexpr uint16_t kKindInterface = 3, kKindDispatch = 4, kKindCoclass = 5;
constexpr uint16_t kFlagAppObject = 0x1, kFlagCanCreate = 0x2, kFlagLicensed = 0x4, kFlagHidden = 0x10,
                   kFlagControl = 0x20, kFlagDual = 0x40, kFlagNonExtensible = 0x80,
                   kFlagOleAutomation = 0x100, kFlagRestricted = 0x200, kFlagAggregatable = 0x400,
                   kFlagDispatchable = 0x1000;
constexpr uint16_t kLibRestricted = 0x1, kLibControl = 0x2, kLibHidden = 0x4;
constexpr int32_t kImplDefault = 0x1, kImplSource = 0x2, kImplRestricted = 0x4;
constexpr uint16_t kInvokeFunc = 1, kInvokeGet = 2, kInvokePut = 4, kInvokePutRef = 8;
constexpr uint32_t kFirstAutoMemberId = 0x60000000;

struct Error {
    int line;
    std::string message;
};

[[noreturn]] void fail(int line, std::string message) { throw Error{line, std::move(message)}; }

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0, data3 = 0;
    uint8_t data4[8] = {};
    bool operator<(const Guid& o) const { return std::memcmp(this, &o, sizeof *this) < 0; }
};

// ---- Lexer ------------------------------------------------------------------------------

enum class Tok { End, Ident, Number, String, Punct };

struct Token {
    Tok kind = Tok::End;
    std::string text;
    int line = 1;
};

class Lexer {
public:
    explicit Lexer(std::string_view src) : s_(src) {}

    Token next() {
        skipSpace();
        Token t;
        t.line = line_;
        if (pos_ >= s_.size()) return t;
        char c = s_[pos_];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t start = pos_;
            while (pos_ < s_.size() &&
                   (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_'))
                ++pos_;
            t.kind = Tok::Ident;
            t.text = std::string(s_.substr(start, pos_ - start));
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '-' && pos_ + 1 < s_.size() &&
                    std::isdigit(static_cast<unsigned char>(s_[pos_ + 1])))) {
            size_t start = pos_++;
            while (pos_ < s_.size() && std::isalnum(static_cast<unsigned char>(s_[pos_]))) ++pos_;
            t.kind = Tok::Number;
            t.text = std::string(s_.substr(start, pos_ - start));
        } else if (c == '"') {
            t.kind = Tok::String;
            t.text = quoted();
        } else {
            ++pos_;
            t.kind = Tok::Punct;
            t.text = std::string(1, c);
        }
        return t;
    }

    // The raw text up to the parenthesis that closes the one just read (quotes and nested
    // parentheses kept), the closing parenthesis consumed.
    std::string rawArgument() {
        int depth = 0;
        std::string out;
        int startLine = line_;
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            if (c == '"') {
                out += '"' + quoted() + '"';
                continue;
            }
            ++pos_;
            if (c == '\n') ++line_;
            if (c == '(') ++depth;
            if (c == ')' && depth-- == 0) return out;
            out += c;
        }
        fail(startLine, "missing ')'");
    }

    int line() const { return line_; }

private:
    void skipSpace() {
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            if (c == '\n') {
                ++line_, ++pos_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
            } else if (s_.substr(pos_, 2) == "//") {
                while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
            } else if (s_.substr(pos_, 2) == "/*") {
                int start = line_;
                size_t end = s_.find("*/", pos_ + 2);
                if (end == std::string_view::npos) fail(start, "comment is not closed");
                for (size_t i = pos_; i < end; ++i) line_ += s_[i] == '\n';
                pos_ = end + 2;
            } else {
                return;
            }
        }
    }

    // A string literal at pos_: its text with \" \\ \n \t resolved.
    std::string quoted() {
        int start = line_;
        ++pos_;
        std::string out;
        while (pos_ < s_.size() && s_[pos_] != '"') {
            char c = s_[pos_++];
            if (c == '\n') fail(start, "string is not closed on its line");
            if (c == '\\' && pos_ < s_.size()) {
                char e = s_[pos_++];
                c = e == 'n' ? '\n' : e == 't' ? '\t' : e;
            }
            out += c;
        }
        if (pos_ >= s_.size()) fail(start, "string is not closed");
        ++pos_;
        return out;
    }

    std::string_view s_;
    size_t pos_ = 0;
    int line_ = 1;
};

// ---- Model ------------------------------------------------------------------------------

struct Attribute {
    std::string name;
    std::string argument;  // raw text inside the parentheses
    bool hasArgument = false;
    int line = 0;
};

struct Method {
    std::string name;
    uint32_t memid = 0;
    uint16_t invokeKind = kInvokeFunc;
    std::vector<std::string> params;
    int line = 0;
};

struct Impl {
    std::string interfaceName;
    int32_t flags = 0;
    int line = 0;
};

struct Type {
    uint16_t kind = kKindInterface;
    std::string name;
    Guid guid;
    uint16_t flags = 0;
    std::string doc;
    uint32_t helpContext = 0;
    uint16_t major = 0, minor = 0;
    std::string base;  // interfaces: the base named in the source
    std::vector<Impl> impls;
    std::vector<Method> methods;
    int line = 0;
};

struct Library {
    bool present = false;
    std::string name;
    Guid guid;
    uint16_t major = 0, minor = 0;
    uint32_t lcid = 0;
    uint16_t flags = 0;
    std::string doc, helpFile;
    uint32_t helpContext = 0;
    std::vector<std::string> members;  // type names, in the order the image lists them
};

// ---- Parser -----------------------------------------------------------------------------

// Interfaces that every library may derive from but none describes itself.
bool isExternalBase(const std::string& name) { return name == "IUnknown" || name == "IDispatch"; }

// The type words a method's return or parameter may use: the base and automation types, their
// common Win32 names and the interfaces every library may name. Anything else must be an
// interface or coclass of the file.
bool isKnownTypeWord(const std::string& word) {
    static const std::set<std::string> known = {
        "void",      "char",      "short",   "int",        "long",         "hyper",   "float",   "double",
        "unsigned",  "signed",    "const",   "boolean",    "byte",         "small",   "wchar_t", "__int32",
        "__int64",   "BSTR",      "VARIANT", "VARIANTARG", "VARIANT_BOOL", "HRESULT", "SCODE",   "DATE",
        "CY",        "CURRENCY",  "DECIMAL", "BOOL",       "BYTE",         "CHAR",    "WCHAR",   "WORD",
        "DWORD",     "LONG",      "ULONG",   "SHORT",      "USHORT",       "INT",     "UINT",    "LONGLONG",
        "ULONGLONG", "FLOAT",     "DOUBLE",  "LPSTR",      "LPCSTR",       "LPWSTR",  "LPCWSTR", "LPOLESTR",
        "LPCOLESTR", "OLE_COLOR", "GUID",    "IID",        "CLSID",        "REFIID",  "REFGUID", "REFCLSID",
        "IUnknown",  "IDispatch"};
    return known.count(word) != 0;
}

class Parser {
public:
    explicit Parser(std::string_view src) : lex_(src) { advance(); }

    void parseFile() {
        while (cur_.kind != Tok::End) topLevel();
        if (!lib_.present) fail(lex_.line(), "no library block");
    }

    const Library& library() const { return lib_; }
    const std::map<std::string, Type>& types() const { return types_; }

private:
    // -- tokens
    void advance() { cur_ = lex_.next(); }
    bool is(const char* text) const {
        return (cur_.kind == Tok::Punct || cur_.kind == Tok::Ident) && cur_.text == text;
    }
    bool accept(const char* text) {
        if (!is(text)) return false;
        advance();
        return true;
    }
    void expect(const char* text) {
        if (!accept(text))
            fail(cur_.line, std::string("expected '") + text + "' but found " + describe(cur_));
    }
    std::string identifier(const char* what) {
        if (cur_.kind != Tok::Ident)
            fail(cur_.line, std::string("expected ") + what + " but found " + describe(cur_));
        std::string name = cur_.text;
        advance();
        return name;
    }
    std::string stringLiteral(const char* what) {
        if (cur_.kind != Tok::String)
            fail(cur_.line, std::string("expected ") + what + " but found " + describe(cur_));
        std::string text = cur_.text;
        advance();
        return text;
    }
    static std::string describe(const Token& t) {
        switch (t.kind) {
            case Tok::End:
                return "the end of the file";
            case Tok::String:
                return "a string";
            default:
                return "'" + t.text + "'";
        }
    }

    // -- attributes
    std::vector<Attribute> attributes() {
        std::vector<Attribute> out;
        if (!is("[")) return out;
        // The argument of an attribute is read raw, so the token after '(' must not have been
        // read yet: attributes are lexed by hand from here.
        advance();
        while (!is("]")) {
            Attribute a;
            a.line = cur_.line;
            a.name = identifier("an attribute");
            if (is("(")) {
                // cur_ is '(' already read; the lexer stands right after it.
                a.argument = trim(lex_.rawArgument());
                a.hasArgument = true;
                advance();
            }
            out.push_back(std::move(a));
            if (!accept(",") && !is("]"))
                fail(cur_.line, "expected ',' or ']' in attributes but found " + describe(cur_));
        }
        advance();
        return out;
    }
    static std::string trim(std::string s) {
        size_t a = s.find_first_not_of(" \t\r\n");
        size_t b = s.find_last_not_of(" \t\r\n");
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    }
    static std::string unquote(const Attribute& a) {
        const std::string& s = a.argument;
        if (s.size() < 2 || s.front() != '"' || s.back() != '"')
            fail(a.line, a.name + " takes a string in quotes");
        std::string text = s.substr(1, s.size() - 2);
        // The reader takes strict UTF-8 of at most 65,535 bytes; anything else would make an
        // image that no one can load.
        if (!strictUtf8(text)) fail(a.line, a.name + " is not valid UTF-8 text");
        if (text.size() > 0xFFFF) fail(a.line, a.name + " is longer than 65535 bytes");
        return text;
    }
    static bool strictUtf8(std::string_view s) {
        for (size_t i = 0; i < s.size();) {
            auto c = static_cast<unsigned char>(s[i]);
            size_t n = c < 0x80                 ? 1
                       : c >= 0xC2 && c <= 0xDF ? 2
                       : (c & 0xF0) == 0xE0     ? 3
                       : c >= 0xF0 && c <= 0xF4 ? 4
                                                : 0;
            if (n == 0 || i + n > s.size()) return false;
            for (size_t k = 1; k < n; ++k)
                if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
            if (n > 1) {
                auto c1 = static_cast<unsigned char>(s[i + 1]);
                if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) || (c == 0xF0 && c1 < 0x90) ||
                    (c == 0xF4 && c1 >= 0x90))
                    return false;
            }
            i += n;
        }
        return true;
    }
    static uint32_t number(const Attribute& a) {
        const std::string& s = a.argument;
        if (s.empty()) fail(a.line, a.name + " takes a number");
        char* end = nullptr;
        unsigned long long v = std::strtoull(s.c_str(), &end, 0);
        if (*end || v > 0xFFFFFFFFull) {
            long long sv = std::strtoll(s.c_str(), &end, 0);
            if (*end || sv < -2147483648LL || sv > 0xFFFFFFFFLL)
                fail(a.line, a.name + " takes a number, not '" + s + "'");
            return static_cast<uint32_t>(sv);
        }
        return static_cast<uint32_t>(v);
    }
    static Guid guid(const Attribute& a) {
        std::string s = a.argument;
        if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
        static const int groups[] = {8, 4, 4, 4, 12};
        size_t at = 0;
        std::string digits;
        for (int g = 0; g < 5; ++g) {
            for (int k = 0; k < groups[g]; ++k, ++at) {
                if (at >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[at])))
                    fail(a.line, "malformed uuid '" + s + "'");
                digits += s[at];
            }
            if (g < 4 && (at >= s.size() || s[at++] != '-')) fail(a.line, "malformed uuid '" + s + "'");
        }
        if (at != s.size()) fail(a.line, "malformed uuid '" + s + "'");
        auto hex = [&](size_t from, size_t n) {
            return static_cast<uint32_t>(std::stoul(digits.substr(from, n), nullptr, 16));
        };
        Guid out;
        out.data1 = hex(0, 8);
        out.data2 = static_cast<uint16_t>(hex(8, 4));
        out.data3 = static_cast<uint16_t>(hex(12, 4));
        for (int k = 0; k < 8; ++k) out.data4[k] = static_cast<uint8_t>(hex(16 + 2 * k, 2));
        return out;
    }
    static void version(const Attribute& a, uint16_t* major, uint16_t* minor) {
        const std::string& s = a.argument;
        size_t dot = s.find('.');
        auto part = [&](const std::string& p) {
            if (p.empty() || p.size() > 5 || p.find_first_not_of("0123456789") != std::string::npos)
                fail(a.line, "malformed version '" + s + "' (major.minor)");
            unsigned long v = std::stoul(p);
            if (v > 0xFFFF) fail(a.line, "version part too large in '" + s + "'");
            return static_cast<uint16_t>(v);
        };
        *major = part(dot == std::string::npos ? s : s.substr(0, dot));
        *minor = dot == std::string::npos ? 0 : part(s.substr(dot + 1));
    }
    static void onlyKnown(const std::vector<Attribute>& attrs, const char* where,
                          std::initializer_list<const char*> known) {
        for (const Attribute& a : attrs) {
            bool ok = false;
            for (const char* k : known) ok = ok || a.name == k;
            if (!ok) fail(a.line, "attribute '" + a.name + "' is not supported on " + where);
        }
    }
    static const Attribute* find(const std::vector<Attribute>& attrs, const char* name) {
        for (const Attribute& a : attrs) {
            if (a.name == name) return &a;
        }
        return nullptr;
    }

    // -- items
    void topLevel() {
        if (accept("import")) {
            stringLiteral("a file name");
            while (accept(",")) stringLiteral("a file name");
            expect(";");
            return;
        }
        if (accept("cpp_quote")) {
            expect("(");
            stringLiteral("a string");
            expect(")");
            return;
        }
        int line = cur_.line;
        std::vector<Attribute> attrs = attributes();
        if (is("interface")) return interfaceItem(attrs, line, Scope::Outside);
        if (is("library")) return library(attrs, line);
        if (is("coclass")) fail(cur_.line, "coclass outside the library block");
        fail(cur_.line, "expected an interface or the library but found " + describe(cur_));
    }

    enum class Scope { Outside, Library };

    // "interface Name;" names an interface (inside the library: puts it into the library);
    // "interface Name [: Base] { ... }" defines one.
    void interfaceItem(const std::vector<Attribute>& attrs, int line, Scope scope) {
        expect("interface");
        int nameLine = cur_.line;
        std::string name = identifier("an interface name");
        if (accept(";")) {
            if (!attrs.empty()) fail(line, "attributes on a forward declaration of '" + name + "'");
            declared_.insert(name);
            if (scope == Scope::Library) referencedInLibrary_.push_back({name, nameLine});
            return;
        }
        if (types_.count(name)) fail(nameLine, "'" + name + "' is defined twice");
        Type t;
        t.kind = kKindInterface;
        t.name = name;
        t.line = nameLine;
        onlyKnown(attrs, "an interface",
                  {"uuid", "object", "dual", "oleautomation", "helpstring", "helpcontext", "pointer_default",
                   "local", "hidden", "nonextensible", "restricted", "version"});
        const Attribute* uuid = find(attrs, "uuid");
        if (!uuid) fail(line, "interface '" + name + "' has no uuid");
        t.guid = guid(*uuid);
        if (find(attrs, "dual")) t.flags |= kFlagDual | kFlagOleAutomation;
        if (find(attrs, "oleautomation")) t.flags |= kFlagOleAutomation;
        if (find(attrs, "hidden")) t.flags |= kFlagHidden;
        if (find(attrs, "nonextensible")) t.flags |= kFlagNonExtensible;
        if (find(attrs, "restricted")) t.flags |= kFlagRestricted;
        if (auto* a = find(attrs, "helpstring")) t.doc = unquote(*a);
        if (auto* a = find(attrs, "helpcontext")) t.helpContext = number(*a);
        if (auto* a = find(attrs, "version")) version(*a, &t.major, &t.minor);
        if (accept(":")) {
            t.base = identifier("a base interface");
            if (t.base == "IDispatch") t.flags |= kFlagDispatchable;
        } else if (t.flags & kFlagDual) {
            fail(nameLine, "dual interface '" + name + "' must derive from IDispatch");
        }
        expect("{");
        std::map<std::string, uint32_t> autoIds;
        while (!accept("}")) t.methods.push_back(method(t, autoIds));
        accept(";");
        types_[name] = std::move(t);
        order_.push_back(name);
        if (scope == Scope::Library) referencedInLibrary_.push_back({name, nameLine});
    }

    Method method(const Type& owner, std::map<std::string, uint32_t>& autoIds) {
        int line = cur_.line;
        std::vector<Attribute> attrs = attributes();
        onlyKnown(attrs, "a method",
                  {"id", "propget", "propput", "propputref", "helpstring", "helpcontext", "hidden",
                   "restricted", "local", "vararg", "source", "bindable", "requestedit", "displaybind",
                   "defaultbind", "nonbrowsable"});
        // The return type and the name: identifiers and '*' up to '('; the last identifier names it.
        std::string name;
        int nameLine = line;
        while (!is("(")) {
            if (cur_.kind == Tok::Ident) {
                if (!name.empty()) typeWords_.push_back({name, nameLine});
                name = cur_.text;
                nameLine = cur_.line;
            } else if (!is("*")) {
                fail(cur_.line, "expected a method but found " + describe(cur_));
            }
            advance();
        }
        if (name.empty()) fail(cur_.line, "method without a name");
        Method m;
        m.name = name;
        m.line = nameLine;
        if (find(attrs, "propget")) m.invokeKind = kInvokeGet;
        if (find(attrs, "propput")) m.invokeKind = kInvokePut;
        if (find(attrs, "propputref")) m.invokeKind = kInvokePutRef;
        for (const Method& other : owner.methods) {
            if (other.name == name && other.invokeKind == m.invokeKind)
                fail(nameLine, "method '" + name + "' is declared twice in '" + owner.name + "'");
        }
        if (auto* a = find(attrs, "id")) {
            m.memid = number(*a);
        } else if (auto it = autoIds.find(name); it != autoIds.end()) {
            m.memid = it->second;
        } else {
            m.memid = kFirstAutoMemberId + static_cast<uint32_t>(autoIds.size());
        }
        autoIds.emplace(name, m.memid);
        expect("(");
        if (is("void")) {
            advance();
            if (!is(")")) parameterAfterType(&m, "void");
        }
        while (!accept(")")) {
            if (!m.params.empty() && !accept(","))
                fail(cur_.line, "expected ',' or ')' but found " + describe(cur_));
            parameter(&m);
        }
        expect(";");
        return m;
    }

    void parameter(Method* m) {
        std::vector<Attribute> attrs = attributes();
        onlyKnown(attrs, "a parameter",
                  {"in", "out", "retval", "optional", "defaultvalue", "lcid", "size_is", "length_is",
                   "iid_is", "unique", "string", "ref", "ptr"});
        parameterAfterType(m, "");
    }

    // Type words and '*' then the name (the last identifier), an optional "[]" after it.
    void parameterAfterType(Method* m, std::string last) {
        int lastLine = cur_.line;
        while (!is(",") && !is(")")) {
            if (cur_.kind == Tok::Ident) {
                if (!last.empty()) typeWords_.push_back({last, lastLine});
                last = cur_.text;
                lastLine = cur_.line;
            } else if (is("[")) {
                advance();
                expect("]");
                continue;
            } else if (!is("*")) {
                fail(cur_.line, "expected a parameter but found " + describe(cur_));
            }
            advance();
        }
        if (last.empty()) fail(cur_.line, "parameter without a name");
        m->params.push_back(last);
    }

    void library(const std::vector<Attribute>& attrs, int line) {
        expect("library");
        if (lib_.present) fail(line, "a second library block");
        lib_.present = true;
        lib_.name = identifier("a library name");
        onlyKnown(attrs, "the library",
                  {"uuid", "version", "helpstring", "helpcontext", "helpfile", "lcid", "restricted", "hidden",
                   "control"});
        const Attribute* uuid = find(attrs, "uuid");
        if (!uuid) fail(line, "library '" + lib_.name + "' has no uuid");
        lib_.guid = guid(*uuid);
        if (auto* a = find(attrs, "version")) version(*a, &lib_.major, &lib_.minor);
        if (auto* a = find(attrs, "helpstring")) lib_.doc = unquote(*a);
        if (auto* a = find(attrs, "helpfile")) lib_.helpFile = unquote(*a);
        if (auto* a = find(attrs, "helpcontext")) lib_.helpContext = number(*a);
        if (auto* a = find(attrs, "lcid")) lib_.lcid = number(*a);
        if (find(attrs, "restricted")) lib_.flags |= kLibRestricted;
        if (find(attrs, "hidden")) lib_.flags |= kLibHidden;
        if (find(attrs, "control")) lib_.flags |= kLibControl;
        expect("{");
        while (!accept("}")) {
            if (accept("importlib")) {
                expect("(");
                stringLiteral("a file name");
                expect(")");
                expect(";");
                continue;
            }
            int itemLine = cur_.line;
            std::vector<Attribute> itemAttrs = attributes();
            if (is("interface")) {
                interfaceItem(itemAttrs, itemLine, Scope::Library);
            } else if (is("coclass")) {
                coclass(itemAttrs, itemLine);
            } else if (is("dispinterface") || is("module") || is("typedef") || is("enum") || is("struct")) {
                fail(cur_.line, "'" + cur_.text + "' is not supported");
            } else {
                fail(cur_.line, "expected an interface or a coclass but found " + describe(cur_));
            }
        }
        accept(";");
    }

    void coclass(const std::vector<Attribute>& attrs, int line) {
        expect("coclass");
        int nameLine = cur_.line;
        Type t;
        t.kind = kKindCoclass;
        t.name = identifier("a coclass name");
        t.line = nameLine;
        if (types_.count(t.name)) fail(nameLine, "'" + t.name + "' is defined twice");
        onlyKnown(attrs, "a coclass",
                  {"uuid", "helpstring", "helpcontext", "version", "noncreatable", "hidden", "appobject",
                   "control", "licensed", "aggregatable"});
        const Attribute* uuid = find(attrs, "uuid");
        if (!uuid) fail(line, "coclass '" + t.name + "' has no uuid");
        t.guid = guid(*uuid);
        if (auto* a = find(attrs, "helpstring")) t.doc = unquote(*a);
        if (auto* a = find(attrs, "helpcontext")) t.helpContext = number(*a);
        if (auto* a = find(attrs, "version")) version(*a, &t.major, &t.minor);
        if (!find(attrs, "noncreatable")) t.flags |= kFlagCanCreate;
        if (find(attrs, "hidden")) t.flags |= kFlagHidden;
        if (find(attrs, "appobject")) t.flags |= kFlagAppObject;
        if (find(attrs, "control")) t.flags |= kFlagControl;
        if (find(attrs, "licensed")) t.flags |= kFlagLicensed;
        if (find(attrs, "aggregatable")) t.flags |= kFlagAggregatable;
        expect("{");
        while (!accept("}")) {
            std::vector<Attribute> implAttrs = attributes();
            onlyKnown(implAttrs, "a coclass member", {"default", "source", "restricted"});
            Impl impl;
            if (find(implAttrs, "default")) impl.flags |= kImplDefault;
            if (find(implAttrs, "source")) impl.flags |= kImplSource;
            if (find(implAttrs, "restricted")) impl.flags |= kImplRestricted;
            if (is("dispinterface")) fail(cur_.line, "'dispinterface' is not supported");
            expect("interface");
            impl.line = cur_.line;
            impl.interfaceName = identifier("an interface name");
            expect(";");
            t.impls.push_back(std::move(impl));
        }
        accept(";");
        std::string name = t.name;
        types_[name] = std::move(t);
        order_.push_back(name);
        referencedInLibrary_.push_back({name, nameLine});
    }

public:
    // The library's members in image order: what the library block names or defines, each
    // interface preceded by its bases and each coclass by the interfaces it lists.
    void resolve() {
        std::set<Guid> guids;
        for (const std::string& name : order_) {
            const Type& t = types_.at(name);
            if (!guids.insert(t.guid).second) fail(t.line, "the uuid of '" + name + "' is used twice");
        }
        if (guids.count(lib_.guid)) fail(lex_.line(), "the library's uuid is also a type's");
        for (const auto& [word, line] : typeWords_)
            if (!isKnownTypeWord(word) && !types_.count(word) && !declared_.count(word))
                fail(line, "unknown type '" + word + "'");
        for (const auto& [name, line] : referencedInLibrary_) add(name, line);
    }

private:
    void add(const std::string& name, int line) {
        auto it = types_.find(name);
        if (it == types_.end()) fail(line, "'" + name + "' is not defined");
        const Type& t = it->second;
        if (inLibrary_.count(name)) return;
        if (!visiting_.insert(name).second) fail(t.line, "interface '" + name + "' derives from itself");
        if (t.kind == kKindInterface && !t.base.empty() && !isExternalBase(t.base)) {
            auto base = types_.find(t.base);
            if (base == types_.end() || base->second.kind != kKindInterface)
                fail(t.line, "base interface '" + t.base + "' of '" + name + "' is not defined");
            add(t.base, t.line);
        }
        for (const Impl& impl : t.impls) {
            if (isExternalBase(impl.interfaceName))
                fail(impl.line, "'" + impl.interfaceName +
                                    "' is not described by this library; list an interface of it");
            auto target = types_.find(impl.interfaceName);
            if (target == types_.end() || target->second.kind != kKindInterface)
                fail(impl.line,
                     "interface '" + impl.interfaceName + "' of coclass '" + name + "' is not defined");
            add(impl.interfaceName, impl.line);
        }
        visiting_.erase(name);
        if (inLibrary_.insert(name).second) lib_.members.push_back(name);
    }

    Lexer lex_;
    Token cur_;
    Library lib_;
    std::map<std::string, Type> types_;
    std::vector<std::string> order_;
    std::vector<std::pair<std::string, int>> referencedInLibrary_;
    std::vector<std::pair<std::string, int>> typeWords_;  // the type words of returns and parameters
    std::set<std::string> declared_;                      // interfaces named by a forward declaration
    std::set<std::string> inLibrary_;
    std::set<std::string> visiting_;  // the chain add() is walking, to find a base that loops
};

// ---- Writer -----------------------------------------------------------------------------

class Writer {
public:
    std::vector<uint8_t> write(const Library& lib, const std::map<std::string, Type>& types) {
        std::map<std::string, uint32_t> index;
        for (size_t i = 0; i < lib.members.size(); ++i) index[lib.members[i]] = static_cast<uint32_t>(i);

        std::vector<uint8_t> typeTable, implTable, funcTable, paramTable;
        uint32_t implCount = 0, funcCount = 0, paramCount = 0;
        for (const std::string& name : lib.members) {
            const Type& t = types.at(name);
            std::vector<std::pair<uint32_t, int32_t>> impls;
            if (t.kind == kKindInterface && !t.base.empty() && !isExternalBase(t.base))
                impls.push_back({index.at(t.base), 0});
            for (const Impl& impl : t.impls) impls.push_back({index.at(impl.interfaceName), impl.flags});

            guid(typeTable, t.guid);
            u16(typeTable, t.kind);
            u16(typeTable, t.flags);
            u32(typeTable, string(t.name));
            u32(typeTable, t.doc.empty() ? kNone : string(t.doc));
            u32(typeTable, t.helpContext);
            u16(typeTable, t.major);
            u16(typeTable, t.minor);
            u32(typeTable, implCount);
            u16(typeTable, static_cast<uint16_t>(impls.size()));
            u16(typeTable, static_cast<uint16_t>(t.methods.size()));
            u32(typeTable, funcCount);
            for (const auto& [target, flags] : impls) {
                u32(implTable, target);
                u32(implTable, static_cast<uint32_t>(flags));
                ++implCount;
            }
            for (const Method& m : t.methods) {
                u32(funcTable, string(m.name));
                u32(funcTable, m.memid);
                u16(funcTable, m.invokeKind);
                u16(funcTable, static_cast<uint16_t>(m.params.size()));
                u32(funcTable, paramCount);
                for (const std::string& p : m.params) {
                    u32(paramTable, string(p));
                    ++paramCount;
                }
                ++funcCount;
            }
        }
        const uint32_t libName = string(lib.name);
        const uint32_t libDoc = lib.doc.empty() ? kNone : string(lib.doc);
        const uint32_t libHelp = lib.helpFile.empty() ? kNone : string(lib.helpFile);

        const uint32_t typeOffset = kHeaderSize;
        const uint32_t implOffset = typeOffset + static_cast<uint32_t>(typeTable.size());
        const uint32_t funcOffset = implOffset + static_cast<uint32_t>(implTable.size());
        const uint32_t paramOffset = funcOffset + static_cast<uint32_t>(funcTable.size());
        const uint32_t stringOffset = paramOffset + static_cast<uint32_t>(paramTable.size());
        const uint32_t total = stringOffset + static_cast<uint32_t>(strings_.size());

        std::vector<uint8_t> out;
        out.insert(out.end(), {'I', 'W', 'T', 'L'});
        u16(out, 1);
        u16(out, kHeaderSize);
        u32(out, total);
        guid(out, lib.guid);
        u16(out, lib.major);
        u16(out, lib.minor);
        u32(out, lib.lcid);
        u16(out, lib.flags);
        u16(out, 0);
        u32(out, libName);
        u32(out, libDoc);
        u32(out, lib.helpContext);
        u32(out, libHelp);
        u32(out, static_cast<uint32_t>(lib.members.size()));
        u32(out, typeOffset);
        u32(out, implCount);
        u32(out, implOffset);
        u32(out, funcCount);
        u32(out, funcOffset);
        u32(out, paramCount);
        u32(out, paramOffset);
        u32(out, static_cast<uint32_t>(strings_.size()));
        u32(out, stringOffset);
        for (const auto* table : {&typeTable, &implTable, &funcTable, &paramTable, &strings_})
            out.insert(out.end(), table->begin(), table->end());
        return out;
    }

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr uint16_t kHeaderSize = 96;

    static void u16(std::vector<uint8_t>& v, uint16_t x) { v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8)}); }
    static void u32(std::vector<uint8_t>& v, uint32_t x) {
        v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8), uint8_t(x >> 16), uint8_t(x >> 24)});
    }
    static void guid(std::vector<uint8_t>& v, const Guid& g) {
        u32(v, g.data1);
        u16(v, g.data2);
        u16(v, g.data3);
        v.insert(v.end(), g.data4, g.data4 + 8);
    }
    // Each distinct text is stored once.
    uint32_t string(const std::string& text) {
        if (text.size() > 0xFFFF) throw Error{0, "a text longer than 65535 bytes"};
        if (auto it = offsets_.find(text); it != offsets_.end()) return it->second;
        uint32_t at = static_cast<uint32_t>(strings_.size());
        u16(strings_, static_cast<uint16_t>(text.size()));
        strings_.insert(strings_.end(), text.begin(), text.end());
        offsets_[text] = at;
        return at;
    }

    std::vector<uint8_t> strings_;
    std::map<std::string, uint32_t> offsets_;
};

// The source must be UTF-8, as the image stores its texts so.
void checkUtf8(std::string_view s) {
    int line = 1;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\n') ++line;
        size_t n = c < 0x80             ? 1
                   : (c & 0xE0) == 0xC0 ? 2
                   : (c & 0xF0) == 0xE0 ? 3
                   : (c & 0xF8) == 0xF0 ? 4
                                        : 0;
        if (n == 0 || i + n > s.size()) fail(line, "the file is not UTF-8");
        for (size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) fail(line, "the file is not UTF-8");
        }
        i += n;
    }
}

}  // namespace

CompileResult compile(std::string_view source) {
    CompileResult result;
    try {
        checkUtf8(source);
        Parser parser(source);
        parser.parseFile();
        parser.resolve();
        result.image = Writer().write(parser.library(), parser.types());
    } catch (const Error& e) {
        result.image.clear();
        result.error = Diagnostic{e.line, e.message};
    }
    return result;
}

std::string formatDiagnostic(const std::string& file, const Diagnostic& d) {
    return file + ":" + std::to_string(d.line) + ": error: " + d.message;
}

}  // namespace mktypelib
