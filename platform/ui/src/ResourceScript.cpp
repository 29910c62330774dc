// A reader for the accepted subset of the resource-script syntax (see platform/README.md).
#include "ResourceScript.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>

namespace platform::res {

namespace {

// The common form for comparing names without regard to case. The cast to unsigned char is needed
// because toupper is undefined for negative values, which bytes of UTF-8 text can be.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Brings script paths and file names to one form: ".\res\app.ico" becomes "res/app.ico".
std::string NormalPath(std::string p) {
    for (char& c : p)
        if (c == '\\') c = '/';
    while (p.rfind("./", 0) == 0) p = p.substr(2);
    return p;
}

// Names every script may use without defining them.
const std::map<std::string, long>& BuiltinSymbols() {
    // The script's own symbols are looked up before this table, so a script may redefine one of
    // these names. #ifdef and defined() look at the script's symbols alone, so a name from here
    // does not count as defined there.
    static const std::map<std::string, long> table = {
        {"IDOK", 1}, {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4}, {"IDIGNORE", 5}, {"IDYES", 6}, {"IDNO", 7},
        {"IDCLOSE", 8}, {"IDHELP", 9}, {"IDC_STATIC", -1},
        {"WS_OVERLAPPED", 0}, {"WS_POPUP", static_cast<long>(0x80000000L)}, {"WS_CHILD", 0x40000000L},
        {"WS_MINIMIZE", 0x20000000L}, {"WS_VISIBLE", 0x10000000L}, {"WS_DISABLED", 0x08000000L},
        {"WS_CLIPSIBLINGS", 0x04000000L}, {"WS_CLIPCHILDREN", 0x02000000L}, {"WS_MAXIMIZE", 0x01000000L},
        {"WS_CAPTION", 0x00C00000L}, {"WS_BORDER", 0x00800000L}, {"WS_DLGFRAME", 0x00400000L},
        {"WS_VSCROLL", 0x00200000L}, {"WS_HSCROLL", 0x00100000L}, {"WS_SYSMENU", 0x00080000L},
        {"WS_THICKFRAME", 0x00040000L}, {"WS_GROUP", 0x00020000L}, {"WS_TABSTOP", 0x00010000L},
        {"WS_MINIMIZEBOX", 0x00020000L}, {"WS_MAXIMIZEBOX", 0x00010000L}, {"WS_OVERLAPPEDWINDOW", 0x00CF0000L},
        {"WS_POPUPWINDOW", static_cast<long>(0x80880000L)}, {"WS_CHILDWINDOW", 0x40000000L},
        {"WS_EX_DLGMODALFRAME", 0x1}, {"WS_EX_NOPARENTNOTIFY", 0x4}, {"WS_EX_TOPMOST", 0x8},
        {"WS_EX_ACCEPTFILES", 0x10}, {"WS_EX_TRANSPARENT", 0x20}, {"WS_EX_TOOLWINDOW", 0x80},
        {"WS_EX_WINDOWEDGE", 0x100}, {"WS_EX_CLIENTEDGE", 0x200}, {"WS_EX_CONTEXTHELP", 0x400},
        {"WS_EX_RIGHT", 0x1000}, {"WS_EX_STATICEDGE", 0x20000}, {"WS_EX_CONTROLPARENT", 0x10000},
        {"WS_EX_APPWINDOW", 0x40000},
        {"DS_ABSALIGN", 0x1}, {"DS_SYSMODAL", 0x2}, {"DS_3DLOOK", 0x4}, {"DS_FIXEDSYS", 0x8},
        {"DS_NOFAILCREATE", 0x10}, {"DS_LOCALEDIT", 0x20}, {"DS_SETFONT", 0x40}, {"DS_MODALFRAME", 0x80},
        {"DS_NOIDLEMSG", 0x100}, {"DS_SETFOREGROUND", 0x200}, {"DS_CONTROL", 0x400}, {"DS_CENTER", 0x800},
        {"DS_CENTERMOUSE", 0x1000}, {"DS_CONTEXTHELP", 0x2000}, {"DS_SHELLFONT", 0x48},
        {"BS_PUSHBUTTON", 0}, {"BS_DEFPUSHBUTTON", 1}, {"BS_CHECKBOX", 2}, {"BS_AUTOCHECKBOX", 3},
        {"BS_RADIOBUTTON", 4}, {"BS_3STATE", 5}, {"BS_AUTO3STATE", 6}, {"BS_GROUPBOX", 7}, {"BS_USERBUTTON", 8},
        {"BS_AUTORADIOBUTTON", 9}, {"BS_PUSHBOX", 0xA}, {"BS_OWNERDRAW", 0xB}, {"BS_LEFTTEXT", 0x20},
        {"BS_TEXT", 0}, {"BS_ICON", 0x40}, {"BS_BITMAP", 0x80}, {"BS_LEFT", 0x100}, {"BS_RIGHT", 0x200},
        {"BS_CENTER", 0x300}, {"BS_TOP", 0x400}, {"BS_BOTTOM", 0x800}, {"BS_VCENTER", 0xC00},
        {"BS_PUSHLIKE", 0x1000}, {"BS_MULTILINE", 0x2000}, {"BS_NOTIFY", 0x4000}, {"BS_FLAT", 0x8000},
        {"ES_LEFT", 0}, {"ES_CENTER", 1}, {"ES_RIGHT", 2}, {"ES_MULTILINE", 4}, {"ES_UPPERCASE", 8},
        {"ES_LOWERCASE", 0x10}, {"ES_PASSWORD", 0x20}, {"ES_AUTOVSCROLL", 0x40}, {"ES_AUTOHSCROLL", 0x80},
        {"ES_NOHIDESEL", 0x100}, {"ES_OEMCONVERT", 0x400}, {"ES_READONLY", 0x800}, {"ES_WANTRETURN", 0x1000},
        {"ES_NUMBER", 0x2000},
        {"SS_LEFT", 0}, {"SS_CENTER", 1}, {"SS_RIGHT", 2}, {"SS_ICON", 3}, {"SS_BLACKRECT", 4},
        {"SS_GRAYRECT", 5}, {"SS_WHITERECT", 6}, {"SS_BLACKFRAME", 7}, {"SS_GRAYFRAME", 8},
        {"SS_WHITEFRAME", 9}, {"SS_SIMPLE", 0xB}, {"SS_LEFTNOWORDWRAP", 0xC}, {"SS_OWNERDRAW", 0xD},
        {"SS_BITMAP", 0xE}, {"SS_ETCHEDHORZ", 0x10}, {"SS_ETCHEDVERT", 0x11}, {"SS_ETCHEDFRAME", 0x12},
        {"SS_NOPREFIX", 0x80}, {"SS_NOTIFY", 0x100}, {"SS_CENTERIMAGE", 0x200}, {"SS_RIGHTJUST", 0x400},
        {"SS_SUNKEN", 0x1000},
        {"CBS_SIMPLE", 1}, {"CBS_DROPDOWN", 2}, {"CBS_DROPDOWNLIST", 3}, {"CBS_OWNERDRAWFIXED", 0x10},
        {"CBS_OWNERDRAWVARIABLE", 0x20}, {"CBS_AUTOHSCROLL", 0x40}, {"CBS_OEMCONVERT", 0x80}, {"CBS_SORT", 0x100},
        {"CBS_HASSTRINGS", 0x200}, {"CBS_NOINTEGRALHEIGHT", 0x400}, {"CBS_DISABLENOSCROLL", 0x800},
        {"CBS_UPPERCASE", 0x2000}, {"CBS_LOWERCASE", 0x4000},
        {"LBS_NOTIFY", 1}, {"LBS_SORT", 2}, {"LBS_NOREDRAW", 4}, {"LBS_MULTIPLESEL", 8},
        {"LBS_OWNERDRAWFIXED", 0x10}, {"LBS_OWNERDRAWVARIABLE", 0x20}, {"LBS_HASSTRINGS", 0x40},
        {"LBS_USETABSTOPS", 0x80}, {"LBS_NOINTEGRALHEIGHT", 0x100}, {"LBS_MULTICOLUMN", 0x200},
        {"LBS_WANTKEYBOARDINPUT", 0x400}, {"LBS_EXTENDEDSEL", 0x800}, {"LBS_DISABLENOSCROLL", 0x1000},
        {"LBS_NOSEL", 0x4000}, {"LBS_STANDARD", 0x00A00003L},
        {"SBS_HORZ", 0}, {"SBS_VERT", 1},
        {"LVS_ICON", 0}, {"LVS_REPORT", 1}, {"LVS_SMALLICON", 2}, {"LVS_LIST", 3}, {"LVS_SINGLESEL", 4},
        {"LVS_SHOWSELALWAYS", 8}, {"LVS_SORTASCENDING", 0x10}, {"LVS_SORTDESCENDING", 0x20},
        {"LVS_SHAREIMAGELISTS", 0x40}, {"LVS_NOLABELWRAP", 0x80}, {"LVS_AUTOARRANGE", 0x100},
        {"LVS_EDITLABELS", 0x200}, {"LVS_OWNERDATA", 0x1000}, {"LVS_NOSCROLL", 0x2000},
        {"LVS_ALIGNTOP", 0}, {"LVS_ALIGNLEFT", 0x800}, {"LVS_OWNERDRAWFIXED", 0x400},
        {"LVS_NOCOLUMNHEADER", 0x4000}, {"LVS_NOSORTHEADER", 0x8000},
        {"TCS_TABS", 0}, {"TCS_BOTTOM", 2}, {"TCS_MULTILINE", 0x200}, {"TCS_BUTTONS", 0x100},
        {"TCS_FIXEDWIDTH", 0x400}, {"TCS_FOCUSNEVER", 0x8000}, {"TCS_OWNERDRAWFIXED", 0x2000},
        {"UDS_WRAP", 1}, {"UDS_SETBUDDYINT", 2}, {"UDS_ALIGNRIGHT", 4}, {"UDS_ALIGNLEFT", 8},
        {"UDS_AUTOBUDDY", 0x10}, {"UDS_ARROWKEYS", 0x20}, {"UDS_HORZ", 0x40}, {"UDS_NOTHOUSANDS", 0x80},
        {"UDS_HOTTRACK", 0x100},
        {"TBS_AUTOTICKS", 1}, {"TBS_VERT", 2}, {"TBS_HORZ", 0}, {"TBS_TOP", 4}, {"TBS_BOTTOM", 0},
        {"TBS_LEFT", 4}, {"TBS_RIGHT", 0}, {"TBS_BOTH", 8}, {"TBS_NOTICKS", 0x10}, {"TBS_ENABLESELRANGE", 0x20},
        {"TBS_FIXEDLENGTH", 0x40}, {"TBS_NOTHUMB", 0x80}, {"TBS_TOOLTIPS", 0x100},
        {"PBS_SMOOTH", 1}, {"PBS_VERTICAL", 4},
        {"DTS_UPDOWN", 1}, {"DTS_SHOWNONE", 2}, {"DTS_SHORTDATEFORMAT", 0}, {"DTS_LONGDATEFORMAT", 4},
        {"DTS_TIMEFORMAT", 9}, {"DTS_APPCANPARSE", 0x10}, {"DTS_RIGHTALIGN", 0x20},
        {"VK_BACK", 8}, {"VK_TAB", 9}, {"VK_RETURN", 0xD}, {"VK_SHIFT", 0x10}, {"VK_CONTROL", 0x11},
        {"VK_MENU", 0x12}, {"VK_PAUSE", 0x13}, {"VK_ESCAPE", 0x1B}, {"VK_SPACE", 0x20}, {"VK_PRIOR", 0x21},
        {"VK_NEXT", 0x22}, {"VK_END", 0x23}, {"VK_HOME", 0x24}, {"VK_LEFT", 0x25}, {"VK_UP", 0x26},
        {"VK_RIGHT", 0x27}, {"VK_DOWN", 0x28}, {"VK_INSERT", 0x2D}, {"VK_DELETE", 0x2E}, {"VK_HELP", 0x2F},
        {"VK_F1", 0x70}, {"VK_F2", 0x71}, {"VK_F3", 0x72}, {"VK_F4", 0x73}, {"VK_F5", 0x74}, {"VK_F6", 0x75},
        {"VK_F7", 0x76}, {"VK_F8", 0x77}, {"VK_F9", 0x78}, {"VK_F10", 0x79}, {"VK_F11", 0x7A}, {"VK_F12", 0x7B},
        {"VK_ADD", 0x6B}, {"VK_SUBTRACT", 0x6D},
        {"IDC_ARROW", 32512},
    };
    return table;
}

// ------------------------------------------------------------------ preprocessing

struct Line {
    // One logical line: continuations joined and comments removed. The number is that of the
    // physical line it started on, which is what error messages quote.
    std::string text;
    std::string file;
    int number;
};

// The preprocessor. It writes symbols and errors straight into the module through references and
// collects in out the lines that survive the conditions. The including set holds the files read so
// far for this script, not just those currently open.
struct Pre {
    const platform::ResourceFileSet& files;
    std::map<std::string, long>& symbols;
    std::string& errors;
    std::vector<Line> out;
    std::set<std::string> including;

