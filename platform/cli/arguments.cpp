// The parser of the tools' arguments and the arguments it hands back.
#include <inkw/cli.h>
#include <inkw/codepage.h>

#include <cctype>

namespace inkw::cli {
namespace {

// Turns a tool's argument list into words and option values in one pass from left to right, in
// either style. parse makes a Parser for a single run; its option handlers get the index of the
// current argument and return the index of the last one they used, so the loop's own step moves
// on. Mistakes and help requests leave as exceptions, so a caller never sees half-filled
// Arguments. The accessors at the end raise the same UsageError for what a tool finds missing or
// surplus.
bool sameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: tolower is undefined for negative char values, which UTF-8 bytes can be.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Serves one run only, since run moves the result out. The option table is held as a view and must
// outlive the parser.
class Parser {
public:
    Parser(std::span<const Option> options, const ParseRules& rules) : options_(options), rules_(rules) {
        // The result keeps the style and text form so that need and atMostWords can word their
        // messages later.
        out_.style_ = rules.style;
        out_.text_ = rules.text;
    }

    Arguments run(std::span<char* const> args) {
        std::size_t i = 0;
        if (rules_.style == Style::Switches)
            for (; i < args.size() && out_.words_.size() < rules_.leadingWords; ++i)
                out_.words_.push_back(text(args[i]));
        bool optionsEnded = false;
        for (; i < args.size(); ++i) {
            std::string_view arg = args[i];
            if (optionsEnded) {
                word(arg);
            } else if (rules_.style == Style::Gnu) {
                // The order of the tests counts: "--" must be caught before the prefixes, and a
                // lone "-" falls through them all to become a word.
                if (arg == "--")
                    optionsEnded = true;
                else if (arg.size() > 2 && arg.substr(0, 2) == "--")
                    i = longOption(args, i);
                else if (arg.size() > 1 && arg[0] == '-')
                    i = shortOption(args, i);
                else
                    word(arg);
            } else {
                // Help is tested before the table, so "-h" can never reach an option named h,
                // though "/h" can.
                if (arg == "/?" || arg == "-?" || arg == "--help" || arg == "-h") throw HelpRequested{};
                if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-'))
                    throw UsageError{"unexpected argument " + quoted(arg)};
                i = takeOption(find(arg.substr(1), arg), args, i, std::string(arg));
            }
        }
        return std::move(out_);
    }

private:
    std::string text(std::string_view s) const {
        return rules_.text == Text::SystemCodePage ? cp932::fromUtf8(s) : std::string(s);
    }
    void word(std::string_view arg) {
        if (rules_.style == Style::Switches) throw UsageError{"unexpected argument " + quoted(arg)};
        out_.words_.push_back(text(arg));
    }
    // Never answers null: an unknown name throws, quoting the option as the user typed it.
    const Option* find(std::string_view name, std::string_view spelledAs) const {
        for (const Option& o : options_)
            if (rules_.style == Style::Switches ? sameAscii(o.name, name) : o.name == name) return &o;
        throw UsageError{"unknown option " + std::string(spelledAs)};
    }
    std::size_t takeOption(const Option* o, std::span<char* const> args, std::size_t i,
                           const std::string& spelledAs) {
        // Filed under the table's name, not the typed one, so "/V x" is found as "v". Repeated
        // options append.
        std::vector<std::string>& values = out_.options_[std::string(o->name)];
        if (o->takes == Takes::Nothing) {
            values.push_back("1");
            return i;
        }
        // The next argument is taken whatever it looks like: "--pages --hex" gives pages the value
        // "--hex".
        if (i + 1 >= args.size()) throw UsageError{spelledAs + " needs a value"};
        values.push_back(text(args[i + 1]));
        return i + 1;
    }
    std::size_t longOption(std::span<char* const> args, std::size_t i) {
        std::string_view arg = args[i];
        std::string_view name = arg.substr(2);
        std::size_t eq = name.find('=');
        if (eq != std::string_view::npos) name = name.substr(0, eq);
        if (name == "help") throw HelpRequested{};
        // For "--frob=1" eq is 4, so the message quotes the first 6 characters, "--frob".
        const Option* o = find(name, arg.substr(0, eq == std::string_view::npos ? arg.size() : eq + 2));
        if (eq == std::string_view::npos) return takeOption(o, args, i, std::string(arg));
        if (o->takes == Takes::Nothing) throw UsageError{"--" + std::string(name) + " takes no value"};
        // For "--pages=4" eq is 5 and the value starts at 8. "--pages=" stores an empty value.
        out_.options_[std::string(o->name)].push_back(text(arg.substr(2 + eq + 1)));
        return i;
    }
    std::size_t shortOption(std::span<char* const> args, std::size_t i) {
        std::string_view arg = args[i];
        if (arg == "-h") throw HelpRequested{};
        // A negative number is a word ("--pages -1" takes it as a value already).
        if (std::isdigit(static_cast<unsigned char>(arg[1]))) {
            word(arg);
            return i;
        }
        // Only two-character arguments match, so neither "-p5" nor joined short options are
        // understood.
        for (const Option& o : options_)
            if (o.shortName && arg.size() == 2 && arg[1] == o.shortName)
                return takeOption(&o, args, i, std::string(arg));
        throw UsageError{"unknown option " + std::string(arg)};
    }

    std::span<const Option> options_;
    ParseRules rules_;
    Arguments out_;
};

}  // namespace

std::string spelled(std::string_view option, Style style) {
    return (style == Style::Switches ? "/" : "--") + std::string(option);
}

const std::string& Arguments::word(std::size_t i, std::string_view what) const {
    if (i >= words_.size()) throw UsageError{"missing " + std::string(what)};
    return words_[i];
}

// back() needs a non-empty list. The parser adds a value with each entry it keeps; code that fills
// options_ itself must do likewise.
std::string Arguments::get(std::string_view option, std::string_view fallback) const {
    auto it = options_.find(std::string(option));
    return it == options_.end() ? std::string(fallback) : it->second.back();
}

std::vector<std::string> Arguments::all(std::string_view option) const {
    auto it = options_.find(std::string(option));
    return it == options_.end() ? std::vector<std::string>{} : it->second;
}

// Presence is what counts, so an empty value passes.
std::string Arguments::need(std::string_view option) const {
    if (!has(option)) throw UsageError{"missing " + spelled(option, style_)};
    return get(option);
}

void Arguments::atMostWords(std::size_t count) const {
    if (words_.size() <= count) return;
    // The first surplus word is named: with count 1 and words a, b, c it is b. Stored words may be
    // CP932, while messages are UTF-8.
    const std::string& extra = words_[count];
    throw UsageError{"unexpected argument " +
                     quoted(text_ == Text::SystemCodePage ? cp932::toUtf8(extra) : extra)};
}

Arguments parse(std::span<char* const> args, std::span<const Option> options, const ParseRules& rules) {
    return Parser(options, rules).run(args);
}

}  // namespace inkw::cli