    // A full path matches regardless of case, or a bare name matches the last part of a path:
    // "resource.h" finds "ui/Resource.h". A name with a directory must match the whole path. The
    // first match in the list wins.
    const platform::ResourceFile* Find(const std::string& name) const {
        std::string want = Upper(NormalPath(name));
        for (size_t i = 0; i < files.count; ++i) {
            std::string have = Upper(NormalPath(files.files[i].name));
            if (have == want) return &files.files[i];
            size_t slash = have.rfind('/');
            if (slash != std::string::npos && have.substr(slash + 1) == want) return &files.files[i];
        }
        return nullptr;
    }

    void Error(const std::string& file, int line, const std::string& what) {
        errors += file + ":" + std::to_string(line) + ": " + what + "\n";
    }

    long Value(const std::string& expr, const std::string& file, int line);

    // Works in two passes over the file: first it builds logical lines, then it obeys the
    // directives among them. An #include calls it again, so the included lines land in out at the
    // place of the directive.
    void Run(const platform::ResourceFile& f) {
        std::string name = f.name;
        // A file is taken once per script, which ends circular includes and makes include guards
        // unnecessary.
        if (!including.insert(Upper(name)).second) return;
        std::string text(reinterpret_cast<const char*>(f.data), f.size);
        // Skips the UTF-8 byte order mark, which would otherwise stick to the first token.
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) text = text.substr(3);
        // Physical lines, with continuation lines joined and block comments removed.
        std::vector<std::pair<std::string, int>> lines;
        std::string cur;
        int lineNo = 1, startLine = 1;
        bool inBlock = false, inString = false;
        // Goes one step past the end and supplies a newline there, so that a last line without one
        // is stored too.
        for (size_t i = 0; i <= text.size(); ++i) {
            char c = i < text.size() ? text[i] : '\n';
            if (inBlock) {
                if (c == '*' && i + 1 < text.size() && text[i + 1] == '/') {
                    inBlock = false;
                    ++i;
                    cur += ' ';
                } else if (c == '\n') {
                    ++lineNo;
                }
                continue;
            }
            if (c == '"' ) inString = !inString;
            if (!inString && c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
                inBlock = true;
                ++i;
                continue;
            }
            if (!inString && c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
                while (i < text.size() && text[i] != '\n') ++i;
                // The newline that ended the comment is handled below like any other, including at
                // the end of the text.
                c = '\n';
            }
            if (c == '\r') continue;
            if (c == '\n') {
                // A string does not run on past its line, so a missing closing quote cannot hide
                // comments on the lines after it.
                inString = false;
                if (!cur.empty() && cur.back() == '\\') {
                    cur.pop_back();
                    ++lineNo;
                    continue;
                }
                lines.emplace_back(cur, startLine);
                cur.clear();
                ++lineNo;
                startLine = lineNo;
                continue;
            }
            cur += c;
        }
        // Conditional sections: each level says whether its lines are taken and whether one branch was.
        struct Cond {
            // active already takes the enclosing levels into account, so looking at the innermost
            // entry is enough. taken remembers that a branch was chosen, which shuts out later
            // #elif and #else branches.
            bool active;
            bool taken;
            bool parentActive;
        };
        std::vector<Cond> conds;
        auto active = [&] { return conds.empty() || conds.back().active; };
        for (auto& [raw, num] : lines) {
            size_t p = raw.find_first_not_of(" \t");
            if (p != std::string::npos && raw[p] == '#') {
                std::string d = raw.substr(p + 1);
                size_t q = d.find_first_not_of(" \t");
                d = q == std::string::npos ? std::string() : d.substr(q);
                // The keyword also ends at an opening parenthesis, so #if(X) works without a
                // space.
                size_t sp = d.find_first_of(" \t(");
                std::string kw = d.substr(0, sp);
                std::string rest = sp == std::string::npos ? std::string() : d.substr(sp);
                size_t r0 = rest.find_first_not_of(" \t");
                rest = r0 == std::string::npos ? std::string() : rest.substr(r0);
                while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
                // Conditions are tracked inside skipped sections too; otherwise a nested #endif
                // would close the wrong level. Their expressions are not evaluated there.
                if (kw == "if" || kw == "ifdef" || kw == "ifndef") {
                    bool parent = active();
                    bool v = false;
                    if (parent) {
                        if (kw == "ifdef") v = symbols.count(rest) > 0;
                        else if (kw == "ifndef") v = symbols.count(rest) == 0;
                        else v = Value(rest, name, num) != 0;
                    }
                    conds.push_back({parent && v, v, parent});
                } else if (kw == "elif") {
                    if (conds.empty()) Error(name, num, "#elif without #if");
                    else {
                        Cond& c = conds.back();
                        // After "#if 0" a first "#elif 1" is taken and a second one is not,
                        // because taken is set by then.
                        bool v = !c.taken && c.parentActive && Value(rest, name, num) != 0;
                        c.active = v;
                        c.taken = c.taken || v;
                    }
                } else if (kw == "else") {
                    if (conds.empty()) Error(name, num, "#else without #if");
                    else {
                        Cond& c = conds.back();
                        c.active = c.parentActive && !c.taken;
                        c.taken = true;
                    }
                } else if (kw == "endif") {
                    if (conds.empty()) Error(name, num, "#endif without #if");
                    else conds.pop_back();
                } else if (!active()) {
                    // Within a skipped section the remaining directives have no effect: nothing is
                    // defined, removed or included.
                    continue;
                } else if (kw == "define") {
                    size_t e = rest.find_first_of(" \t");
                    std::string sym = rest.substr(0, e);
                    std::string val = e == std::string::npos ? std::string() : rest.substr(e);
                    // Values are worked out at once and stored as numbers. With A defined as 5,
                    // "#define B A+1" stores 6, and changing A later leaves B at 6. A symbol
                    // without a value counts as 1.
                    symbols[sym] = val.find_first_not_of(" \t") == std::string::npos ? 1 : Value(val, name, num);
                } else if (kw == "undef") {
                    symbols.erase(rest);
                } else if (kw == "include") {
                    std::string inc = rest;
                    // Drops the quotes or angle brackets around the name.
                    if (inc.size() >= 2 && (inc.front() == '"' || inc.front() == '<')) inc = inc.substr(1, inc.size() - 2);
                    if (const platform::ResourceFile* f2 = Find(inc)) Run(*f2);
                    // System headers of the platform's resource compiler are not needed here.
                } else if (kw == "pragma" || kw == "error" || kw == "line") {
                } else {
                    Error(name, num, "unknown directive #" + kw);
                }
                continue;
            }
            // Lines keep the file and number they came from, so errors in an included file point
            // there and not to the script.
            if (active()) out.push_back({raw, name, num});
        }
        if (!conds.empty()) Error(name, static_cast<int>(lines.size()), "#if without #endif");
    }
};

// ------------------------------------------------------------------ tokens

enum class Tok { End, Ident, Number, String, Punct };

// A default token has kind End; Parser::Cur hands one out past the end of the list.
struct Token {
    Tok kind = Tok::End;
    std::string text;   // identifier, decoded string, or punctuation
    long value = 0;     // numbers
    std::string file;
    int line = 0;
};

// Moves i past the closing quote, or to the end of the text if there is none, so Tokenize can go
// on from there.
std::string DecodeString(const std::string& src, size_t& i) {
    // src[i] is the opening quote.
    std::string out;
    ++i;
    while (i < src.size()) {
        char c = src[i];
        if (c == '"') {
            // Two quotes in a row stand for one quote inside the string.
            if (i + 1 < src.size() && src[i + 1] == '"') {
                out += '"';
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        if (c == '\\' && i + 1 < src.size()) {
            char e = src[i + 1];
            i += 2;
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'a': out += '\a'; break;
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
                int v = e - '0';
                // Up to three octal digits in all: \101 gives 1 * 64 + 0 * 8 + 1 = 65, the letter
                // A.
                for (int k = 0; k < 2 && i < src.size() && src[i] >= '0' && src[i] <= '7'; ++k) v = v * 8 + (src[i++] - '0');
                out += static_cast<char>(v);
                break;
            }
            case 'x': {
                int v = 0;
                // Takes as many hex digits as follow and keeps the low byte: \x41 is A, but \x41B
                // becomes 0x1B.
                while (i < src.size() && std::isxdigit(static_cast<unsigned char>(src[i]))) {
                    char h = src[i++];
                    v = v * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::toupper(h) - 'A' + 10));
                }
                out += static_cast<char>(v);
                break;
            }
            // An unknown escape keeps its backslash, so "\d" stays two characters.
            default: out += '\\'; out += e; break;
            }
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Line ends produce no tokens; a statement may spread over several lines. Code that needs the end
// of a line, such as SkipLine, compares the line numbers stored in the tokens.
std::vector<Token> Tokenize(const std::vector<Line>& lines) {
    std::vector<Token> toks;
    for (const Line& ln : lines) {
        const std::string& s = ln.text;
        size_t i = 0;
        while (i < s.size()) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            if (std::isspace(c)) {
                ++i;
                continue;
            }
            Token t;
            t.file = ln.file;
            t.line = ln.number;
            if (c == '"') {
                t.kind = Tok::String;
                t.text = DecodeString(s, i);
            } else if (c == 'L' && i + 1 < s.size() && s[i + 1] == '"') {
                // The L prefix is dropped, and the string is decoded as bytes like one without it.
                ++i;
                t.kind = Tok::String;
                t.text = DecodeString(s, i);
            } else if (std::isdigit(c)) {
                t.kind = Tok::Number;
                size_t j = i;
                while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])))) ++j;
                std::string num = s.substr(i, j - i);
                // Suffixes go first. L and U are not hex digits, so nothing of the value is lost:
                // 0x10L becomes 0x10.
                while (!num.empty() && (num.back() == 'L' || num.back() == 'l' || num.back() == 'U' || num.back() == 'u'))
                    num.pop_back();
                // Base 0 lets the prefix decide: 0x10 is 16, 010 is 8 and 10 is ten.
                t.value = static_cast<long>(std::strtoul(num.c_str(), nullptr, 0));
                t.text = num;
                i = j;
            } else if (std::isalpha(c) || c == '_' || c >= 0x80) {
                t.kind = Tok::Ident;
                size_t j = i;
                // Bytes from 0x80 up count as letters, which keeps words in UTF-8 whole.
                while (j < s.size() &&
                       (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_' || static_cast<unsigned char>(s[j]) >= 0x80))
                    ++j;
                t.text = s.substr(i, j - i);
                i = j;
            } else {
                t.kind = Tok::Punct;
                t.text = std::string(1, static_cast<char>(c));
                if (i + 1 < s.size()) {
                    // The paired operators serve ExprParser; the statement parser works with
                    // single characters.
                    std::string two = s.substr(i, 2);
                    if (two == "&&" || two == "||" || two == "==" || two == "!=" || two == "<<" || two == ">>") t.text = two;
                }
                i += t.text.size();
            }
            toks.push_back(t);
        }
    }
    return toks;
}

// Integer expressions of #if and #define: numbers, symbols, defined(), unary and binary operators.
class ExprParser {
public:
    // Both arguments are kept by reference and must outlive the parser.
    ExprParser(const std::vector<Token>& t, const std::map<std::string, long>& syms) : m_t(t), m_syms(syms) {}
    // From the loosest to the tightest, the levels are ||, &&, equality, | and &, + and -, then
    // shifts together with *, and last the unary operators. For 1 + 2 * 3, Add takes 1, Shift
    // gives 6, and the result is 7.
    long Parse() { return Or(); }
    bool AtEnd() const { return m_i >= m_t.size(); }

private:
    const Token* Peek() const { return m_i < m_t.size() ? &m_t[m_i] : nullptr; }
    // Moves on when the next token is the given operator and otherwise leaves the position alone,
    // so the levels can try one operator after another.
    bool Accept(const char* p) {
        if (Peek() && Peek()->kind == Tok::Punct && Peek()->text == p) {
            ++m_i;
            return true;
        }
        return false;
    }
    // And() stands on the left of the || so that it runs even when v is already true; its tokens
    // must be consumed in either case. The next level reads its right side into r for the same
    // reason.
    long Or() {
        long v = And();
        while (Accept("||")) v = (And() != 0) || v;
        return v;
    }
    long And() {
        long v = Eq();
        while (Accept("&&")) { long r = Eq(); v = v && r; }
        return v;
    }
    long Eq() {
        long v = BitOr();
        for (;;) {
            if (Accept("==")) v = v == BitOr();
            else if (Accept("!=")) v = v != BitOr();
            else return v;
        }
    }
    long BitOr() {
        long v = Add();
        for (;;) {
            if (Accept("|")) v |= Add();
            else if (Accept("&")) v &= Add();
            else return v;
        }
    }
    long Add() {
        long v = Shift();
        for (;;) {
            if (Accept("+")) v += Shift();
            else if (Accept("-")) v -= Shift();
            else return v;
        }
    }
    long Shift() {
        long v = Unary();
        for (;;) {
            if (Accept("<<")) v <<= Unary();
            else if (Accept(">>")) v >>= Unary();
            else if (Accept("*")) v *= Unary();
            else return v;
        }
    }
    long Unary() {
        if (Accept("!")) return !Unary();
        if (Accept("~")) return ~Unary();
        if (Accept("-")) return -Unary();
        if (Accept("(")) {
            // A cast such as (UINT) or (DWORD) is skipped.
            if (Peek() && Peek()->kind == Tok::Ident && m_i + 1 < m_t.size() && m_t[m_i + 1].text == ")" &&
                !m_syms.count(Peek()->text) && Peek()->text != "defined") {
                // In (UINT)5 the name in parentheses is not a symbol of the script, so it is
                // passed over together with the closing parenthesis and the value is 5. A name the
                // script defines is read as a value.
                m_i += 2;
                return Unary();
            }
            long v = Or();
            Accept(")");
            return v;
        }
        const Token* t = Peek();
        // A missing operand counts as 0, so an empty #if is false.
        if (!t) return 0;
        ++m_i;
        if (t->kind == Tok::Number) return t->value;
        if (t->kind == Tok::Ident) {
            if (t->text == "defined") {
                // Accepts both defined(X) and defined X, and looks at the name itself rather than
                // its value.
                bool paren = Accept("(");
                const Token* n = Peek();
                long v = 0;
                if (n) {
                    v = m_syms.count(n->text) ? 1 : 0;
                    ++m_i;
                }
                if (paren) Accept(")");
                return v;
            }
            // The wrapper adds nothing here: MAKEINTRESOURCE(7) is read as the 7 in its
            // parentheses.
            if (t->text == "MAKEINTRESOURCE") return Unary();
            // An unknown name is worth 0, as in the C preprocessor, and causes no error message.
            // The statement parser is stricter and reports it.
            auto it = m_syms.find(t->text);
            if (it != m_syms.end()) return it->second;
            auto b = BuiltinSymbols().find(t->text);
            return b != BuiltinSymbols().end() ? b->second : 0;
        }
        return 0;
    }
    const std::vector<Token>& m_t;
    const std::map<std::string, long>& m_syms;
    size_t m_i = 0;
};

// Wraps the text in a single line so the ordinary tokenizer can be used. Tokens left over after a
// complete expression are ignored.
long Pre::Value(const std::string& expr, const std::string& file, int line) {
    std::vector<Token> t = Tokenize({Line{expr, file, line}});
    ExprParser p(t, symbols);
    return p.Parse();
}

// ------------------------------------------------------------------ statements

class Parser {
public:
    // Gets the tokens of a fully preprocessed script. The preprocessor is still needed for its
    // file lookup, which finds the files that resources name.
    Parser(std::vector<Token> toks, Module& m, const platform::ResourceFileSet& files, Pre& pre)
        : m_t(std::move(toks)), m_m(m), m_files(files), m_pre(pre) {}

    void Run() {
        while (!AtEnd()) {
            size_t before = m_i;
            Statement();
            if (m_i == before) ++m_i;  // never stall on a token nobody understood
        }
    }

private:
    std::vector<Token> m_t;
    Module& m_m;
    const platform::ResourceFileSet& m_files;
    Pre& m_pre;
    size_t m_i = 0;

    bool AtEnd() const { return m_i >= m_t.size(); }
    // Past the end this gives an empty End token, so IsWord and IsPunct simply say no and callers
    // need no bounds check.
    const Token& Cur() const {
        static const Token end;
        return m_i < m_t.size() ? m_t[m_i] : end;
    }
    // The reference stays valid after the step, because m_t is not changed while parsing. At the
    // end the position does not move.
    const Token& Next() {
        const Token& t = Cur();
        if (m_i < m_t.size()) ++m_i;
        return t;
    }
    bool IsPunct(const char* p) const { return Cur().kind == Tok::Punct && Cur().text == p; }
    bool IsWord(const char* w) const { return Cur().kind == Tok::Ident && Cur().text == w; }
    bool AcceptPunct(const char* p) {
        if (!IsPunct(p)) return false;
        ++m_i;
        return true;
    }
    bool IsBegin() const { return IsWord("BEGIN") || IsPunct("{"); }
    bool IsEnd() const { return IsWord("END") || IsPunct("}"); }
    void Error(const std::string& what) { Error(what, m_i); }
    void Error(const std::string& what, size_t at) {
        static const Token none;
        const Token& t = at < m_t.size() ? m_t[at] : none;
        m_m.errors += (t.file.empty() ? std::string("?") : t.file) + ":" + std::to_string(t.line) + ": " + what + "\n";
    }
    int LineOf(size_t i) const { return i < m_t.size() ? m_t[i].line : -1; }
    const std::string& FileOf(size_t i) const {
        static const std::string none;
        return i < m_t.size() ? m_t[i].file : none;
    }
    void SkipLine() {
        int line = LineOf(m_i);
        // The file is compared as well as the number, since the first line after an include can
        // carry the same number in another file.
        std::string file = FileOf(m_i);
        while (!AtEnd() && LineOf(m_i) == line && FileOf(m_i) == file) ++m_i;
    }
    // Goes to the next block and past its matching end, counting nested blocks on the way.
    void SkipBlock() {
        while (!AtEnd() && !IsBegin()) ++m_i;
        if (AtEnd()) return;
        int depth = 0;
        do {
            if (IsBegin()) ++depth;
            else if (IsEnd()) --depth;
            ++m_i;
        } while (!AtEnd() && depth > 0);
    }

    // The known flag tells a symbol worth 0 from a missing one. The whole script is preprocessed
    // before parsing starts, so a symbol defined twice has its last value everywhere.
    long SymbolValue(const std::string& name, bool* known) {
        auto it = m_m.symbols.find(name);
        if (it != m_m.symbols.end()) {
            *known = true;
            return it->second;
        }
        auto b = BuiltinSymbols().find(name);
        *known = b != BuiltinSymbols().end();
        return *known ? b->second : 0;
    }

    // A value expression up to a comma or the end of the statement's tokens; NOT terms collect in notBits.
    long Expr(DWORD* notBits = nullptr) {
        // Works strictly from left to right without precedence: 4 | 1 + 1 is (4 | 1) + 1 = 6. The
        // first token that is not one of the four operators ends the expression and is left for
        // the caller.
        long v = 0;
        bool first = true;
        char op = '|';
        for (;;) {
            bool negate = false;
            if (IsWord("NOT")) {
                ++m_i;
                negate = true;
            }
            long term = Term();
            if (negate) {
                // A NOT term adds nothing to the value. For WS_TABSTOP | NOT WS_VISIBLE the result
                // is 0x10000, and notBits receives 0x10000000 for the caller to clear.
                if (notBits) *notBits |= static_cast<DWORD>(term);
                term = 0;
            }
            if (first) v = term;
            else if (op == '|') v |= term;
            else if (op == '+') v += term;
            else if (op == '-') v -= term;
            else if (op == '&') v &= term;
            first = false;
            if (AcceptPunct("|")) op = '|';
            else if (AcceptPunct("+")) op = '+';
            else if (IsPunct("-")) { ++m_i; op = '-'; }
            else if (AcceptPunct("&")) op = '&';
            else break;
        }
        return v;
    }

    long Term() {
        if (AcceptPunct("(")) {
            if (Cur().kind == Tok::Ident && m_i + 1 < m_t.size() && m_t[m_i + 1].text == ")") {
                bool known = false;
                SymbolValue(Cur().text, &known);
                // A single unknown name in parentheses, as in (WORD)3, is passed over; a known one
                // falls through and is read as a value.
                if (!known) {  // a cast
                    m_i += 2;
                    return Term();
                }
            }
            long v = Expr();
            AcceptPunct(")");
            return v;
        }
        if (AcceptPunct("~")) return ~Term();
        if (AcceptPunct("-")) return -Term();
        // One token is consumed even when it is no value, as long as there is one. The block loops
        // depend on this to keep moving through bad input.
        const Token& t = Next();
        if (t.kind == Tok::Number) return t.value;
        if (t.kind == Tok::Ident) {
            bool known = false;
            long v = SymbolValue(t.text, &known);
            if (!known) Error("unknown symbol " + t.text);
            return v;
        }
        Error("expected a value");
        return 0;
    }

    int Int() { return static_cast<int>(Expr()); }

    // A resource name: a number, a symbol, or a string / plain word.
    ResKey Name() {
        ResKey k;
        const Token& t = Cur();
        if (t.kind == Tok::Number) {
            k.id = static_cast<UINT>(Expr()) & 0xFFFF;
            return k;
        }
        if (t.kind == Tok::Ident) {
            bool known = false;
            long v = SymbolValue(t.text, &known);
            if (known) {
                // Read again through Expr, so that a name may be a sum such as IDD_BASE + 2. Ids
                // are cut to 16 bits, as KeyOf does for symbols.
                k.id = static_cast<UINT>(Expr()) & 0xFFFF;
                (void)v;
                return k;
            }
            ++m_i;
            k.isName = true;
            // Stored in upper case, which is the form KeyOf looks up. An IDD_ABOUT without a
            // #define becomes the name "IDD_ABOUT"; defined as 100, it would be id 100.
            k.name = Upper(t.text);
            return k;
        }
        if (t.kind == Tok::String) {
            ++m_i;
            k.isName = true;
            k.name = Upper(t.text);
            return k;
        }
        Error("expected a resource name");
        ++m_i;
        return k;
    }

    CString Text() {
        if (Cur().kind == Tok::String) return CString(Next().text);
        if (Cur().kind == Tok::Number || Cur().kind == Tok::Ident) {
            CString s;
            // A number in place of a text is kept as "#" and the number, so an ICON control that
            // names icon 128 gets the text "#128".
            s.Format("#%ld", Expr());
            return s;
        }
        Error("expected a text");
        return CString();
    }

    void Comma() {
        // A missing comma is reported but nothing is skipped, so the next value is still read from
        // its place.
        if (!AcceptPunct(",")) Error("expected ','");
    }

    void SkipMemoryOptions() {
        static const char* opts[] = {"PRELOAD", "LOADONCALL", "MOVEABLE", "DISCARDABLE", "PURE", "IMPURE", "FIXED", "SHARED", "NONSHARED"};
        // Goes over the list again until a round finds nothing, so the words may come in any order
        // and number.
        for (bool again = true; again;) {
            again = false;
            for (const char* o : opts)
                if (IsWord(o)) {
                    ++m_i;
                    again = true;
                }
        }
    }

    std::string FileBytes(const std::string& name) {
        if (const platform::ResourceFile* f = m_pre.Find(name))
            return std::string(reinterpret_cast<const char*>(f->data), f->size);
        // The resource is still stored, with empty content, and parsing goes on.
        Error("file not found: " + name);
        return std::string();
    }

    // Apart from string tables and a few one-line statements, a statement is a name, a type,
    // optional memory words and a body, and the type chooses the reader. A second resource with
    // the same type and name replaces the first.
    void Statement() {
        if (IsWord("STRINGTABLE")) {
            ++m_i;
            StringTable();
            return;
        }
        if (IsWord("LANGUAGE") || IsWord("VERSION") || IsWord("CHARACTERISTICS")) {
            SkipLine();
            return;
        }
        size_t start = m_i;
        ResKey name = Name();
        if (Cur().kind != Tok::Ident) {
            // Goes back to the name, so that the message and the skipping apply to the line the
            // statement began on.
            m_i = start;
            Error("expected a resource type after the name");
            SkipLine();
            return;
        }
        std::string type = Next().text;
        SkipMemoryOptions();
        if (type == "DIALOG" || type == "DIALOGEX") Dialog(name, type == "DIALOGEX");
        else if (type == "MENU" || type == "MENUEX") {
            std::vector<MenuItem> items;
            while (!AtEnd() && !IsBegin()) ++m_i;
            MenuBlock(items, type == "MENUEX");
            m_m.menus[name] = items;
        } else if (type == "ACCELERATORS") Accelerators(name);
        else if (type == "TOOLBAR") ToolBarBlock(name);
        else if (type == "DLGINIT") DialogInitBlock(name);
        else if (Cur().kind == Tok::String) {
            std::string file = Next().text;
            // A type followed by a string is a resource kept in a file: IDB_LOGO BITMAP
            // "res/logo.bmp" stores that file's bytes under BITMAP and the name. This branch comes
            // after the known types, so it also takes types the script invents.
            m_m.binaries[{Upper(type), name}] = FileBytes(file);
        } else {
            SkipBlock();  // VERSIONINFO, TEXTINCLUDE, DESIGNINFO and the like
        }
    }

    void StringTable() {
        while (!AtEnd() && !IsBegin()) ++m_i;
        if (AtEnd()) return;
        ++m_i;
        while (!AtEnd() && !IsEnd()) {
            // Remembered so that an entry without its text is reported where its id stands; the
            // rest of that line is then skipped.
            size_t at = m_i;
            UINT id = static_cast<UINT>(Expr()) & 0xFFFF;
            // The comma between id and text is optional.
            AcceptPunct(",");
            if (Cur().kind != Tok::String) {
                Error("expected the string of id " + std::to_string(id), at);
                while (!AtEnd() && !IsEnd() && LineOf(m_i) == LineOf(at)) ++m_i;
                continue;
            }
            m_m.strings[id] = CString(Next().text);
        }
        ++m_i;
    }

    // Reads the position and size, then header options in any order up to BEGIN, then the
    // controls. If the input ends before BEGIN, no dialog is stored.
    void Dialog(const ResKey& name, bool ex) {
        DialogTemplate d;
        d.x = Int();
        Comma();
        d.y = Int();
        Comma();
        d.cx = Int();
        Comma();
        d.cy = Int();
        if (AcceptPunct(",")) Expr();  // help id
        // The style of a dialog without a STYLE line. STYLE replaces it completely instead of
        // adding to it.
        d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        bool styleGiven = false;
        while (!AtEnd() && !IsBegin()) {
            std::string kw = Cur().text;
            if (Cur().kind != Tok::Ident) {
                Error("unexpected token in a dialog header");
                ++m_i;
                continue;
            }
            ++m_i;
            if (kw == "STYLE") {
                d.style = static_cast<DWORD>(Expr());
                styleGiven = true;
            } else if (kw == "EXSTYLE") {
                d.exStyle = static_cast<DWORD>(Expr());
            } else if (kw == "CAPTION") {
                d.caption = Text();
                // A caption brings its title bar along only when no STYLE came before it; a given
                // style is respected as written.
                if (!styleGiven) d.style |= WS_CAPTION;
            } else if (kw == "FONT") {
                d.fontPointSize = Int();
                Comma();
                d.fontFace = Text();
                if (AcceptPunct(",")) {
                    d.fontWeight = Int();
                    if (AcceptPunct(",")) {
                        d.fontItalic = Int() != 0;
                        // The last font value is read to keep the position right, and then
                        // dropped.
                        if (AcceptPunct(",")) Int();
                    }
                }
                d.style |= DS_SETFONT;
            } else if (kw == "MENU") {
                ResKey k = Name();
                d.menu = k.isName ? CString(k.name.c_str()) : CString();
                // A menu given by number is kept as text in the form "#128"; KeyOf understands
                // this form.
                if (!k.isName) d.menu.Format("#%u", k.id);
            } else if (kw == "CLASS") {
                d.className = Text();
            } else if (kw == "LANGUAGE") {
                Expr();
                AcceptPunct(",");
                Expr();
            } else if (kw == "CHARACTERISTICS" || kw == "VERSION") {
                Expr();
            } else {
                Error("unknown dialog option " + kw);
            }
        }
        if (AtEnd()) return;
        ++m_i;
        while (!AtEnd() && !IsEnd()) {
            size_t before = m_i;
            Control(d, ex);
            if (m_i == before) ++m_i;
        }
        ++m_i;
        m_m.dialogs[name] = d;
    }

    void Control(DialogTemplate& d, bool ex) {
        // One row per short keyword: the window class it stands for, the style it starts from, and
        // whether a text comes before the id.
        struct Kind {
            const char* word;
            const char* cls;
            DWORD style;
            bool hasText;
        };
        static const Kind kinds[] = {
            {"LTEXT", "STATIC", SS_LEFT | WS_GROUP, true},
            {"RTEXT", "STATIC", SS_RIGHT | WS_GROUP, true},
            {"CTEXT", "STATIC", SS_CENTER | WS_GROUP, true},
            {"PUSHBUTTON", "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, true},
            {"DEFPUSHBUTTON", "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
            {"PUSHBOX", "BUTTON", 0xA | WS_TABSTOP, true},
            {"CHECKBOX", "BUTTON", BS_CHECKBOX | WS_TABSTOP, true},
            {"AUTOCHECKBOX", "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, true},
            {"RADIOBUTTON", "BUTTON", BS_RADIOBUTTON, true},
            {"AUTORADIOBUTTON", "BUTTON", BS_AUTORADIOBUTTON, true},
            {"STATE3", "BUTTON", BS_3STATE | WS_TABSTOP, true},
            {"AUTO3STATE", "BUTTON", BS_AUTO3STATE | WS_TABSTOP, true},
            {"GROUPBOX", "BUTTON", BS_GROUPBOX, true},
            {"ICON", "STATIC", SS_ICON, true},
            {"EDITTEXT", "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
            {"COMBOBOX", "COMBOBOX", CBS_SIMPLE | WS_TABSTOP, false},
            {"LISTBOX", "LISTBOX", LBS_NOTIFY | WS_BORDER, false},
            {"SCROLLBAR", "SCROLLBAR", SBS_HORZ, false},
        };
        DialogItem it;
        DWORD notBits = 0;
        if (IsWord("CONTROL")) {
            ++m_i;
            it.text = Text();
            Comma();
            it.id = Int();
            Comma();
            if (Cur().kind == Tok::String || Cur().kind == Tok::Ident) it.className = CString(Next().text);
            else Error("expected a control class");
            Comma();
            it.style = static_cast<DWORD>(Expr(&notBits));
            // The child and visible bits are added before the NOT bits are removed. The other way
            // round, NOT WS_VISIBLE could not hide a control.
            it.style = (it.style | WS_CHILD | WS_VISIBLE) & ~notBits;
            Comma();
            it.x = Int();
            Comma();
            it.y = Int();
            Comma();
            it.cx = Int();
            Comma();
            it.cy = Int();
            if (AcceptPunct(",")) {
                // The extended style is optional; a help id after it is read and dropped.
                it.exStyle = static_cast<DWORD>(Expr());
                if (AcceptPunct(",")) Expr();
            }
        } else {
            const Kind* k = nullptr;
            for (const Kind& kk : kinds)
                if (IsWord(kk.word)) k = &kk;
            if (!k) {
                Error("unknown control " + Cur().text);
                SkipLine();
                return;
            }
            ++m_i;
            it.className = k->cls;
            if (k->hasText) {
                it.text = Text();
                Comma();
            }
            it.id = Int();
            Comma();
            it.x = Int();
            Comma();
            it.y = Int();
            bool icon = std::strcmp(k->word, "ICON") == 0;
            // An ICON may stop after its position, and cx and cy then keep their initial values.
            // The other keywords must give a size.
            if (!icon || IsPunct(",")) {
                Comma();
                it.cx = Int();
                Comma();
                it.cy = Int();
            }
            DWORD style = k->style;
            if (AcceptPunct(",")) {
                // For example, the default CBS_SIMPLE (1) combined with a given CBS_DROPDOWN (2)
                // would make 3, which is CBS_DROPDOWNLIST.
                DWORD given = static_cast<DWORD>(Expr(&notBits));
                // A combo box's kind is a field, not a flag: a given kind replaces the default one.
                if (std::strcmp(k->word, "COMBOBOX") == 0 && (given & 3)) style &= ~static_cast<DWORD>(3);
                style |= given;
                if (AcceptPunct(",")) {
                    it.exStyle = static_cast<DWORD>(Expr());
                    if (AcceptPunct(",")) Expr();
                }
            }
            // NOT also reaches the keyword's own defaults: NOT WS_GROUP on an LTEXT clears the
            // group bit that its table row sets.
            it.style = (style | WS_CHILD | WS_VISIBLE) & ~notBits;
        }
        (void)ex;
        d.items.push_back(it);
    }

    // Collects option words, with or without commas between them, and stops at the first word that
    // is not an option. That word is left for MenuBlock.
    void MenuOptions(MenuItem& item) {
        for (;;) {
            AcceptPunct(",");
            if (IsWord("GRAYED")) item.flags |= kMenuGrayed;
            else if (IsWord("INACTIVE")) item.flags |= kMenuDisabled;
            else if (IsWord("CHECKED")) item.flags |= kMenuChecked;
            else if (IsWord("MENUBARBREAK")) item.flags |= kMenuBarBreak;
            else if (IsWord("MENUBREAK")) item.flags |= kMenuBreak;
            else if (IsWord("HELP")) item.flags |= kMenuHelp;
            else return;
            ++m_i;
        }
    }

    // Reads one BEGIN to END level and calls itself for a POPUP, so children nest as deeply as the
    // script does. Without BEGIN it reports an error and consumes nothing.
    void MenuBlock(std::vector<MenuItem>& items, bool ex) {
        if (!IsBegin()) {
            Error("expected BEGIN");
            return;
        }
        ++m_i;
        while (!AtEnd() && !IsEnd()) {
            MenuItem item;
            if (IsWord("POPUP")) {
                ++m_i;
                item.text = Text();
                item.flags |= kMenuPopup;
                if (ex) {
                    while (AcceptPunct(",")) Expr();
                } else {
                    MenuOptions(item);
                }
                MenuBlock(item.children, ex);
            } else if (IsWord("MENUITEM")) {
                ++m_i;
                if (IsWord("SEPARATOR")) {
                    ++m_i;
                    item.flags |= kMenuSeparator;
                } else {
                    item.text = Text();
                    if (ex) {
                        if (AcceptPunct(",")) item.id = static_cast<UINT>(Int());
                        // Of the type value only the separator bit is kept.
                        if (AcceptPunct(",")) item.flags |= static_cast<UINT>(Int()) & kMenuSeparator;
                        if (AcceptPunct(",")) {
                            UINT state = static_cast<UINT>(Int());
                            // State values of the extended form: 3 covers the greyed bits and 8 is
                            // the check mark.
                            if (state & 3) item.flags |= kMenuGrayed;
                            if (state & 8) item.flags |= kMenuChecked;
                        }
                        // An extended item with neither text nor id is also a separator.
                        if (item.text.IsEmpty() && item.id == 0) item.flags |= kMenuSeparator;
                    } else {
                        Comma();
                        item.id = static_cast<UINT>(Int()) & 0xFFFF;
                        MenuOptions(item);
                    }
                }
            } else {
                Error("expected POPUP or MENUITEM");
                SkipLine();
                continue;
            }
            items.push_back(item);
        }
        ++m_i;
    }

    void Accelerators(const ResKey& name) {
        std::vector<Accelerator> list;
        while (!AtEnd() && !IsBegin()) ++m_i;
        if (AtEnd()) return;
        ++m_i;
        while (!AtEnd() && !IsEnd()) {
            Accelerator a;
            bool ascii = false;
            if (Cur().kind == Tok::String) {
                std::string ev = Next().text;
                if (ev.size() == 2 && ev[0] == '^') {
                    // "^C" is first stored as the control character: 'C' - 'A' + 1 = 3. The step
                    // after the options turns it back into a letter unless VIRTKEY is given.
                    a.key = static_cast<WORD>(std::toupper(static_cast<unsigned char>(ev[1])) - 'A' + 1);
                    ascii = true;
                    a.flags |= kAccelControl;
                } else if (!ev.empty()) {
                    a.key = static_cast<unsigned char>(ev[0]);
                    ascii = true;
                }
            } else {
                // A key given by number or symbol, such as VK_F5, is kept as it is; the letter
                // conversions below apply to quoted keys.
                a.key = static_cast<WORD>(Int());
            }
            Comma();
            a.command = static_cast<WORD>(Int());
            bool virt = false;
            for (;;) {
                // The options may come in any order, and between VIRTKEY and ASCII the later one
                // counts. An unknown word is stepped over.
                if (!AcceptPunct(",")) break;
                if (IsWord("VIRTKEY")) virt = true;
                else if (IsWord("ASCII")) virt = false;
                else if (IsWord("NOINVERT")) a.flags |= kAccelNoInvert;
                else if (IsWord("ALT")) a.flags |= kAccelAlt;
                else if (IsWord("SHIFT")) a.flags |= kAccelShift;
                else if (IsWord("CONTROL")) a.flags |= kAccelControl;
                ++m_i;
            }
            if (virt) {
                a.flags |= kAccelVirtKey;
                // Virtual key codes of letters are the capitals, so "a" with VIRTKEY changes from
                // 97 to 65.
                if (ascii && a.key >= 'a' && a.key <= 'z') a.key = static_cast<WORD>(a.key - 'a' + 'A');
            } else if (ascii && (a.flags & kAccelControl) && a.key < 32) {
                // "^C" stands for the control character; as a virtual key it is the letter with Control.
                a.flags |= kAccelVirtKey;
                // Reverses the step above: 3 - 1 + 'A' is 'C'.
                a.key = static_cast<WORD>(a.key - 1 + 'A');
            }
            list.push_back(a);
        }
        ++m_i;
        m_m.accelerators[name] = list;
    }

    // Stores the button size and then the command ids in the order of the buttons. A 0 in the list
    // marks a separator.
    void ToolBarBlock(const ResKey& name) {
        ToolBar tb;
        tb.buttonWidth = Int();
        Comma();
        tb.buttonHeight = Int();
        while (!AtEnd() && !IsBegin()) ++m_i;
        if (AtEnd()) return;
        ++m_i;
        while (!AtEnd() && !IsEnd()) {
            if (IsWord("BUTTON")) {
                ++m_i;
                tb.commands.push_back(static_cast<UINT>(Int()));
            } else if (IsWord("SEPARATOR")) {
                ++m_i;
                tb.commands.push_back(0);
            } else {
                Error("expected BUTTON or SEPARATOR");
                SkipLine();
            }
        }
        ++m_i;
        m_m.toolbars[name] = tb;
    }

    // Collects pairs of control id and text. A control may occur several times, once per text, and
    // the order of the script is kept.
    void DialogInitBlock(const ResKey& name) {
        std::vector<std::pair<int, CString>> items;
        while (!AtEnd() && !IsBegin()) ++m_i;
        if (AtEnd()) return;
        ++m_i;
        while (!AtEnd() && !IsEnd()) {
            int ctl = Int();
            if (ctl == 0 && (IsEnd() || !IsPunct(","))) break;  // the binary form's terminating 0
            Comma();
            if (Cur().kind == Tok::String) {
                // The short form is simply an id and a quoted text.
                items.emplace_back(ctl, CString(Next().text));
                AcceptPunct(",");
                continue;
            }
            // The compiler's own form: message, byte count, 0, then the text as 16-bit words
            // (a quoted string may give the last bytes).
            Int();
            Comma();
            int bytes = Int();
            Comma();
            Int();
            std::string text;
            // Words hold the low byte first. With a count of 4, 0x6241 and 0x0063 give the bytes
            // A, b, c and 0, which the cut at the first zero byte turns into "Abc".
            while (static_cast<int>(text.size()) < bytes && !AtEnd() && !IsEnd()) {
                if (Cur().kind == Tok::String) {
                    text += Next().text;
                    if (Cur().kind != Tok::Punct) text += '\0';
                } else {
                    int w = Int();
                    text += static_cast<char>(w & 0xFF);
                    text += static_cast<char>((w >> 8) & 0xFF);
                }
                AcceptPunct(",");
            }
            // Words come in pairs of bytes, so an odd count leaves one byte too many: a count of 3
            // reads two words and drops the fourth byte. A negative count gives an empty text.
            text.resize(static_cast<size_t>(std::max(0, bytes)));
            size_t nul = text.find('\0');
            if (nul != std::string::npos) text.resize(nul);
            items.emplace_back(ctl, CString(text));
        }
        ++m_i;
        m_m.dialogInit[name] = items;
    }
};

}  // namespace

// Runs the scripts one after another into the same module. The other files in the set are read
// when a script includes them or names them as a resource.
void ParseModule(const platform::ResourceFileSet& files, Module* out) {
    Pre pre{files, out->symbols, out->errors, {}, {}};
    for (size_t i = 0; i < files.count; ++i) {
        std::string name = Upper(files.files[i].name);
        // The name was put in upper case, so .rc and .RC both match; a file called just ".rc" is
        // passed over.
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".RC") == 0) {
            pre.out.clear();
            // Emptied for each script, so a header shared by two scripts is read for both. Symbols
            // live in the module and carry over from one script to the next.
            pre.including.clear();
            pre.Run(files.files[i]);
            Parser parser(Tokenize(pre.out), *out, files, pre);
            parser.Run();
        }
    }
}

// Must arrive at the same key that Parser::Name stored, whichever way the caller names the
// resource. A null name counts as an integer and gives id 0.
ResKey KeyOf(const Module& m, LPCSTR name) {
    ResKey k;
    if (IS_INTRESOURCE(name)) {
        k.id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(name));
        return k;
    }
    std::string s = name ? name : "";
    // "#128" means the decimal id 128.
    if (!s.empty() && s[0] == '#') {
        k.id = static_cast<UINT>(std::strtoul(s.c_str() + 1, nullptr, 10));
        return k;
    }
    // A script that defines IDD_ABOUT as 100 stored the dialog under id 100, so looking it up by
    // the text "IDD_ABOUT" must also lead to 100. Symbols are matched with their exact case; names
    // that are no symbol are compared in upper case.
    auto it = m.symbols.find(s);
    if (it != m.symbols.end()) {
        k.id = static_cast<UINT>(it->second) & 0xFFFF;
        return k;
    }
    k.isName = true;
    k.name = Upper(s);
    return k;
}

}  // namespace platform::res
